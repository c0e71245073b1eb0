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
#include "ui/camera/camera_fault_text.h"

namespace orvanto::ui {

bool TMainForm::IsCameraBound(CameraNumber camera) const {
  return FCameras[camera.index()]->Filter.HasBaseFilter();
}

void TMainForm::DisconnectCamera(CameraNumber camera) {
  FDeliveredSize[camera.index()].reset();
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

QString TMainForm::CameraFaultMessage(const platform::DeviceInfo& device, const Status& why) const {
  return CameraFaultSentence(FTexts, device, why);
}

TMainForm::ConnectResult TMainForm::CameraFailed(CameraNumber camera, const Status& why) {
  FCameraFaults.push_back({*Camera(camera).Filter.BaseFilter(), why});
  return kTryNextDevice;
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
      QString text = Text(lang::text::kNoAcceptedCamera);
      // Devices were there but none could be used: say why.
      for (const CameraFault& f : FCameraFaults)
        text += QStringLiteral("\n\n") + CameraFaultMessage(f.device, f.why);
      ShowMessage(this, text);
      RequestTerminate();
    }
    return kNoDeviceAtIndex;
  }
  // The kind is read from the device's name before the device is opened:
  // a camera of another vendor is never touched.
  if (ClassifyCamera(camera) == kUnknownVendor) return kTryNextDevice;
  // Every step of starting the stream is checked; a camera that fails one is
  // not bound, and why is kept for the operator.
  if (Status s = slot.FilterGraph.SetActive(true); !s) return CameraFailed(camera, s);
  if (Status s = slot.Filter.CheckAvailable(); !s) return CameraFailed(camera, s);
  if (Status s = slot.FilterGraph.RenderStream(); !s) return CameraFailed(camera, s);
  // The stored format goes in before the stream first starts: the camera's
  // own format may need more of the USB bus than the stored one.
  if (ReadKey(FSetIni, camera, keys::LoadHdProperty)) PushStoredSettings(camera);
  if (Status s = slot.FilterGraph.Play(); !s) return CameraFailed(camera, s);
  if (Status s = slot.FilterGraph.Pause(); !s) return CameraFailed(camera, s);
  pane.ShowCameraStarted(FTexts);
  return kConnected;
}

void TMainForm::ConnectCameras() {
  FCameraFaults.clear();
  FLostDevice.fill(std::nullopt);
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
    return;
  }
  ShowCameraFaults();
}

// A camera that could not be used while slot 2 stayed empty: the lower pane
// says why in its error status (the whole sentence as its tool tip).
void TMainForm::ShowCameraFaults() {
  if (FCameraFaults.empty() || IsCameraBound(kCamera2)) return;
  const CameraFault& last = FCameraFaults.back();
  PaneAt(SameDigitPane(kCamera2)).ShowCameraFault(FTexts, last.device, last.why);
}

// The stored picture properties, exposure and capture format of a camera of
// the high-definition kind.
void TMainForm::PushStoredSettings(CameraNumber camera) {
  for (const camera::PropertyInfo* p : camera::HdPushOrder()) PushStoredProperty(camera, *p);
  SetCaptureFormat(camera, ReadKey(FSetIni, camera, keys::Rate),
                   ReadKey(FSetIni, camera, keys::Width), ReadKey(FSetIni, camera, keys::Height));
}

// A property with an automatic mode gets its stored mode first; its value
// only where the mode is manual, since an automatic mode holds the value
// itself (and a manual value would switch it off). Without a stored mode the
// device keeps the one it has.
void TMainForm::PushStoredProperty(CameraNumber camera, const camera::PropertyInfo& p) {
  platform::TFilter& filter = Camera(camera).Filter;
  bool automatic = false;
  if (filter.GetAutoMode(p.kind, p.index, automatic)) {
    if (const std::optional<bool> stored = ReadAutoKey(FSetIni, camera, p.key)) {
      filter.SetAutoMode(p.kind, p.index, *stored);
      filter.GetAutoMode(p.kind, p.index, automatic);
    }
    if (automatic) return;
  }
  SetCameraProperty(camera, static_cast<int>(p.kind), p.index,
                    FSetIni.ReadInteger(CameraSection(camera), p.key, p.pushDefault));
}

bool TMainForm::CameraLost(CameraNumber camera) const {
  return FLostDevice[camera.index()].has_value() ||
         FCameras[camera.index()]->FilterGraph.DeviceLost();
}

void TMainForm::CamerasArrived() {
  if (FShutDown || !FDeviceWatch || !FDeviceWatch->TakeArrivals()) return;
  RebindLostCameras();
}

void TMainForm::RebindLostCameras() {
  for (CameraNumber camera : kCameras) {
    const CameraSlot& slot = Camera(camera);
    if (slot.FilterGraph.DeviceLost() && slot.Filter.HasBaseFilter())
      FLostDevice[camera.index()] = *slot.Filter.BaseFilter();
  }
  if (!FLostDevice[0] && !FLostDevice[1]) return;
  FDevEnum->SelectVideoInputCategory();
  for (CameraNumber camera : kCameras) {
    const std::optional<platform::DeviceInfo>& lost = FLostDevice[camera.index()];
    if (!lost) continue;
    // A device the other slot runs is not the one that came back.
    const CameraSlot& other = Camera(CameraNumber(3 - camera.value()));
    std::vector<std::string> names;
    for (const platform::DeviceInfo& d : FDevEnum->Devices()) {
      const bool taken = other.FilterGraph.Active() &&
                         !CameraLost(CameraNumber(3 - camera.value())) &&
                         other.Filter.BaseFilter()->path == d.path;
      names.push_back(taken ? std::string() : d.displayName);
    }
    if (const auto index = camera::FindReturningCamera(lost->displayName, names))
      ReconnectCamera(camera, static_cast<int>(*index));
  }
  FormResize();
}

void TMainForm::ReconnectCamera(CameraNumber camera, int deviceIndex) {
  const platform::DeviceInfo lost = *FLostDevice[camera.index()];
  FCameraFaults.clear();
  DisconnectCamera(camera);
  if (ConnectCamera(camera, deviceIndex) != kConnected) {
    // Not usable yet (held by another program, say): the slot keeps the
    // camera it lost, and the pane says why.
    DisconnectCamera(camera);
    Camera(camera).Filter.SetBaseFilter(lost);
    if (!FCameraFaults.empty()) {
      const CameraFault& f = FCameraFaults.back();
      PaneAt(PaneOfCamera(camera)).ShowCameraFault(FTexts, f.device, f.why);
    }
    return;
  }
  FLostDevice[camera.index()].reset();
  // The slot's timer runs at the interval now in use, as after a start.
  PaneView& timerPane = PaneAt(SameDigitPane(camera));
  timerPane.SetTimerPeriod(camera::TimerPeriodMs(ReadKey(FSetIni, camera, keys::Rate)));
  if (FLiveView) timerPane.StartTimer();
}

}  // namespace orvanto::ui
