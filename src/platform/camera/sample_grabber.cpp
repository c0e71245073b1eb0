#include <algorithm>
#include <atomic>
#include <chrono>

#include "core/camera/frame_transform.h"
#include "platform/camera/capture_graph.h"

namespace orvanto::platform {

TSampleGrabber::TSampleGrabber(TFilterGraph& graph) : graph_(graph) { graph_.grabber_ = this; }

TSampleGrabber::~TSampleGrabber() {
  // The capture thread must not deliver into a grabber that is going away.
  graph_.Stop();
  graph_.grabber_ = nullptr;
}

void TurnFrame(const CameraFrame& from, int turn, CameraFrame& out) {
  out.width = from.width;
  out.height = from.height;
  out.stride = from.width * 3;
  out.sequence = from.sequence;
  out.turn = from.turn ^ turn;  // mirror and flip commute and undo themselves
  // Same size as before (the usual case): overwritten in place, without
  // clearing the storage first.
  out.bytes.resize(static_cast<size_t>(out.stride) * static_cast<size_t>(from.height));
  camera::CopyFrame(from.bytes.data(), from.stride, out.bytes.data(), out.stride, from.width,
                    from.height, turn);
}

bool TSampleGrabber::GetBitmap(CameraFrame& out, int turn) const {
  std::lock_guard lock(mutex_);
  if (count_ == 0) return false;
  TurnFrame(*newest_, newest_->turn ^ turn, out);
  return true;
}

bool TSampleGrabber::TakeNewFrame(CameraFrame& into, std::uint64_t& taken) const {
  std::lock_guard lock(mutex_);
  if (count_ == 0 || stamp_ == taken) return false;
  TurnFrame(*newest_, newest_->turn, into);
  taken = stamp_;
  return true;
}

std::shared_ptr<const CameraFrame> TSampleGrabber::ShareNewFrame(std::uint64_t& taken) const {
  std::lock_guard lock(mutex_);
  if (count_ == 0 || stamp_ == taken) return nullptr;
  taken = stamp_;
  return newest_;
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

void TSampleGrabber::Deliver(std::shared_ptr<CameraFrame>& frame) {
  {
    std::lock_guard lock(mutex_);
    frame->sequence = ++count_;
    ++stamp_;
    newest_.swap(frame);
    frame = FreeFrame(std::move(frame));
  }
  arrived_.notify_all();
}

std::shared_ptr<CameraFrame> TSampleGrabber::FreeFrame(std::shared_ptr<CameraFrame> previous) {
  // Nobody can take a frame that only the grabber holds, so a count of one
  // stays one; the fence orders the last reads of the holder that let it go
  // before the capture thread's writes.
  auto unshared = [](const std::shared_ptr<CameraFrame>& f) {
    if (f.use_count() != 1) return false;
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
  };
  if (previous && unshared(previous)) return previous;
  if (previous) lent_.push_back(std::move(previous));
  for (auto it = lent_.begin(); it != lent_.end(); ++it) {
    if (unshared(*it)) {
      std::shared_ptr<CameraFrame> f = std::move(*it);
      lent_.erase(it);
      return f;
    }
  }
  // Frames held for long (a snapshot, a picture being saved) are left to
  // their holders, who free them, rather than kept here without end.
  constexpr size_t kMostLent = 4;
  if (lent_.size() > kMostLent) lent_.erase(lent_.begin());
  return std::make_shared<CameraFrame>();
}

void TSampleGrabber::Clear() {
  std::lock_guard lock(mutex_);
  count_ = 0;
  newest_.reset();
  lent_.clear();
}

}  // namespace orvanto::platform
