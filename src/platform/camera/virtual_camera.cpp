/*
 * Simulates cameras that behave like V4L2 USB cameras: each VirtualCamera offers a format list and
 * a control set chosen by how its display name classifies, and it produces paced frames drawn by
 * RenderScene. A process-wide set of unplugged paths, guarded by gPlugMutex, makes calls on a
 * matching camera fail as lost. Putting a path back signals the eventfd of each live VirtualWatch
 * so pollers see an arrival. Per-camera state (format, controls, open and streaming flags, frame
 * timing) is guarded by mutex_. Open must precede StartStreaming, and ReadFrame yields frames only
 * while streaming.
 */
#include "platform/camera/virtual_camera.h"

#include <linux/videodev2.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <thread>

#include "core/camera/camera_ids.h"
#include "platform/camera/dev_enum.h"
#include "platform/camera/virtual_scene.h"

namespace orvanto::platform {

namespace {

using camera::FrameSizeInfo;
using camera::MakeFourcc;

constexpr std::uint32_t kMjpg = MakeFourcc('M', 'J', 'P', 'G');
constexpr std::uint32_t kYuyv = MakeFourcc('Y', 'U', 'Y', 'V');

// Guards both UnpluggedPaths and WatchFds; the function-local statics are constructed on first
// use.
std::mutex gPlugMutex;
std::set<std::string>& UnpluggedPaths() {
  static std::set<std::string> paths;
  return paths;
}

// The eventfds of the watches, each told when a camera is put back.
std::set<int>& WatchFds() {
  static std::set<int> fds;
  return fds;
}

class VirtualWatch final : public DeviceWatch {
 public:
  // The eventfd is non-blocking, so TakeArrivals never waits; if eventfd fails, fd_ is -1 and the
  // watch never reports an arrival.
  VirtualWatch() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    std::lock_guard lock(gPlugMutex);
    if (fd_ >= 0) WatchFds().insert(fd_);
  }
  // Removal happens under the same lock the notifier holds, so SetVirtualCameraPlugged never
  // writes to this fd after it is closed.
  ~VirtualWatch() override {
    std::lock_guard lock(gPlugMutex);
    WatchFds().erase(fd_);
    if (fd_ >= 0) ::close(fd_);
  }
  int Fd() const override { return fd_; }
  bool TakeArrivals() override {
    std::uint64_t count = 0;
    // Reading an eventfd returns the accumulated count and resets it to zero, so several replugs
    // between polls collapse into one true; with nothing pending the read fails and the result is
    // false.
    return fd_ >= 0 && ::read(fd_, &count, sizeof count) == sizeof count && count > 0;
  }

