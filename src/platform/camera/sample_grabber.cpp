#include <algorithm>
#include <chrono>

#include "platform/camera/capture_graph.h"

namespace orvanto::platform {

TSampleGrabber::TSampleGrabber(TFilterGraph& graph) : graph_(graph) { graph_.grabber_ = this; }

TSampleGrabber::~TSampleGrabber() {
  // The capture thread must not deliver into a grabber that is going away.
  graph_.Stop();
  graph_.grabber_ = nullptr;
}

bool TSampleGrabber::GetBitmap(CameraFrame& out) const {
  std::lock_guard lock(mutex_);
  if (count_ == 0) return false;
  out.width = newest_.width;
  out.height = newest_.height;
  out.stride = newest_.stride;
  out.sequence = newest_.sequence;
  out.bytes.assign(newest_.bytes.begin(), newest_.bytes.end());
  return true;
}

bool TSampleGrabber::TakeNewFrame(CameraFrame& into, std::uint64_t& taken) const {
  return ReadNewFrame(taken, [&into](const CameraFrame& newest) {
    into.width = newest.width;
    into.height = newest.height;
    into.stride = newest.stride;
    into.sequence = newest.sequence;
    // Same size as before (the usual case): overwritten in place, without
    // clearing the storage first.
    into.bytes.resize(newest.bytes.size());
    std::copy(newest.bytes.begin(), newest.bytes.end(), into.bytes.begin());
  });
}

std::uint64_t TSampleGrabber::FrameCount() const {
  std::lock_guard lock(mutex_);
  return count_;
}

bool TSampleGrabber::WaitForFrame(std::uint64_t after, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return count_ > after; });
}

void TSampleGrabber::Deliver(CameraFrame& frame) {
  {
    std::lock_guard lock(mutex_);
    frame.sequence = ++count_;
    ++stamp_;
    std::swap(newest_, frame);
  }
  arrived_.notify_all();
}

void TSampleGrabber::Clear() {
  std::lock_guard lock(mutex_);
  count_ = 0;
  newest_ = CameraFrame{};
}

}  // namespace orvanto::platform
