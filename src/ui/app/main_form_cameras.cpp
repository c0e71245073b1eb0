// TMainForm: finding the cameras and binding them to slots 1 and 2.

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "core/app/set_keys.h"
#include "core/camera/camera_ids.h"
#include "core/camera/camera_props.h"
#include "core/lang/text_ids.h"
#include "ui/app/main_form.h"
#include "ui/app/message_box.h"
#include "ui/app/pane_image.h"
#include "ui/app/status_bar.h"

namespace orvanto::ui {

// Bound means the slot's filter holds a base filter. Numbers other than 1 and 2 count as unbound,
// so callers may pass any number.
bool TMainForm::IsCameraBound(int camera) const {
  if (camera != 1 && camera != 2) return false;
  return FCameras[camera - 1]->Filter.HasBaseFilter();
}

// The graph is stopped and emptied before the device is dropped, the same order ConnectCamera uses
// before it binds a new device. Numbers other than 1 and 2 are ignored.
void TMainForm::DisconnectCamera(int camera) {
  if (camera != 1 && camera != 2) return;
  CameraSlot& slot = Camera(camera);
  slot.FilterGraph.Stop();
  slot.FilterGraph.ClearGraph();
  slot.FilterGraph.SetActive(false);
  slot.Filter.SetBaseFilter(std::nullopt);
}

// Returns -2 for a number other than 1 or 2, and -1 when nothing is bound. Returns 0 for an
// accepted display name, after recording whether the high-definition properties are to be loaded.
// Returns 1 for a name that is not accepted.
int TMainForm::ClassifyCamera(int camera) {
  if (camera != 1 && camera != 2) return -2;
  if (!IsCameraBound(camera)) return -1;
  const std::string& name = Camera(camera).Filter.BaseFilter()->displayName;
  switch (camera::ClassifyDisplayName(name)) {
    case camera::CameraKind::HighDefinition:
      WriteKey(FSetIni, camera, keys::LoadHdProperty, true);
      return 0;
    case camera::CameraKind::Standard:
      WriteKey(FSetIni, camera, keys::LoadHdProperty, false);
      return 0;
    case camera::CameraKind::NotAccepted:
      break;
  }
  return 1;
}

// 0 connected; 1 not accepted or failed (try the next device); -1 no device.
int TMainForm::ConnectCamera(int camera, int deviceIndex) {
  Pane& pane = PaneAt(camera);
  // The picture takes the full width and half of the height less 20; for example, a height of 660
  // gives 320.
  pane.CCD->setGeometry(0, 0, width(), static_cast<int>((height() - 20) * 0.5));
  CameraSlot& slot = Camera(camera);
  slot.FilterGraph.Stop();
  slot.FilterGraph.ClearGraph();
  slot.FilterGraph.SetActive(false);

  slot.Filter.SetBaseFilter(FDevEnum->GetMoniker(deviceIndex));
  // No device at this index. For camera 1 there is then no accepted camera at all, so the program
  // ends. Camera 2 simply stays unbound.
  if (!slot.Filter.HasBaseFilter()) {
    if (camera == 1) {
      ShowMessage(this, Text(lang::text::kNoAcceptedCamera));
      RequestTerminate();
    }
    return -1;
  }
  // A failure from here on leaves the device bound; ConnectCameras disconnects it before it tries
  // the next index.
  if (!slot.FilterGraph.SetActive(true)) return 1;
  if (ClassifyCamera(camera) == 1) return 1;
  if (!slot.FilterGraph.RenderStream()) return 1;
  if (!slot.FilterGraph.Play() || !slot.FilterGraph.Pause()) return 1;
  pane.status.Error->setText(
      Text(camera == 1 ? lang::text::kCcd1InitialSucceed : lang::text::kCcd12InitialSucceed));
  pane.lossReported = false;
  return 0;
}

void TMainForm::ConnectCameras() {
  FDevEnum->SelectVideoInputCategory();
  if (FDevEnum->CountFilters() < 1) {
    ShowMessage(this, Text(lang::text::kNoCameraDevice));
    RequestTerminate();
    return;
  }
  // deviceIndex walks the device list once for both slots, so a device taken by camera 1 is never
  // offered to camera 2. Example with devices A (not accepted), B and C: camera 1 gets 1 for A and
  // 0 for B, then camera 2 gets 0 for C, and deviceIndex ends at 3.
  int deviceIndex = 0;
  bool noCamera = true;
  int camera = 1;
  while (camera <= 2) {
    DisconnectCamera(camera);
    const int result = ConnectCamera(camera, deviceIndex);
    if (result == 0) {
      noCamera = false;
      ++deviceIndex;
      // ClassifyCamera wrote LoadHdProperty during the ConnectCamera call just made, so this read
      // reflects the device that was just bound.
      if (ReadKey(FSetIni, camera, keys::LoadHdProperty)) PushStoredSettings(camera);
      ++camera;
    } else if (result == 1) {
      DisconnectCamera(camera);
      ++deviceIndex;
    } else {
      // With -1 the device list is used up; the next camera starts at the same index and ends the
      // same way.
      ++camera;
    }
  }
  // Both panes get a period, bound or not, from the Rate key of each pane's own digit.
  for (Pane& pane : FPanes)
    SetPaneTimerPeriod(pane, camera::TimerPeriodMs(ReadKey(FSetIni, pane.digit, keys::Rate)));
  if (noCamera) RequestTerminate();
  if (!IsCameraBound(1) && !IsCameraBound(2)) {
    ShowMessage(this, Text(lang::text::kNoCameraDevice));
    RequestTerminate();
  }
}

// The stored picture properties, exposure and capture format of a camera of
// the high-definition kind.
void TMainForm::PushStoredSettings(int camera) {
  // Properties are pushed in HdPushOrder's order, each with its stored value or, when the key is
  // missing, its pushDefault. The capture format from Rate, Width and Height comes last.
  const std::string_view section = CameraSection(camera);
  for (const camera::PropertyInfo* p : camera::HdPushOrder())
    SetCameraProperty(camera, static_cast<int>(p->kind), p->index,
                      FSetIni.ReadInteger(section, p->key, p->pushDefault));
  SetCaptureFormat(camera, ReadKey(FSetIni, camera, keys::Rate),
                   ReadKey(FSetIni, camera, keys::Width), ReadKey(FSetIni, camera, keys::Height));
}

}  // namespace orvanto::ui
