#pragma once
// The narrow interface every camera backend implements: the V4L2 device and
// the virtual camera. The capture graph drives it; windows never call it
// directly but go through TFilter, TFilterGraph and TSampleGrabber.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/status.h"
#include "core/camera/capture_format.h"

namespace orvanto::platform {

using camera::CaptureFormat;
using camera::FormatOutcome;
using camera::PixelFormatInfo;
using camera::SetResult;

// One picture: 24-bit BGR, top row first, rows of `stride` bytes.
struct CameraFrame {
  int width = 0;
  int height = 0;
  int stride = 0;
  std::uint64_t sequence = 0;  // 1 for the first frame after the graph was built
  // How the capture thread turned the frame on arrival (mirror 1, flip 2,
  // both 3), for the pane that shows it; 0 as the camera sent it.
  int turn = 0;
  std::vector<std::uint8_t> bytes;
};

// How a device lists itself. The display name carries the USB ids the way
// the camera classification reads them ("usb#vid_0e96&pid_a001#...").
struct DeviceInfo {
  std::string displayName;
  std::string friendlyName;  // the product's own name, for people
  std::string path;          // "/dev/video0", or "virtual:0" for a virtual camera

  bool operator==(const DeviceInfo&) const = default;
};

enum class ControlType { Integer, Boolean, Menu, IntegerMenu, Button };

struct ControlMenuItem {
  std::int32_t value = 0;
  std::string name;
};

// A device control as the property page shows it. Ids are V4L2 control ids
// for every backend.
struct ControlInfo {
  std::uint32_t id = 0;
  std::string name;
  ControlType type = ControlType::Integer;
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
  std::int32_t step = 1;
  std::int32_t defaultValue = 0;
  bool inactive = false;  // e.g. a manual value while the automatic mode is on
  bool readOnly = false;
  std::vector<ControlMenuItem> menu;  // Menu and IntegerMenu
};

enum class ReadResult { Frame, Timeout, Lost };

class CameraDevice {
 public:
  virtual ~CameraDevice() = default;

  virtual const DeviceInfo& Info() const = 0;
  // Opens the device; its format and controls stay as they are. Frames
  // reach the program as 24-bit BGR whatever the camera's encoding.
  virtual Status Open() = 0;
  virtual void Close() = 0;

  virtual std::vector<PixelFormatInfo> SupportedFormats() = 0;
  virtual Status GetFormat(CaptureFormat& format) = 0;
  // Only while not streaming.
  virtual FormatOutcome SetFormat(const CaptureFormat& requested) = 0;

  virtual std::vector<ControlInfo> Controls() = 0;
  // One control as the device describes it now (its flags follow the
  // automatic modes).
  virtual Status QueryControl(std::uint32_t id, ControlInfo& info) = 0;
  virtual Status GetControl(std::uint32_t id, std::int32_t& value) = 0;
  virtual Status SetControl(std::uint32_t id, std::int32_t value) = 0;

  // Whether the stream can be had: fails with DeviceBusy while another
  // program holds it. Changes nothing in the device.
  virtual Status Probe() = 0;
  virtual Status StartStreaming() = 0;
  virtual void StopStreaming() = 0;
  // Waits at most timeoutMs for the next frame and copies it into frame
  // (reusing its storage). Lost once the device has gone away.
  virtual ReadResult ReadFrame(CameraFrame& frame, int timeoutMs) = 0;
};

// The backend that serves a device: virtual for "virtual:" paths, else V4L2;
// its calls answer within a bounded wait (see guarded_device.h).
std::unique_ptr<CameraDevice> CreateCameraDevice(const DeviceInfo& info);

}  // namespace orvanto::platform
