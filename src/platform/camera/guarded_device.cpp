/*
 * Wraps a camera so that every call except frame reading runs on a worker thread, and the caller
 * waits for it only a bounded time. Call queues a closure that owns a shared result slot, wakes
 * the worker, and waits on the same condition variable the worker signals after each call. On
 * timeout it sets late, and later calls return their fallback at once until the worker finishes
 * the overrunning call. Worker state sits behind a shared_ptr held by both wrapper and thread, so
 * a detached thread keeps the device alive; ReadFrame goes straight to the device through a raw
 * pointer.
 */
#include "platform/camera/guarded_device.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace orvanto::platform {

namespace {

// The thread and its queue, shared with the thread itself: a thread left
// behind in a hanging call keeps them (and the device) until it returns.
struct Worker {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> calls;
  bool stop = false;
  bool late = false;  // a call overran its wait and has not returned
  std::unique_ptr<CameraDevice> device;

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      // The condition variable is shared with waiting callers, so the predicate filters out their
      // wakeups.
      wake.wait(lock, [this] { return stop || !calls.empty(); });
      // Returns only once the queue is empty, so calls queued before stop was set still run.
      if (calls.empty()) return;
      std::function<void()> call = std::move(calls.front());
      calls.pop_front();
      lock.unlock();
      // Runs unlocked so callers can queue and time out meanwhile; the closure itself takes the
      // mutex to store its result.
      call();
      lock.lock();
      // Cleared after any call returns, which is what ends the fail-fast period that Call started.
      late = false;
      wake.notify_all();
    }
  }
};

class GuardedDevice final : public CameraDevice {
 public:
  GuardedDevice(std::unique_ptr<CameraDevice> device, int waitMs)
      : info_(device->Info()), waitMs_(waitMs), worker_(std::make_shared<Worker>()) {
    // Taken before the move; it stays valid because this object holds the worker, which owns the
    // device.
    reader_ = device.get();
    worker_->device = std::move(device);
    // The thread holds its own copy of the shared_ptr, not this object.
    thread_ = std::thread([w = worker_] { w->Run(); });
  }
  ~GuardedDevice() override {
    bool late = false;
    {
      std::lock_guard lock(worker_->mutex);
      worker_->stop = true;
      // Read under the lock so it matches the state the worker last left.
      late = worker_->late;
    }
    worker_->wake.notify_all();
    // A thread stuck in the device is left to finish on its own.
    if (late) {
      // Joining here could block on the hung call; the detached thread still holds the worker.
      thread_.detach();
    } else {
      thread_.join();
    }
  }

  const DeviceInfo& Info() const override { return info_; }
  Status Open() override {
    return Call<Status>([](CameraDevice& d) { return d.Open(); }, NotAnswering());
  }
  void Close() override {
    Call<bool>(
        [](CameraDevice& d) {
          d.Close();
          return true;
        },
        false);
  }
  std::vector<PixelFormatInfo> SupportedFormats() override {
    return Call<std::vector<PixelFormatInfo>>([](CameraDevice& d) { return d.SupportedFormats(); },
                                              {});
  }
  Status GetFormat(CaptureFormat& format) override {
    auto r = Call<std::pair<Status, CaptureFormat>>(
        [](CameraDevice& d) {
          CaptureFormat f;
          Status s = d.GetFormat(f);
          return std::make_pair(s, f);
        },
        {NotAnswering(), {}});
    // The output is written only on success, so a timeout leaves the caller's value untouched.
    if (r.first) format = r.second;
    return r.first;
  }
  FormatOutcome SetFormat(const CaptureFormat& requested) override {
    return Call<FormatOutcome>(
        [requested](CameraDevice& d) { return d.SetFormat(requested); },
        {SetResult::Refused, {}, "the camera does not answer", StatusCode::DeviceNotAnswering});
  }
  std::vector<ControlInfo> Controls() override {
    return Call<std::vector<ControlInfo>>([](CameraDevice& d) { return d.Controls(); }, {});
  }
  Status QueryControl(std::uint32_t id, ControlInfo& info) override {
    auto r = Call<std::pair<Status, ControlInfo>>(
        [id](CameraDevice& d) {
          ControlInfo c;
          Status s = d.QueryControl(id, c);
          return std::make_pair(s, c);
        },
        {NotAnswering(), {}});
    if (r.first) info = r.second;
    return r.first;
  }
  Status GetControl(std::uint32_t id, std::int32_t& value) override {
    auto r = Call<std::pair<Status, std::int32_t>>(
        [id](CameraDevice& d) {
          std::int32_t v = 0;
          Status s = d.GetControl(id, v);
          return std::make_pair(s, v);
        },
        {NotAnswering(), 0});
    if (r.first) value = r.second;
    return r.first;
  }
  Status SetControl(std::uint32_t id, std::int32_t value) override {
    return Call<Status>([id, value](CameraDevice& d) { return d.SetControl(id, value); },
                        NotAnswering());
  }
  Status Probe() override {
    return Call<Status>([](CameraDevice& d) { return d.Probe(); }, NotAnswering());
  }
  Status StartStreaming() override {
    return Call<Status>([](CameraDevice& d) { return d.StartStreaming(); }, NotAnswering());
  }
  void StopStreaming() override {
    Call<bool>(
        [](CameraDevice& d) {
          d.StopStreaming();
          return true;
        },
        false);
  }
  // The capture thread's own call; the graph makes it only between a
  // stream's start and stop.
  ReadResult ReadFrame(CameraFrame& frame, int timeoutMs) override {
    return reader_->ReadFrame(frame, timeoutMs);
  }

 private:
  Status NotAnswering() const { return {StatusCode::DeviceNotAnswering, info_.path}; }

  // Runs `call` on the worker and waits for it at most waitMs_. What the call
  // needs is copied into it: it may outlive this function.
  template <typename R>
  R Call(std::function<R(CameraDevice&)> call, R onTimeout) {
    auto result = std::make_shared<std::optional<R>>();
    std::unique_lock lock(worker_->mutex);
    // While a call overruns, nothing more is queued behind it.
    if (worker_->late) return onTimeout;
    // The result slot is shared because the closure may write it after this function has returned.
    worker_->calls.push_back([w = worker_.get(), call = std::move(call), result] {
      R r = call(*w->device);
      std::lock_guard inner(w->mutex);
      *result = std::move(r);
    });
    worker_->wake.notify_all();
    if (!worker_->wake.wait_for(lock, std::chrono::milliseconds(waitMs_),
                                [&] { return result->has_value(); })) {
      // With waitMs_ 2000 and an Open that hangs 5 s, Open answers after 2 s and calls in the next
      // 3 s answer at once.
      worker_->late = true;
      return onTimeout;
    }
    return std::move(**result);
  }

  DeviceInfo info_;
  int waitMs_;
  std::shared_ptr<Worker> worker_;
  CameraDevice* reader_ = nullptr;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<CameraDevice> GuardDevice(std::unique_ptr<CameraDevice> device, int waitMs) {
  return std::make_unique<GuardedDevice>(std::move(device), waitMs);
}

}  // namespace orvanto::platform