 private:
  int fd_;
};

std::vector<PixelFormatInfo> HdFormats() {
  // Frame intervals are in 100 ns units (see ReadFrame): 333333, 666666 and 1000000 are about 30,
  // 15 and 10 frames per second.
  std::vector<std::int64_t> all = {333333, 666666, 1000000};
  std::vector<FrameSizeInfo> mjpg;
  for (auto [w, h] :
       {std::pair{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1600, 1200}}) {
    mjpg.push_back({w, h, all});
  }
  // YUYV at 1280 x 1024 leaves out the 30 fps interval.
  std::vector<FrameSizeInfo> yuyv = {{640, 480, all}, {1280, 1024, {666666, 1000000}}};
  return {{kMjpg, "Motion-JPEG", mjpg}, {kYuyv, "YUYV 4:2:2", yuyv}};
}

std::vector<PixelFormatInfo> StandardFormats() {
  // Standard cameras offer only YUYV at two sizes, each at 30 or 15 fps.
  std::vector<std::int64_t> rates = {333333, 666666};
  return {{kYuyv, "YUYV 4:2:2", {{320, 240, rates}, {640, 480, rates}}}};
}

ControlInfo IntControl(std::uint32_t id, const char* name, int lo, int hi, int step, int def) {
  ControlInfo c;
  c.id = id;
  c.name = name;
  c.type = ControlType::Integer;
  c.minimum = lo;
  c.maximum = hi;
  c.step = step;
  c.defaultValue = def;
  return c;
}

ControlInfo BoolControl(std::uint32_t id, const char* name, int def) {
  // A boolean is an integer from 0 to 1 with step 1, so SetControl clamps 5 to 1 and -3 to 0.
  ControlInfo c = IntControl(id, name, 0, 1, 1, def);
  c.type = ControlType::Boolean;
  return c;
}

ControlInfo MenuControl(std::uint32_t id, const char* name, int lo, int hi, int def,
                        std::vector<ControlMenuItem> items) {
  // Menu controls step by 1, and SetControl also requires the value to be one of the items.
  ControlInfo c = IntControl(id, name, lo, hi, 1, def);
  c.type = ControlType::Menu;
  c.menu = std::move(items);
  return c;
}

// Controls of a typical USB camera, with the ranges such cameras report.
std::vector<ControlInfo> VirtualControls() {
  // Auto exposure spans 0 to 3, but only manual and aperture priority are listed, so SetControl
  // rejects the other values inside that range.
  return {
      IntControl(V4L2_CID_BRIGHTNESS, "Brightness", -128, 127, 1, 0),
      IntControl(V4L2_CID_CONTRAST, "Contrast", 0, 255, 1, 128),
      IntControl(V4L2_CID_SATURATION, "Saturation", 0, 255, 1, 128),
      IntControl(V4L2_CID_HUE, "Hue", -180, 180, 1, 0),
      BoolControl(V4L2_CID_AUTO_WHITE_BALANCE, "White Balance, Automatic", 1),
      IntControl(V4L2_CID_GAMMA, "Gamma", 0, 500, 1, 100),
      IntControl(V4L2_CID_GAIN, "Gain", 0, 255, 1, 0),
      MenuControl(V4L2_CID_POWER_LINE_FREQUENCY, "Power Line Frequency", 0, 2, 1,
                  {{0, "Disabled"}, {1, "50 Hz"}, {2, "60 Hz"}}),
      IntControl(V4L2_CID_WHITE_BALANCE_TEMPERATURE, "White Balance Temperature", 2800, 6500, 10,
                 4600),
      IntControl(V4L2_CID_SHARPNESS, "Sharpness", 0, 255, 1, 128),
      IntControl(V4L2_CID_BACKLIGHT_COMPENSATION, "Backlight Compensation", 0, 2, 1, 0),
      BoolControl(V4L2_CID_COLOR_KILLER, "Color Killer", 0),
      MenuControl(V4L2_CID_EXPOSURE_AUTO, "Auto Exposure", 0, 3, V4L2_EXPOSURE_APERTURE_PRIORITY,
                  {{V4L2_EXPOSURE_MANUAL, "Manual Mode"},
                   {V4L2_EXPOSURE_APERTURE_PRIORITY, "Aperture Priority Mode"}}),
      IntControl(V4L2_CID_EXPOSURE_ABSOLUTE, "Exposure Time, Absolute", 3, 2047, 1, 156),
  };
}

Status Gone(const DeviceInfo& info) {
  // Every guarded call returns this DeviceLost status, naming the path, once the path is marked
  // unplugged.
  return {StatusCode::DeviceLost, "camera unplugged: " + info.path};
}

}  // namespace

bool VirtualCameraUnplugged(const std::string& path) {
  std::lock_guard lock(gPlugMutex);
  return UnpluggedPaths().count(path) != 0;
}

