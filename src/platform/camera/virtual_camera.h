#pragma once
// A camera without hardware: lists formats and controls like a USB camera
// and delivers the synthetic scene at the chosen size and frame interval.

#include <chrono>
#include <mutex>

#include "platform/camera/camera_device.h"

namespace orvanto::platform {

class VirtualCamera final : public CameraDevice {
 public:
  explicit VirtualCamera(DeviceInfo info);

  const DeviceInfo& Info() const override { return info_; }
  Status Open() override;
  void Close() override;

  std::vector<PixelFormatInfo> SupportedFormats() override { return formats_; }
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
  struct Control {
    ControlInfo info;
    std::int32_t value;
  };
  Control* Find(std::uint32_t id);
  void UpdateInactive();
  bool Unplugged() const;

  DeviceInfo info_;
  std::vector<PixelFormatInfo> formats_;
  mutable std::mutex mutex_;  // controls and format: UI thread vs capture thread
  std::vector<Control> controls_;
  CaptureFormat format_;
  bool open_ = false;
  bool streaming_ = false;
  std::uint64_t sequence_ = 0;
  std::chrono::steady_clock::time_point nextDue_;
};

// Whether the virtual camera at this path has been pulled out.
bool VirtualCameraUnplugged(const std::string& path);

}  // namespace orvanto::platform
