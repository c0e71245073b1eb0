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

bool TMainForm::IsCameraBound(CameraNumber camera) const {
  return FCameras[camera.index()]->Filter.HasBaseFilter();
}

void TMainForm::DisconnectCamera(CameraNumber camera) {
  CameraSlot& slot = Camera(camera);
  slot.FilterGraph.Stop();
  slot.FilterGraph.ClearGraph();
  slot.FilterGraph.SetActive(false);
  slot.Filter.SetBaseFilter(std::nullopt);
}

TMainForm::ClassifyResult TMainForm::ClassifyCamera(CameraNumber camera) {
  if (!IsCameraBound(camera)) return kSlotUnbound;
  const std::string& name = Camera(camera).Filter.BaseFilter()->displayName;
  switch (camera::ClassifyDisplayName(name)) {
    case camera::CameraKind::HighDefinition:
      WriteKey(FSetIni, camera, keys::LoadHdProperty, true);
      return kKnownVendor;
    case camera::CameraKind::Standard:
      WriteKey(FSetIni, camera, keys::LoadHdProperty, false);
      return kKnownVendor;
    case camera::CameraKind::NotAccepted:
      break;
  }
  return kUnknownVendor;
}

// Binds device `deviceIndex` to the slot and builds its graph; the picture of
// the same digit gets the size of half the window until the layout runs.
TMainForm::ConnectResult TMainForm::ConnectCamera(CameraNumber camera, int deviceIndex) {
  PaneView& pane = PaneAt(SameDigitPane(camera));
  pane.CCD->setGeometry(0, 0, width(), static_cast<int>((height() - 20) * 0.5));
  CameraSlot& slot = Camera(camera);
  slot.FilterGraph.Stop();
  slot.FilterGraph.ClearGraph();
  slot.FilterGraph.SetActive(false);

  slot.Filter.SetBaseFilter(FDevEnum->GetMoniker(deviceIndex));
  if (!slot.Filter.HasBaseFilter()) {
    if (camera == kCamera1) {
      ShowMessage(this, Text(lang::text::kNoAcceptedCamera));
      RequestTerminate();
    }
    return kNoDeviceAtIndex;
  }
  // The kind is read from the device's name before the device is opened:
  // a camera of another vendor is never touched.
  if (ClassifyCamera(camera) == kUnknownVendor) return kTryNextDevice;
  if (!slot.FilterGraph.SetActive(true)) return kTryNextDevice;
  if (!slot.FilterGraph.RenderStream()) return kTryNextDevice;
  if (!slot.FilterGraph.Play() || !slot.FilterGraph.Pause()) return kTryNextDevice;
  pane.status.Error->setText(Text(camera == kCamera1 ? lang::text::kCcd1InitialSucceed
                                                     : lang::text::kCcd12InitialSucceed));
  pane.ForgetLoss();
  return kConnected;
}

void TMainForm::ConnectCameras() {
  FDevEnum->SelectVideoInputCategory();
  if (FDevEnum->CountFilters() < 1) {
    ShowMessage(this, Text(lang::text::kNoCameraDevice));
    RequestTerminate();
    return;
  }
  int deviceIndex = 0;
  bool noCamera = true;
  for (size_t slot = 0; slot < kCameras.size();) {
    const CameraNumber camera = kCameras[slot];
    DisconnectCamera(camera);
    const ConnectResult result = ConnectCamera(camera, deviceIndex);
    if (result == kConnected) {
      noCamera = false;
      ++deviceIndex;
      if (ReadKey(FSetIni, camera, keys::LoadHdProperty)) PushStoredSettings(camera);
      ++slot;
    } else if (result == kTryNextDevice) {
      DisconnectCamera(camera);
      ++deviceIndex;
    } else {
      ++slot;
    }
  }
  // Timer1 runs at camera 1's interval, Timer2 at camera 2's.
  for (CameraNumber camera : kCameras)
    PaneAt(SameDigitPane(camera))
        .SetTimerPeriod(camera::TimerPeriodMs(ReadKey(FSetIni, camera, keys::Rate)));
  if (noCamera) RequestTerminate();
  if (!IsCameraBound(kCamera1) && !IsCameraBound(kCamera2)) {
    ShowMessage(this, Text(lang::text::kNoCameraDevice));
    RequestTerminate();
  }
}

// The stored picture properties, exposure and capture format of a camera of
// the high-definition kind.
void TMainForm::PushStoredSettings(CameraNumber camera) {
  const std::string_view section = CameraSection(camera);
  for (const camera::PropertyInfo* p : camera::HdPushOrder())
    SetCameraProperty(camera, static_cast<int>(p->kind), p->index,
                      FSetIni.ReadInteger(section, p->key, p->pushDefault));
  SetCaptureFormat(camera, ReadKey(FSetIni, camera, keys::Rate),
                   ReadKey(FSetIni, camera, keys::Width), ReadKey(FSetIni, camera, keys::Height));
}

}  // namespace orvanto::ui
