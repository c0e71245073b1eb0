// V4L2 cameras through libv4l2. The program chooses the camera's encoding
// itself (ChooseCaptureFormat: uncompressed where it reaches the interval,
// else MJPG) and decodes it to 24-bit BGR on the capture thread; libv4l2
// passes those encodings through and converts only the rare ones the
// decoder does not know. Opening, listing and reading change nothing in the
// device. Capture waits are bounded with poll; a camera that goes away
// (ENODEV, POLLERR) ends in ReadResult::Lost, never a hang.
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/camera/camera_device.h"
#include "platform/camera/frame_decoder.h"

namespace orvanto::platform {

namespace {

constexpr unsigned kBufferCount = 4;

std::string ErrnoText(const char* what, int err) {
  return std::string(what) + ": " + std::strerror(err);
}

// What a failed call means for the operator: the errors uvcvideo gives for a
// stream another program holds, a node the user may not open, a USB bus
// without room for the stream, a camera that went away.
StatusCode CodeOfErrno(int err) {
  switch (err) {
    case EBUSY:
      return StatusCode::DeviceBusy;
    case EACCES:
    case EPERM:
      return StatusCode::PermissionDenied;
    case ENOSPC:
      return StatusCode::NoBandwidth;
    case ENODEV:
    case ENOENT:
    case ENXIO:
      return StatusCode::DeviceLost;
    default:
      return StatusCode::DeviceError;
  }
}

// ioctl through libv4l2, repeated when a signal interrupts it.
int Xioctl(int fd, unsigned long request, void* arg) {
  int r;
  do {
    r = v4l2_ioctl(fd, request, arg);
  } while (r < 0 && errno == EINTR);
  return r;
}

// ioctl straight to the driver: the device's own formats, not libv4l2's
// converted ones.
int RawIoctl(int fd, unsigned long request, void* arg) {
  int r;
  do {
    r = ::ioctl(fd, request, arg);
  } while (r < 0 && errno == EINTR);
  return r;
}

// Undoes a setup step when the scope is left, unless dismissed once the whole
// setup has succeeded: every failure after that step takes the same way out.
// A status returned on the way out is made before the undo runs, so it still
// reads the errno of the failed call.
template <typename Undo>
class UndoUnlessDismissed {
 public:
  explicit UndoUnlessDismissed(Undo undo) : undo_(std::move(undo)) {}
  UndoUnlessDismissed(const UndoUnlessDismissed&) = delete;
  UndoUnlessDismissed& operator=(const UndoUnlessDismissed&) = delete;
  ~UndoUnlessDismissed() {
    if (armed_) undo_();
  }
  void Dismiss() { armed_ = false; }

