// TMainForm: the camera commands of the pane menus: picture properties and
// the capture format of a camera, the filter and resolution pages, and the
// view position dialog.

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>

#include "core/app/layout.h"
#include "core/app/set_keys.h"
#include "core/camera/camera_props.h"
#include "core/lang/text_ids.h"
#include "ui/app/main_form.h"
#include "ui/app/message_box.h"
#include "ui/app/pane_image.h"
#include "ui/app/qt_geometry.h"
#include "ui/camera/camera_fault_text.h"
#include "ui/camera/property_pages.h"
#include "ui/camera/set_pos_form.h"

namespace orvanto::ui {

void TMainForm::WaitWithMessages(int milliseconds, const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() <= milliseconds)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void TMainForm::DelayWithMessages(int milliseconds) {
  WaitWithMessages(milliseconds, [] { return false; });
}

void TMainForm::SetCameraProperty(CameraNumber camera, int kind, int index, int value) {
  if (!IsCameraBound(camera)) {
    ShowMessage(this, Text(camera == kCamera1 ? lang::text::kMasterCameraNone
                                              : lang::text::kSlaveCameraNone));
    return;
  }
  const camera::PropertyInfo* info =
      camera::FindProperty(static_cast<camera::PropertyKind>(kind), index);
  if (info == nullptr) return;
  platform::TFilter& filter = Camera(camera).Filter;
  const std::string_view section = CameraSection(camera);
  if (info->kind == camera::PropertyKind::Picture) {
    if (!filter.HasVideoProcAmp()) {
      ShowMessage(this, Text(lang::text::kConnectCameraError));
      return;
    }
    if (filter.SetProperty(info->kind, index, value) != camera::SetResult::Refused)
      FSetIni.WriteInteger(section, info->key, value);
    else
      FSetIni.WriteBool(section, std::string(info->key) + " Bool", false);
  } else {
    if (!filter.HasCameraControl()) {
      ShowMessage(this, Text(lang::text::kConnectCameraError));
      return;
    }
    filter.SetProperty(info->kind, index, value);
    FSetIni.WriteInteger(section, info->key, value);
  }
}

void TMainForm::SaveCameraProperties(CameraNumber camera) {
  if (!IsCameraBound(camera)) {
    ShowMessage(this, Text(camera == kCamera1 ? lang::text::kMasterCameraNone
                                              : lang::text::kSlaveCameraNone));
    return;
  }
  platform::TFilter& filter = Camera(camera).Filter;
  const std::string_view section = CameraSection(camera);
  const struct {
    camera::PropertyKind kind;
    bool present;
  } kinds[] = {{camera::PropertyKind::Picture, filter.HasVideoProcAmp()},
               {camera::PropertyKind::CameraControl, filter.HasCameraControl()}};
  for (const auto& k : kinds) {
    if (!k.present) {
      ShowMessage(this, Text(lang::text::kConnectCameraError));
      continue;
    }
    for (const camera::PropertyInfo& p : camera::Properties(k.kind)) {
      platform::PropertyRange range;
      std::int32_t value = 0;
      Status read = filter.GetPropertyRange(k.kind, p.index, range);
      if (read) read = filter.GetProperty(k.kind, p.index, value);
      // A camera that does not answer leaves the stored values as they are.
      if (read.code() == StatusCode::DeviceNotAnswering) continue;
      if (!read) value = 0;
      FSetIni.WriteInteger(section, p.key, value);
      // The mode beside the value, for the properties the device runs
      // automatically when asked to.
      bool automatic = false;
      if (filter.GetAutoMode(k.kind, p.index, automatic))
        WriteAutoKey(FSetIni, camera, p.key, automatic);
    }
  }
}

void TMainForm::ReadCaptureFormat(CameraNumber camera) {
  camera::CaptureFormat format;
  if (!Camera(camera).Filter.ReadCaptureFormat(format)) {
    ShowMessage(this, Text(lang::text::kReadPinError));
    return;
  }
  WriteKey(FSetIni, camera, keys::Width, format.width);
  WriteKey(FSetIni, camera, keys::Height, format.height);
  WriteKey(FSetIni, camera, keys::Rate, static_cast<std::int32_t>(format.frameInterval));
}

// Changes the camera's format to the stored size and interval. A size the
// device does not deliver exactly counts as refused: the operator may go back
// to the format in use, which is then stored (and the set saved) at once.
void TMainForm::SetCaptureFormat(CameraNumber camera, int frameInterval, int width, int height) {
  CameraSlot& slot = Camera(camera);
  slot.FilterGraph.Stop();
  camera::CaptureFormat previous;
  if (!slot.Filter.ReadCaptureFormat(previous)) {
    ShowMessage(this, Text(lang::text::kReadPinError));
  } else {
    camera::CaptureFormat wanted = previous;
    wanted.width = ReadKey(FSetIni, camera, keys::Width, width);
    wanted.height = ReadKey(FSetIni, camera, keys::Height, height);
    wanted.frameInterval = ReadKey(FSetIni, camera, keys::Rate, frameInterval);
    // The encoding is the device layer's choice for the size and interval.
    wanted.pixelFormat = 0;
    const camera::FormatOutcome outcome = slot.Filter.SetCaptureFormat(wanted);
    const bool refused = outcome.result == camera::SetResult::Refused ||
                         outcome.applied.width != wanted.width ||
                         outcome.applied.height != wanted.height;
    const bool restore = refused && AskOkCancel(this, Text(lang::text::kUnsupportedResolution));
    if (restore) {
      slot.Filter.SetCaptureFormat(previous);
      WriteKey(FSetIni, camera, keys::Width, previous.width);
      WriteKey(FSetIni, camera, keys::Height, previous.height);
      WriteKey(FSetIni, camera, keys::Rate, static_cast<std::int32_t>(previous.frameInterval));
      if (Status st = FSetIni.UpdateFile(); !st)
        ShowMessage(this, QString::fromStdString(st.Describe()));
    }
    camera::CaptureFormat inUse;
    const bool known = slot.Filter.ReadCaptureFormat(inUse).ok();
    if (known)
      WriteKey(FSetIni, camera, keys::Rate, static_cast<std::int32_t>(inUse.frameInterval));
    // Cancel keeps the refused size in the set, to be asked again at the
    // next connection; the pane meanwhile shows what the camera delivers.
    FDeliveredSize[camera.index()] = refused && !restore && known
                                         ? std::optional<QSize>(QSize(inUse.width, inUse.height))
                                         : std::nullopt;
  }
  slot.FilterGraph.Play();
  slot.FilterGraph.Pause();
}

void TMainForm::Menu_Filter1Click() { FilterCommand(CameraOfPane(kUpperPane)); }
void TMainForm::Menu_Filter2Click() { FilterCommand(CameraOfPane(kLowerPane)); }
void TMainForm::Menu_Pin1Click() { ResolutionCommand(CameraOfPane(kUpperPane)); }
void TMainForm::Menu_Pin2Click() { ResolutionCommand(CameraOfPane(kLowerPane)); }
void TMainForm::Menu_Pos1Click() { ViewPositionCommand(kUpperPane); }
void TMainForm::Menu_Pos2Click() { ViewPositionCommand(kLowerPane); }

// A camera that was pulled out has nothing to show on its pages: the
// operator is told so instead, once.
bool TMainForm::CameraGone(CameraNumber camera) {
  const CameraSlot& slot = Camera(camera);
  if (!slot.FilterGraph.DeviceLost() && !FLostDevice[camera.index()]) return false;
  const platform::DeviceInfo device = FLostDevice[camera.index()].value_or(
      slot.Filter.BaseFilter().value_or(platform::DeviceInfo{}));
  ShowMessage(this, OwnText(lang::ProgramText::kCameraGone).arg(CameraDisplayName(device)));
  return true;
}

void TMainForm::FilterCommand(CameraNumber camera) {
  platform::TFilter& filter = Camera(camera).Filter;
  if (CameraGone(camera) || filter.Device() == nullptr) return;
  ShowFilterPropertyPages(this, filter, FTexts);
  if (ReadKey(FSetIni, camera, keys::LoadHdProperty)) SaveCameraProperties(camera);
  FSetModified = true;
}

void TMainForm::ResolutionCommand(CameraNumber camera) {
  if (CameraGone(camera)) return;
  CameraSlot& slot = Camera(camera);
  PaneView& pane = PaneAt(PaneOfCamera(camera));
  slot.FilterGraph.Stop();
  if (slot.Filter.Device() == nullptr) {
    slot.FilterGraph.Play();
    slot.FilterGraph.Pause();
    return;
  }
  ShowPinPropertyPages(this, slot.Filter, FTexts);
  DelayWithMessages(200);
  if (ReadKey(FSetIni, camera, keys::LoadHdProperty)) ReadCaptureFormat(camera);

  // The pane keeps running afterwards; wait a little for a frame of the
  // format now delivered.
  const std::uint64_t before = slot.SampleGrabber.FrameCount();
  slot.FilterGraph.Play();
  WaitWithMessages(400, [&] { return slot.SampleGrabber.FrameCount() != before; });

  platform::CameraFrame frame;
  if (slot.SampleGrabber.GetBitmap(frame) && frame.width > 0) {
    PictureKeys place;
    place.posX = ReadKey(FSetIni, camera, keys::PosX);
    place.posY = ReadKey(FSetIni, camera, keys::PosY);
    place.width = frame.width;
    place.height = frame.height;
    place.stretched = pane.CCD->stretch();
    pane.CCD->setGeometry(ToQRect(PlacePicture(place, width())));
    WriteKey(FSetIni, camera, keys::Width, frame.width);
    WriteKey(FSetIni, camera, keys::Height, frame.height);
    FDeliveredSize[camera.index()].reset();
  }
  WriteKey(FSetIni, camera, keys::PosX, 0);
  WriteKey(FSetIni, camera, keys::PosY, 0);
  pane.SetTimerPeriod(camera::TimerPeriodMs(ReadKey(FSetIni, camera, keys::Rate)));
  FSetModified = true;
}

void TMainForm::ViewPositionCommand(PaneNumber number) {
  if (SetPosForm == nullptr) return;
  PaneView& pane = PaneAt(number);
  // Before the first frame the picture's own size stands for the frame's.
  const QSize frame = pane.FPaneBitmap.isNull() ? pane.CCD->size() : pane.FPaneBitmap.size();
  SetPosForm->Open(number.value(), pane.Panel->size(), frame, pane.CCD,
                   Text(lang::text::kErrorClassType));
  SetPosForm->exec();
  const QPoint offset = SetPosForm->PictureOffset();
  WriteKey(FSetIni, CameraOfPane(number), keys::PosY, offset.y());
  WriteKey(FSetIni, CameraOfPane(number), keys::PosX, offset.x());
  FSetModified = true;
}

}  // namespace orvanto::ui