void SetVirtualCameraPlugged(const std::string& path, bool plugged) {
  std::lock_guard lock(gPlugMutex);
  if (plugged) {
    // Plugging a path that was not unplugged does nothing, so a repeated plug sends no extra
    // arrival; unplugging notifies no watch.
    if (UnpluggedPaths().erase(path) == 0) return;
    for (int fd : WatchFds()) {
      const std::uint64_t one = 1;
      // Each write adds 1 to that watch's counter, which makes its fd readable.
      [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
    }
  } else {
    UnpluggedPaths().insert(path);
  }
}

std::unique_ptr<DeviceWatch> WatchVirtualDevices() { return std::make_unique<VirtualWatch>(); }

VirtualCamera::VirtualCamera(DeviceInfo info) : info_(std::move(info)) {
  // HD cameras get the MJPG list up to 1600 x 1200 and start at 1280 x 1024 MJPG at 30 fps; other
  // cameras get the YUYV list and start at 640 x 480.
  bool hd = camera::ClassifyDisplayName(info_.displayName) == camera::CameraKind::HighDefinition;
  formats_ = hd ? HdFormats() : StandardFormats();
  format_ = hd ? CaptureFormat{1280, 1024, 24, 333333, kMjpg}
               : CaptureFormat{640, 480, 24, 333333, kYuyv};
  for (ControlInfo& c : VirtualControls()) controls_.push_back({c, c.defaultValue});
  // UpdateInactive dereferences Find results without checks, so it relies on VirtualControls
  // containing both white balance controls and both exposure controls; with their defaults,
  // temperature and absolute exposure start inactive.
  UpdateInactive();
}

// Called before mutex_ is taken, because it locks gPlugMutex, so the two locks are never held
// together.
bool VirtualCamera::Unplugged() const { return VirtualCameraUnplugged(info_.path); }

Status VirtualCamera::Open() {
  if (Unplugged()) return Gone(info_);
  std::lock_guard lock(mutex_);
  open_ = true;
  return Status::Ok();
}

void VirtualCamera::Close() {
  std::lock_guard lock(mutex_);
  open_ = false;
  streaming_ = false;
}

Status VirtualCamera::GetFormat(CaptureFormat& format) {
  if (Unplugged()) return Gone(info_);
  std::lock_guard lock(mutex_);
  format = format_;
  return Status::Ok();
}

FormatOutcome VirtualCamera::SetFormat(const CaptureFormat& requested) {
  std::lock_guard lock(mutex_);
  // While streaming, the change is refused; format_ stays unchanged and is reported back.
  if (streaming_) return {SetResult::Refused, format_, "the camera is streaming"};
  // The encoding as a USB camera's driver layer chooses it (see
  // ChooseCaptureFormat).
  if (std::optional<CaptureFormat> choice = camera::ChooseCaptureFormat(formats_, requested)) {
    format_ = *choice;
    // A requested interval of zero or less accepts whatever interval was chosen; any difference in
    // size, or in an interval that was set, turns Accepted into Adjusted.
    bool exact = format_.width == requested.width && format_.height == requested.height &&
                 (requested.frameInterval <= 0 || format_.frameInterval == requested.frameInterval);
    return {exact ? SetResult::Accepted : SetResult::Adjusted, format_, {}};
  }
  return {SetResult::Refused, format_,
          "the camera does not offer " + std::to_string(requested.width) + " x " +
              std::to_string(requested.height),
          StatusCode::FormatNotOffered};
}

// A linear search that returns null for an unknown id.
VirtualCamera::Control* VirtualCamera::Find(std::uint32_t id) {
  for (Control& c : controls_) {
    if (c.info.id == id) return &c;
  }
  return nullptr;
}

void VirtualCamera::UpdateInactive() {
  Control* wbAuto = Find(V4L2_CID_AUTO_WHITE_BALANCE);
  // Automatic white balance on (nonzero) makes the temperature inactive, and absolute exposure is
  // active only in manual mode.
  Find(V4L2_CID_WHITE_BALANCE_TEMPERATURE)->info.inactive = wbAuto->value != 0;
  Control* expAuto = Find(V4L2_CID_EXPOSURE_AUTO);
  Find(V4L2_CID_EXPOSURE_ABSOLUTE)->info.inactive = expAuto->value != V4L2_EXPOSURE_MANUAL;
}

std::vector<ControlInfo> VirtualCamera::Controls() {
  std::lock_guard lock(mutex_);
  std::vector<ControlInfo> out;
  for (const Control& c : controls_) out.push_back(c.info);
  return out;
}

Status VirtualCamera::QueryControl(std::uint32_t id, ControlInfo& info) {
  if (Unplugged()) return Gone(info_);
  std::lock_guard lock(mutex_);
  Control* c = Find(id);
  if (!c) return {StatusCode::InvalidArgument, "no such control"};
  info = c->info;
  return Status::Ok();
}

Status VirtualCamera::GetControl(std::uint32_t id, std::int32_t& value) {
  if (Unplugged()) return Gone(info_);
  std::lock_guard lock(mutex_);
  Control* c = Find(id);
  if (!c) return {StatusCode::InvalidArgument, "no such control"};
  value = c->value;
  return Status::Ok();
}

Status VirtualCamera::SetControl(std::uint32_t id, std::int32_t value) {
  if (Unplugged()) return Gone(info_);
  std::lock_guard lock(mutex_);
  Control* c = Find(id);
  if (!c) return {StatusCode::InvalidArgument, "no such control"};
  // Like a UVC camera: a manual value is not taken while the automatic mode
  // holds the control.
  if (c->info.inactive) return {StatusCode::DeviceError, c->info.name + " is inactive"};
  if (c->info.type == ControlType::Menu) {
    bool listed = std::any_of(c->info.menu.begin(), c->info.menu.end(),
                              [value](const ControlMenuItem& m) { return m.value == value; });
    if (!listed) return {StatusCode::InvalidArgument, "not an item of " + c->info.name};
  }
  // Integer controls are clamped and rounded to their step, as V4L2 does.
  std::int32_t v = std::clamp(value, c->info.minimum, c->info.maximum);
  v = c->info.minimum + (v - c->info.minimum) / c->info.step * c->info.step;
  c->value = v;
  // Inactive flags are recomputed after every set, so changing an automatic mode at once locks or
  // unlocks its manual partner.
  UpdateInactive();
  return Status::Ok();
}

Status VirtualCamera::Probe() { return Unplugged() ? Gone(info_) : Status::Ok(); }

Status VirtualCamera::StartStreaming() {
  if (Unplugged()) return Gone(info_);
  std::lock_guard lock(mutex_);
  if (!open_) return {StatusCode::DeviceError, "the camera is not open"};
  streaming_ = true;
  // The first frame is due immediately.
  nextDue_ = std::chrono::steady_clock::now();
  return Status::Ok();
}

void VirtualCamera::StopStreaming() {
  std::lock_guard lock(mutex_);
  streaming_ = false;
}

ReadResult VirtualCamera::ReadFrame(CameraFrame& frame, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  if (Unplugged()) return ReadResult::Lost;
  Clock::time_point due;
  {
    std::lock_guard lock(mutex_);
    // When not streaming, this returns Timeout at once instead of waiting for timeoutMs.
    if (!streaming_) return ReadResult::Timeout;
    due = nextDue_;
  }
  auto limit = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // The frame would not be due within timeoutMs, so the call sleeps out the whole timeout and
  // reports Timeout, leaving nextDue_ for the next call.
  if (due > limit) {
    std::this_thread::sleep_until(limit);
    return ReadResult::Timeout;
  }
  // The sleep happens without the lock, so controls, format and streaming can change meanwhile; an
  // unplug during the sleep is caught just after it.
  std::this_thread::sleep_until(due);
  if (Unplugged()) return ReadResult::Lost;

  SceneLook look;
  CaptureFormat format;
  std::uint64_t seq = 0;
  {
    std::lock_guard lock(mutex_);
    auto value = [this](std::uint32_t id) { return Find(id)->value; };
    look.brightness = value(V4L2_CID_BRIGHTNESS);
    look.contrast = value(V4L2_CID_CONTRAST);
    look.saturation = value(V4L2_CID_SATURATION);
    look.gain = value(V4L2_CID_GAIN);
    look.monochrome = value(V4L2_CID_COLOR_KILLER) != 0;
    if (value(V4L2_CID_EXPOSURE_AUTO) == V4L2_EXPOSURE_MANUAL) {
      // Exposure is relative to the default 156, so 156 gives 1.0 and 312 gives 2.0; outside
      // manual mode, SceneLook's own value is kept.
      look.exposure = value(V4L2_CID_EXPOSURE_ABSOLUTE) / 156.0;
    }
    if (value(V4L2_CID_AUTO_WHITE_BALANCE) == 0) {
      // 4600 maps to 0, 2800 to about 0.95, and 6500 to -1.0.
      look.warmth = (4600 - value(V4L2_CID_WHITE_BALANCE_TEMPERATURE)) / 1900.0;
    }
    format = format_;
    // The next frame is due one interval later; after a long stall the
    // camera does not try to catch up.
    auto interval = std::chrono::nanoseconds(format.frameInterval * 100);
    // For example, at 333333 (33.3 ms) with the frame due at t, if the call returns at t+200 ms
    // after a stall, the next frame is due now rather than at t+33 ms, so no burst of six frames
    // follows.
    nextDue_ = std::max(due + std::chrono::duration_cast<Clock::duration>(interval), Clock::now());
    seq = ++sequence_;
  }
  frame.width = format.width;
  frame.height = format.height;
  // The stride is three bytes per pixel whatever the pixel encoding, so a width of 640 gives 1920.
  frame.stride = format.width * 3;
  // Rendering runs outside the lock, using the snapshot of the look and format taken above.
  RenderScene(frame, seq, look);
  return ReadResult::Frame;
}

}  // namespace orvanto::platform
