#include <chrono>

#include "platform/camera/capture_graph.h"

namespace orvanto::platform {

namespace {

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Longest wait of the capture thread for one frame, so that a stop request
// is seen promptly even when the camera delivers nothing.
constexpr int kFrameWaitMs = 200;
}  // namespace

// The filter and the grabber detach themselves first (they are declared
// after the graph); stopping here covers a graph that still has them.
TFilterGraph::~TFilterGraph() { StopThread(); }

bool TFilterGraph::Active() const { return filter_ && filter_->device_; }

Status TFilterGraph::SetActive(bool active) {
  if (!active) {
    Stop();
    if (filter_ && filter_->device_) {
      filter_->device_->Close();
      filter_->device_.reset();
      filter_->controls_.reset();
    }
    lost_ = false;
    std::lock_guard lock(errorMutex_);
    lastError_ = Status::Ok();
    return Status::Ok();
  }
  if (Active()) return Status::Ok();
  if (!filter_ || !filter_->moniker_) {
    return {StatusCode::InvalidArgument, "no camera device selected"};
  }
  auto device = CreateCameraDevice(*filter_->moniker_);
  if (Status s = device->Open(); !s) return s;
  filter_->device_ = std::move(device);
  filter_->controls_.reset();
  lost_ = false;
  std::lock_guard lock(errorMutex_);
  lastError_ = Status::Ok();
  return Status::Ok();
}

Status TFilterGraph::RenderStream() {
  if (!Active()) return {StatusCode::DeviceError, "the camera is not open"};
  if (!grabber_) return {StatusCode::InvalidArgument, "the graph has no sample grabber"};
  return Status::Ok();
}

Status TFilterGraph::StartThread() {
  if (!Active()) return {StatusCode::DeviceError, "the camera is not open"};
  if (lost_) return LastError();
  if (!streaming_) {
    if (Status s = filter_->device_->StartStreaming(); !s) {
      std::lock_guard lock(errorMutex_);
      lastError_ = s;
      return s;
    }
    streaming_ = true;
  }
  if (!thread_.joinable()) {
    stopRequested_ = false;
    lastFrameNs_ = NowNs();
    // The first frame after a (re)start is kept even while paused, as a
    // paused graph still shows the picture it was started with.
    std::lock_guard lock(deliverMutex_);
    preroll_ = true;
    thread_ = std::thread([this] { CaptureLoop(); });
  }
  return Status::Ok();
}

void TFilterGraph::StopThread() {
  stopRequested_ = true;
  if (thread_.joinable()) thread_.join();
  if (streaming_ && filter_ && filter_->device_) filter_->device_->StopStreaming();
  streaming_ = false;
}

Status TFilterGraph::Play() {
  if (Status s = StartThread(); !s) return s;
  SetDelivering(true, false);
  state_ = GraphState::Running;
  return Status::Ok();
}

Status TFilterGraph::Pause() {
  if (Status s = StartThread(); !s) return s;
  std::lock_guard lock(deliverMutex_);
  delivering_ = false;
  state_ = GraphState::Paused;
  return Status::Ok();
}

void TFilterGraph::Stop() {
  SetDelivering(false, false);
  StopThread();
  state_ = GraphState::Stopped;
}

void TFilterGraph::ClearGraph() {
  Stop();
  if (grabber_) grabber_->Clear();
}

void TFilterGraph::SetDelivering(bool delivering, bool preroll) {
  std::lock_guard lock(deliverMutex_);
  delivering_ = delivering;
  preroll_ = preroll;
}

bool TFilterGraph::Stalled() const {
  if (!thread_.joinable() || lost_) return false;
  return NowNs() - lastFrameNs_.load() > std::int64_t{kStallMs} * 1'000'000;
}

Status TFilterGraph::LastError() const {
  std::lock_guard lock(errorMutex_);
  return lastError_;
}

void TFilterGraph::SetLost(Status why) {
  {
    std::lock_guard lock(errorMutex_);
    lastError_ = std::move(why);
  }
  lost_ = true;
}

void TFilterGraph::CaptureLoop() {
  CameraDevice* device = filter_->device_.get();
  // The frame being read; the grabber gives back another one for each it
  // keeps. A frame to be turned is read into `raw` first, then turned into
  // it in one copy.
  auto frame = std::make_shared<CameraFrame>();
  CameraFrame raw;
  while (!stopRequested_) {
    const int turn = grabber_ ? grabber_->Turn() : 0;
    ReadResult r = device->ReadFrame(turn != 0 ? raw : *frame, kFrameWaitMs);
    if (r == ReadResult::Lost) {
      SetLost({StatusCode::DeviceLost, device->Info().path});
      return;
    }
    if (r != ReadResult::Frame) continue;
    if (turn != 0) {
      TurnFrame(raw, turn, *frame);
    } else {
      frame->turn = 0;
    }
    lastFrameNs_ = NowNs();
    if (!grabber_) continue;
    std::lock_guard lock(deliverMutex_);
    if (delivering_ || preroll_) grabber_->Deliver(frame);
    preroll_ = false;
  }
}

}  // namespace orvanto::platform
