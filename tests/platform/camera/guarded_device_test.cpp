// The bounded wait for a camera's calls: a call that hangs answers
// DeviceNotAnswering, later calls answer the same at once until it returns,
// and nothing waits for it when the device goes away.

#include "platform/camera/guarded_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orvanto::platform {
namespace {

// A camera whose GetControl hangs while `hung` is set; it counts the calls
// that reached it.
class HangingCamera final : public CameraDevice {
 public:
  struct Shared {
    std::mutex mutex;
    std::condition_variable released;
    bool hung = false;
    std::atomic<int> calls{0};
    std::atomic<bool> destroyed{false};
  };
  explicit HangingCamera(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  ~HangingCamera() override { shared_->destroyed = true; }

  const DeviceInfo& Info() const override { return info_; }
  Status Open() override { return Status::Ok(); }
  void Close() override {}
  std::vector<PixelFormatInfo> SupportedFormats() override { return {}; }
  Status GetFormat(CaptureFormat&) override { return Status::Ok(); }
  FormatOutcome SetFormat(const CaptureFormat&) override { return {}; }
  std::vector<ControlInfo> Controls() override { return {}; }
  Status QueryControl(std::uint32_t, ControlInfo&) override { return Status::Ok(); }
  Status GetControl(std::uint32_t id, std::int32_t& value) override {
    ++shared_->calls;
    std::unique_lock lock(shared_->mutex);
    shared_->released.wait(lock, [this] { return !shared_->hung; });
    value = static_cast<std::int32_t>(id) * 2;
    return Status::Ok();
  }
  Status SetControl(std::uint32_t, std::int32_t) override { return Status::Ok(); }
  Status Probe() override { return Status::Ok(); }
  Status StartStreaming() override { return Status::Ok(); }
  void StopStreaming() override {}
  ReadResult ReadFrame(CameraFrame&, int) override { return ReadResult::Timeout; }

 private:
  std::shared_ptr<Shared> shared_;
  DeviceInfo info_{"usb#vid_0e96&pid_a001#1-1#video0", "Hanging", "/dev/video0"};
};

void Release(HangingCamera::Shared& s) {
  {
    std::lock_guard lock(s.mutex);
    s.hung = false;
  }
  s.released.notify_all();
}

TEST(GuardedDevice, HangingCallIsAnsweredAndTheDeviceComesBack) {
  auto shared = std::make_shared<HangingCamera::Shared>();
  auto device = GuardDevice(std::make_unique<HangingCamera>(shared), 50);
  std::int32_t value = 0;
  ASSERT_TRUE(device->GetControl(21, value));
  EXPECT_EQ(value, 42);

  shared->hung = true;
  value = -1;
  Status s = device->GetControl(5, value);
  EXPECT_EQ(s.code(), StatusCode::DeviceNotAnswering);
  EXPECT_EQ(s.detail(), "/dev/video0");
  EXPECT_EQ(value, -1);
  // While the call hangs, others are not queued behind it.
  EXPECT_EQ(device->GetControl(6, value).code(), StatusCode::DeviceNotAnswering);
  EXPECT_EQ(device->Open().code(), StatusCode::DeviceNotAnswering);
  EXPECT_EQ(device->SetFormat({}).fault, StatusCode::DeviceNotAnswering);
  EXPECT_TRUE(device->Controls().empty());
  EXPECT_EQ(shared->calls, 2);

  Release(*shared);
  Status again;
  // The hung call returns on its own thread; until then the answer stays.
  for (int i = 0; i < 5000 && !(again = device->GetControl(4, value)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(again) << again.Describe();
  EXPECT_EQ(value, 8);
}

TEST(GuardedDevice, DeviceHungAtTheEndIsLeftToFinishOnItsOwn) {
  auto shared = std::make_shared<HangingCamera::Shared>();
  {
    auto device = GuardDevice(std::make_unique<HangingCamera>(shared), 50);
    shared->hung = true;
    std::int32_t value = 0;
    EXPECT_EQ(device->GetControl(1, value).code(), StatusCode::DeviceNotAnswering);
  }  // returns although the call still hangs
  EXPECT_FALSE(shared->destroyed);
  Release(*shared);
  for (int i = 0; i < 5000 && !shared->destroyed; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(shared->destroyed) << "the camera is freed once its call returns";
}

}  // namespace
}  // namespace orvanto::platform
