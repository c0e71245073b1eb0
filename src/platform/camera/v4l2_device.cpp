// V4L2 cameras through libv4l2 (every camera format arrives as 24-bit BGR).
#include "platform/camera/dev_enum.h"

namespace orvanto::platform {

namespace {

class V4l2Device final : public CameraDevice {
 public:
  explicit V4l2Device(DeviceInfo info) : info_(std::move(info)) {}
  const DeviceInfo& Info() const override { return info_; }
  Status Open() override { return {StatusCode::DeviceError, "V4L2 cameras are not ready yet"}; }
  void Close() override {}
  std::vector<PixelFormatInfo> SupportedFormats() override { return {}; }
  Status GetFormat(CaptureFormat&) override { return Open(); }
  FormatOutcome SetFormat(const CaptureFormat&) override { return {}; }
  std::vector<ControlInfo> Controls() override { return {}; }
  Status GetControl(std::uint32_t, std::int32_t&) override { return Open(); }
  Status SetControl(std::uint32_t, std::int32_t) override { return Open(); }
  Status StartStreaming() override { return Open(); }
  void StopStreaming() override {}
  ReadResult ReadFrame(CameraFrame&, int) override { return ReadResult::Lost; }

 private:
  DeviceInfo info_;
};

}  // namespace

std::vector<DeviceInfo> ListV4l2Devices() { return {}; }

std::unique_ptr<CameraDevice> CreateV4l2Device(const DeviceInfo& info) {
  return std::make_unique<V4l2Device>(info);
}

}  // namespace orvanto::platform