 private:
  Undo undo_;
  bool armed_ = true;
};

std::string CString(const __u8* text, std::size_t size) {
  std::size_t n = 0;
  while (n < size && text[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(text), n);
}

class V4l2Device final : public CameraDevice {
 public:
  explicit V4l2Device(DeviceInfo info) : info_(std::move(info)) {}
  ~V4l2Device() override { Close(); }

  const DeviceInfo& Info() const override { return info_; }
  Status Open() override;
  void Close() override;
  std::vector<PixelFormatInfo> SupportedFormats() override;
  Status GetFormat(CaptureFormat& format) override;
  FormatOutcome SetFormat(const CaptureFormat& requested) override;
  std::vector<ControlInfo> Controls() override;
  Status QueryControl(std::uint32_t id, ControlInfo& info) override;
  Status GetControl(std::uint32_t id, std::int32_t& value) override;
  Status SetControl(std::uint32_t id, std::int32_t value) override;
  Status Probe() override;
  Status StartStreaming() override;
  void StopStreaming() override;
  ReadResult ReadFrame(CameraFrame& frame, int timeoutMs) override;

 private:
  struct Buffer {
    void* start = MAP_FAILED;
    std::size_t length = 0;
  };
  Status Error(const char* what, int err) const {
    return {CodeOfErrno(err), info_.path + ": " + ErrnoText(what, err)};
  }
  Status NotOpen() const { return {StatusCode::DeviceError, info_.path + ": not open"}; }
  // Asks for the camera's own encoding at this size (libv4l2 passes it
  // through); the driver may adjust the size.
  int RequestEncoding(std::uint32_t fourcc, int width, int height);
  // Asks libv4l2 for BGR24 at this size, converted from an encoding it picks.
  int RequestBgr(int width, int height);
  // The layout of the buffers the stream will deliver.
  int ReadBufferLayout();
  void ReleaseBuffers();
  // A control as QUERYCTRL reported it, with its menu; false for kinds the
  // property page does not show.
  bool Describe(v4l2_queryctrl& q, ControlInfo& c);
  std::vector<camera::FrameSizeInfo> FrameSizes(std::uint32_t fourcc);
  std::vector<std::int64_t> FrameIntervals(std::uint32_t fourcc, int width, int height);

  DeviceInfo info_;
  int fd_ = -1;
  bool streaming_ = false;
  std::vector<Buffer> buffers_;
  std::optional<std::vector<PixelFormatInfo>> formats_;  // read once per opening
  // The buffers' layout while streaming: encoding, size and row distance.
  std::uint32_t fourcc_ = 0;
  int width_ = 0;
  int height_ = 0;
  int bytesPerLine_ = 0;
  FrameDecoder decoder_;
};

Status V4l2Device::Open() {
  if (fd_ >= 0) return Status::Ok();
  int fd = v4l2_open(info_.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Error("cannot open", errno);
  fd_ = fd;
  UndoUnlessDismissed closeOnFailure([this] { Close(); });
  v4l2_capability cap{};
  if (Xioctl(fd_, VIDIOC_QUERYCAP, &cap) < 0) return Error("VIDIOC_QUERYCAP", errno);
  std::uint32_t caps =
      (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) {
    return {StatusCode::DeviceError, info_.path + ": not a streaming video capture device"};
  }
  // The format stays as the driver holds it: a camera that is only listed,
  // classified or refused must not be changed.
  closeOnFailure.Dismiss();
  return Status::Ok();
}

void V4l2Device::Close() {
  if (fd_ < 0) return;
  StopStreaming();
  v4l2_close(fd_);
  fd_ = -1;
  formats_.reset();
}

int V4l2Device::RequestEncoding(std::uint32_t fourcc, int width, int height) {
  v4l2_format fmt{};
  fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  fmt.fmt.pix.width = static_cast<__u32>(width);
  fmt.fmt.pix.height = static_cast<__u32>(height);
  fmt.fmt.pix.pixelformat = fourcc;
  fmt.fmt.pix.field = V4L2_FIELD_ANY;
  if (Xioctl(fd_, VIDIOC_S_FMT, &fmt) < 0) return -1;
  if (fmt.fmt.pix.pixelformat != fourcc) {
    errno = EINVAL;
    return -1;
  }
  return 0;
}

int V4l2Device::RequestBgr(int width, int height) {
  return RequestEncoding(V4L2_PIX_FMT_BGR24, width, height);
}

int V4l2Device::ReadBufferLayout() {
  v4l2_format fmt{};
  fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (Xioctl(fd_, VIDIOC_G_FMT, &fmt) < 0) return -1;
  fourcc_ = fmt.fmt.pix.pixelformat;
  width_ = static_cast<int>(fmt.fmt.pix.width);
  height_ = static_cast<int>(fmt.fmt.pix.height);
  bytesPerLine_ = static_cast<int>(fmt.fmt.pix.bytesperline);
  return 0;
}

Status V4l2Device::GetFormat(CaptureFormat& format) {
  if (fd_ < 0) return NotOpen();
  // The driver's own format: the camera's encoding and size.
  v4l2_format raw{};
  raw.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (RawIoctl(fd_, VIDIOC_G_FMT, &raw) < 0) return Error("VIDIOC_G_FMT", errno);
  format.width = static_cast<int>(raw.fmt.pix.width);
  format.height = static_cast<int>(raw.fmt.pix.height);
  format.bitsPerPixel = 24;
  format.pixelFormat = raw.fmt.pix.pixelformat;
  v4l2_streamparm parm{};
  parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  format.frameInterval = 0;
  if (Xioctl(fd_, VIDIOC_G_PARM, &parm) == 0) {
    const v4l2_fract& t = parm.parm.capture.timeperframe;
    format.frameInterval = camera::IntervalFromFraction(t.numerator, t.denominator);
  }
  // A driver that tells no interval delivers, as far as the program knows,
  // 30 frames a second.
  format.frameInterval = camera::IntervalOrDefault(format.frameInterval);
  return Status::Ok();
}

FormatOutcome V4l2Device::SetFormat(const CaptureFormat& requested) {
  if (fd_ < 0) return {SetResult::Refused, {}, info_.path + ": not open"};
  FormatOutcome out;
  GetFormat(out.applied);
  if (streaming_) return {SetResult::Refused, out.applied, "the camera is streaming"};
  if (requested.width <= 0 || requested.height <= 0) {
    return {SetResult::Refused, out.applied, "no frame size given"};
  }
  const std::optional<CaptureFormat> choice =
      camera::ChooseCaptureFormat(SupportedFormats(), requested);
  if (!choice) {
    std::string size = std::to_string(requested.width) + " x " + std::to_string(requested.height);
    out.reason = requested.pixelFormat != 0
                     ? "no " + camera::FourccText(requested.pixelFormat) + " format of " + size
                     : "no format of " + size;
    out.fault = StatusCode::FormatNotOffered;
    return out;
  }
  int r = FrameDecoder::Decodes(choice->pixelFormat)
              ? RequestEncoding(choice->pixelFormat, choice->width, choice->height)
              : RequestBgr(choice->width, choice->height);
  if (r < 0) {
    const int err = errno;
    out.reason = ErrnoText("VIDIOC_S_FMT", err);
    out.fault = CodeOfErrno(err);
    GetFormat(out.applied);
    return out;
  }
  v4l2_streamparm parm{};
  parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (choice->frameInterval > 0 && Xioctl(fd_, VIDIOC_G_PARM, &parm) == 0 &&
      (parm.parm.capture.capability & V4L2_CAP_TIMEPERFRAME)) {
    camera::Fraction f = camera::FractionFromInterval(choice->frameInterval);
    parm.parm.capture.timeperframe = {f.numerator, f.denominator};
    Xioctl(fd_, VIDIOC_S_PARM, &parm);  // the driver picks the nearest; read below
  }
  if (Status s = GetFormat(out.applied); !s) {
    out.reason = s.detail();
    out.fault = s.code();
    return out;
  }
  bool exact =
      out.applied.width == requested.width && out.applied.height == requested.height &&
      (requested.frameInterval <= 0 || out.applied.frameInterval == requested.frameInterval) &&
      (requested.pixelFormat == 0 || out.applied.pixelFormat == requested.pixelFormat);
  out.result = exact ? SetResult::Accepted : SetResult::Adjusted;
  return out;
}

std::vector<std::int64_t> V4l2Device::FrameIntervals(std::uint32_t fourcc, int width, int height) {
  std::vector<std::int64_t> out;
  v4l2_frmivalenum iv{};
  iv.pixel_format = fourcc;
  iv.width = static_cast<__u32>(width);
  iv.height = static_cast<__u32>(height);
  for (iv.index = 0; RawIoctl(fd_, VIDIOC_ENUM_FRAMEINTERVALS, &iv) == 0; ++iv.index) {
    if (iv.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
      out.push_back(camera::IntervalFromFraction(iv.discrete.numerator, iv.discrete.denominator));
      continue;
    }
    return camera::IntervalsInRange(
        camera::IntervalFromFraction(iv.stepwise.min.numerator, iv.stepwise.min.denominator),
        camera::IntervalFromFraction(iv.stepwise.max.numerator, iv.stepwise.max.denominator));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<camera::FrameSizeInfo> V4l2Device::FrameSizes(std::uint32_t fourcc) {
  std::vector<camera::FrameSizeInfo> sizes;
  v4l2_frmsizeenum fs{};
  fs.pixel_format = fourcc;
  for (fs.index = 0; RawIoctl(fd_, VIDIOC_ENUM_FRAMESIZES, &fs) == 0; ++fs.index) {
    if (fs.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
      sizes.push_back(
          {static_cast<int>(fs.discrete.width), static_cast<int>(fs.discrete.height), {}});
      continue;
    }
    const auto& s = fs.stepwise;
    sizes = camera::SizesInRange(static_cast<int>(s.min_width), static_cast<int>(s.max_width),
                                 static_cast<int>(s.step_width), static_cast<int>(s.min_height),
                                 static_cast<int>(s.max_height), static_cast<int>(s.step_height));
    break;
  }
  for (auto& size : sizes) size.intervals = FrameIntervals(fourcc, size.width, size.height);
  return sizes;
}

std::vector<PixelFormatInfo> V4l2Device::SupportedFormats() {
  std::vector<PixelFormatInfo> formats;
  if (fd_ < 0) return formats;
  if (formats_) return *formats_;
  v4l2_fmtdesc desc{};
  desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  for (desc.index = 0; RawIoctl(fd_, VIDIOC_ENUM_FMT, &desc) == 0; ++desc.index) {
    PixelFormatInfo info;
    info.fourcc = desc.pixelformat;
    info.description = CString(desc.description, sizeof desc.description);
    info.sizes = FrameSizes(desc.pixelformat);
    formats.push_back(std::move(info));
  }
  formats_ = formats;
  return formats;
}

// The indexes of a menu run from its minimum to its maximum, but a driver
// may state a maximum as large as INT32_MAX for a handful of items: the
// search ends after this many indexes.
constexpr std::int64_t kMaxMenuIndexes = 1024;

bool V4l2Device::Describe(v4l2_queryctrl& q, ControlInfo& c) {
  if (q.flags & V4L2_CTRL_FLAG_DISABLED) return false;
  switch (q.type) {
    case V4L2_CTRL_TYPE_INTEGER:
      c.type = ControlType::Integer;
      break;
    case V4L2_CTRL_TYPE_BOOLEAN:
      c.type = ControlType::Boolean;
      break;
    case V4L2_CTRL_TYPE_MENU:
      c.type = ControlType::Menu;
      break;
    case V4L2_CTRL_TYPE_INTEGER_MENU:
      c.type = ControlType::IntegerMenu;
      break;
    case V4L2_CTRL_TYPE_BUTTON:
      c.type = ControlType::Button;
      break;
    default:
      return false;  // control classes, strings, 64-bit and compound controls
  }
  c.id = q.id & ~V4L2_CTRL_FLAG_NEXT_CTRL;
  c.name = CString(q.name, sizeof q.name);
  c.minimum = q.minimum;
  c.maximum = q.maximum;
  c.step = q.step > 0 ? q.step : 1;
  c.defaultValue = q.default_value;
  c.inactive = (q.flags & V4L2_CTRL_FLAG_INACTIVE) != 0;
  c.readOnly = (q.flags & (V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_GRABBED)) != 0;
  c.menu.clear();
  if (c.type == ControlType::Menu || c.type == ControlType::IntegerMenu) {
    const std::int64_t first = std::max<std::int64_t>(q.minimum, 0);
    const std::int64_t last = std::min<std::int64_t>(q.maximum, first + kMaxMenuIndexes - 1);
    for (std::int64_t i = first; i <= last; ++i) {
      v4l2_querymenu m{};
      m.id = c.id;
      m.index = static_cast<__u32>(i);
      if (Xioctl(fd_, VIDIOC_QUERYMENU, &m) < 0) continue;
      c.menu.push_back({static_cast<std::int32_t>(i), c.type == ControlType::Menu
                                                          ? CString(m.name, sizeof m.name)
                                                          : std::to_string(m.value)});
    }
  }
  return true;
}

std::vector<ControlInfo> V4l2Device::Controls() {
  std::vector<ControlInfo> controls;
  if (fd_ < 0) return controls;
  v4l2_queryctrl q{};
  q.id = V4L2_CTRL_FLAG_NEXT_CTRL;
  while (Xioctl(fd_, VIDIOC_QUERYCTRL, &q) == 0) {
    ControlInfo c;
    if (Describe(q, c)) controls.push_back(std::move(c));
    q.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
  }
  return controls;
}

Status V4l2Device::QueryControl(std::uint32_t id, ControlInfo& info) {
  if (fd_ < 0) return NotOpen();
  v4l2_queryctrl q{};
  q.id = id;
  if (Xioctl(fd_, VIDIOC_QUERYCTRL, &q) < 0) return Error("VIDIOC_QUERYCTRL", errno);
  if (!Describe(q, info)) return {StatusCode::DeviceError, info_.path + ": not a control it shows"};
  return Status::Ok();
}

Status V4l2Device::GetControl(std::uint32_t id, std::int32_t& value) {
  if (fd_ < 0) return NotOpen();
  v4l2_control c{id, 0};
  if (Xioctl(fd_, VIDIOC_G_CTRL, &c) < 0) return Error("VIDIOC_G_CTRL", errno);
  value = c.value;
  return Status::Ok();
}

Status V4l2Device::SetControl(std::uint32_t id, std::int32_t value) {
  if (fd_ < 0) return NotOpen();
  v4l2_control c{id, value};
  if (Xioctl(fd_, VIDIOC_S_CTRL, &c) < 0) return Error("VIDIOC_S_CTRL", errno);
  return Status::Ok();
}

// REQBUFS with no buffers claims nothing and frees nothing, but uvcvideo
// answers EBUSY while another file handle owns the stream.
Status V4l2Device::Probe() {
  if (fd_ < 0) return NotOpen();
  v4l2_requestbuffers req{};
  req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  req.memory = V4L2_MEMORY_MMAP;
  if (streaming_ || RawIoctl(fd_, VIDIOC_REQBUFS, &req) == 0) return Status::Ok();
  const int err = errno;
  return err == EBUSY || err == ENODEV ? Error("VIDIOC_REQBUFS", err) : Status::Ok();
}

Status V4l2Device::StartStreaming() {
  if (fd_ < 0) return NotOpen();
  if (streaming_) return Status::Ok();
  // The buffers carry the camera's encoding; only one the decoder does not
  // know is converted by libv4l2.
  if (ReadBufferLayout() < 0) return Error("VIDIOC_G_FMT", errno);
  if (!FrameDecoder::Decodes(fourcc_)) {
    if (RequestBgr(width_, height_) < 0 || ReadBufferLayout() < 0) {
      const int err = errno;
      if (err != EINVAL) return Error("VIDIOC_S_FMT", err);
      // Nothing the program can show comes at this size.
      return {StatusCode::FormatNotOffered,
              std::to_string(width_) + " x " + std::to_string(height_)};
    }
  }
  v4l2_requestbuffers req{};
  req.count = kBufferCount;
  req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  req.memory = V4L2_MEMORY_MMAP;
  if (Xioctl(fd_, VIDIOC_REQBUFS, &req) < 0) return Error("VIDIOC_REQBUFS", errno);
  if (req.count == 0) return {StatusCode::DeviceError, info_.path + ": no capture buffers"};
  UndoUnlessDismissed releaseOnFailure([this] { ReleaseBuffers(); });
  buffers_.resize(req.count);
  for (unsigned i = 0; i < req.count; ++i) {
    v4l2_buffer buf{};
    buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buf.memory = V4L2_MEMORY_MMAP;
    buf.index = i;
    if (Xioctl(fd_, VIDIOC_QUERYBUF, &buf) < 0) return Error("VIDIOC_QUERYBUF", errno);
    void* start =
        v4l2_mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buf.m.offset);
    if (start == MAP_FAILED) return Error("mmap", errno);
    buffers_[i] = {start, buf.length};
    if (Xioctl(fd_, VIDIOC_QBUF, &buf) < 0) return Error("VIDIOC_QBUF", errno);
  }
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (Xioctl(fd_, VIDIOC_STREAMON, &type) < 0) return Error("VIDIOC_STREAMON", errno);
  releaseOnFailure.Dismiss();
  streaming_ = true;
  return Status::Ok();
}

void V4l2Device::ReleaseBuffers() {
  for (Buffer& b : buffers_) {
    if (b.start != MAP_FAILED) v4l2_munmap(b.start, b.length);
  }
  buffers_.clear();
  v4l2_requestbuffers req{};
  req.count = 0;
  req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  req.memory = V4L2_MEMORY_MMAP;
  Xioctl(fd_, VIDIOC_REQBUFS, &req);  // fails harmlessly on an unplugged camera
}

void V4l2Device::StopStreaming() {
  if (!streaming_ || fd_ < 0) return;
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  Xioctl(fd_, VIDIOC_STREAMOFF, &type);
  ReleaseBuffers();
  streaming_ = false;
}

ReadResult V4l2Device::ReadFrame(CameraFrame& frame, int timeoutMs) {
  if (fd_ < 0 || !streaming_) return ReadResult::Lost;
  pollfd p{fd_, POLLIN, 0};
  int r = ::poll(&p, 1, timeoutMs);
  if (r < 0) return errno == EINTR ? ReadResult::Timeout : ReadResult::Lost;
  if (r == 0) return ReadResult::Timeout;
  if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return ReadResult::Lost;

  v4l2_buffer buf{};
  buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  buf.memory = V4L2_MEMORY_MMAP;
  if (Xioctl(fd_, VIDIOC_DQBUF, &buf) < 0) {
    // EAGAIN: nothing after all; EIO: a damaged frame libv4l2 could not
    // convert. Anything else means the camera is gone.
    return errno == EAGAIN || errno == EIO ? ReadResult::Timeout : ReadResult::Lost;
  }
  ReadResult result = ReadResult::Timeout;
  if (buf.index < buffers_.size() && !(buf.flags & V4L2_BUF_FLAG_ERROR)) {
    const Buffer& b = buffers_[buf.index];
    std::size_t size = std::min<std::size_t>(buf.bytesused, b.length);
    if (decoder_.Decode(fourcc_, static_cast<const std::uint8_t*>(b.start), size, width_, height_,
                        bytesPerLine_, frame)) {
      result = ReadResult::Frame;
    }
  }
  if (Xioctl(fd_, VIDIOC_QBUF, &buf) < 0 && errno == ENODEV) return ReadResult::Lost;
  return result;
}

}  // namespace

std::unique_ptr<CameraDevice> CreateV4l2Device(const DeviceInfo& info) {
  return std::make_unique<V4l2Device>(info);
}

}  // namespace orvanto::platform
