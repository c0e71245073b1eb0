#pragma once
// One camera slot's capture components: the graph (state and the capture
// thread), the device filter (which device; its properties and capture
// format) and the sample grabber (the newest frame). Declare them in this
// order so the graph outlives the other two:
//
//   TFilterGraph FilterGraph1;
//   TFilter Filter1{FilterGraph1};
//   TSampleGrabber SampleGrabber1{FilterGraph1};
//
// All methods are for the UI thread, except that the grabber's frame is
// filled by the graph's capture thread under the grabber's own lock.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/camera/camera_props.h"
#include "platform/camera/camera_device.h"

namespace orvanto::platform {

class TFilter;
class TSampleGrabber;

enum class GraphState { Stopped, Paused, Running };

class TFilterGraph {
 public:
  TFilterGraph() = default;
  ~TFilterGraph();
  TFilterGraph(const TFilterGraph&) = delete;
  TFilterGraph& operator=(const TFilterGraph&) = delete;

  // Active: the filter's device is open. Activating opens it (fails when the
  // filter has no device or the device cannot be opened); deactivating stops
  // and closes it.
  Status SetActive(bool active);
  bool Active() const;

  // Connects the device to the grabber: checks that both exist and the
  // device is open. Frames flow after Play.
  Status RenderStream();

  // Running: the capture thread streams and fills the grabber. Paused: the
  // device keeps streaming but frames are not kept, except the first one
  // after the stream starts, so that a graph started paused has a picture.
  // Once Pause returns no further frame reaches the grabber. Stopped: no
  // thread, the device does not stream. Play and Pause fail on a lost
  // device or one that cannot stream.
  Status Play();
  Status Pause();
  void Stop();
  // Stops and forgets the graph's frames (the grabber empties).
  void ClearGraph();
  GraphState State() const { return state_; }

  // True once the open device has gone away (unplugged, I/O error) until the
  // graph is deactivated; the grabber then gets no new frames.
  bool DeviceLost() const { return lost_.load(); }
  // The last failure of the device (lost, or a stream that would not
  // start), for the window's status line; ok after activation.
  Status LastError() const;
  // True while the device streams (running or paused) but has delivered no
  // frame for kStallMs, without reporting any error.
  bool Stalled() const;
  static constexpr int kStallMs = 2000;

 private:
  friend class TFilter;
  friend class TSampleGrabber;
  void CaptureLoop();
  Status StartThread();
  void StopThread();
  void SetLost(Status why);
  void SetDelivering(bool delivering, bool preroll);

  TFilter* filter_ = nullptr;
  TSampleGrabber* grabber_ = nullptr;
  GraphState state_ = GraphState::Stopped;
  bool streaming_ = false;
  std::thread thread_;
  std::atomic<bool> stopRequested_{false};
  // Whether frames reach the grabber; changed and used under deliverMutex_
  // so that once Pause returns no further frame arrives.
  std::mutex deliverMutex_;
  bool delivering_ = false;
  bool preroll_ = false;
  std::atomic<bool> lost_{false};
  // Steady-clock time of the last frame read (or of the stream's start).
  std::atomic<std::int64_t> lastFrameNs_{0};
  mutable std::mutex errorMutex_;
  Status lastError_;
};

// Range of a picture property or camera control.
struct PropertyRange {
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
  std::int32_t step = 1;
  std::int32_t defaultValue = 0;
  bool hasAuto = false;  // the device also has an automatic mode for it
};

class TFilter {
 public:
  explicit TFilter(TFilterGraph& graph);
  ~TFilter();
  TFilter(const TFilter&) = delete;
  TFilter& operator=(const TFilter&) = delete;

  TFilterGraph& FilterGraph() const { return graph_; }

  // The device this filter stands for; none unbinds it (the graph is
  // deactivated first).
  void SetBaseFilter(std::optional<DeviceInfo> device);
  bool HasBaseFilter() const { return moniker_.has_value(); }
  const std::optional<DeviceInfo>& BaseFilter() const { return moniker_; }
  // The open device (while the graph is active), else nullptr.
  CameraDevice* Device() const { return device_.get(); }

  // Whether the open device has any picture property / camera control of
  // the program's tables.
  bool HasVideoProcAmp();
  bool HasCameraControl();

  // The program's property tables (camera::PropertyKind, index). A value
  // outside the device's range, or a property the device does not have, is
  // refused and nothing changes. Setting a manual exposure, white balance,
  // gain or focus switches the device's automatic mode for it off.
  Status GetPropertyRange(camera::PropertyKind kind, int index, PropertyRange& range);
  Status GetProperty(camera::PropertyKind kind, int index, std::int32_t& value);
  SetResult SetProperty(camera::PropertyKind kind, int index, std::int32_t value,
                        std::int32_t* applied = nullptr);
  // The automatic mode of a property (exposure, white balance, gain, focus,
  // hue): fails when the device has none for it. Switching it on lets the
  // device hold the value; off leaves the value where the device had it.
  Status GetAutoMode(camera::PropertyKind kind, int index, bool& automatic);
  Status SetAutoMode(camera::PropertyKind kind, int index, bool automatic);

  // Whether the open device's stream can be had (DeviceBusy while another
  // program holds it); changes nothing.
  Status CheckAvailable();

  // Every control of the device, for the property page: read once per
  // opening of the device and kept. A write through this filter reads again
  // the control and those its automatic mode holds.
  std::vector<ControlInfo> Controls();
  Status GetControl(std::uint32_t id, std::int32_t& value);
  Status SetControl(std::uint32_t id, std::int32_t value);
  // The controls a write of `id` may change: itself and the ones its
  // automatic mode holds (those the device has).
  std::vector<std::uint32_t> ControlsAffectedBy(std::uint32_t id);
  // The kept description of one control; nothing when the device lacks it.
  std::optional<ControlInfo> KeptControl(std::uint32_t id);

  // The capture pin: what the device offers, its current format, and a
  // change of size and interval (the graph is stopped for it and put back
  // in its previous state afterwards). A requested pixel format of 0 lets
  // the device layer choose the encoding, unless the operator chose one for
  // this device (operatorChoice) that offers the size.
  std::vector<PixelFormatInfo> SupportedFormats();
  Status ReadCaptureFormat(CaptureFormat& format);
  FormatOutcome SetCaptureFormat(const CaptureFormat& requested, bool operatorChoice = false);

 private:
  friend class TFilterGraph;
  TFilterGraph& graph_;
  std::optional<DeviceInfo> moniker_;
  std::unique_ptr<CameraDevice> device_;
  std::uint32_t chosenEncoding_ = 0;  // the operator's choice for this device
  // The device's controls as last read (once per opening, then per write).
  std::optional<std::vector<ControlInfo>> controls_;
  const std::vector<ControlInfo>& KeptControls();
  // Writes a control and reads again what the write may have changed.
  Status WriteControl(std::uint32_t id, std::int32_t value);
};

class TSampleGrabber {
 public:
  explicit TSampleGrabber(TFilterGraph& graph);
  ~TSampleGrabber();
  TSampleGrabber(const TSampleGrabber&) = delete;
  TSampleGrabber& operator=(const TSampleGrabber&) = delete;

  // Copies the newest frame into out (reusing its storage), as the camera
  // sent it or turned by `turn` (mirror 1, flip 2); false, with out
  // unchanged, while no frame has arrived since the graph was cleared.
  bool GetBitmap(CameraFrame& out, int turn = 0) const;
  // The newest frame, only when it is not the one taken last: `taken` names
  // the frame a caller took last (0 before its first take) and is updated
  // by a take. A frame delivered after the graph was cleared is new even
  // though its sequence starts again at 1. Taking copies nothing while no
  // new frame has arrived; the grabber keeps the frame for other callers.
  // TakeNewFrame copies it into `into`, reusing its storage; false, with
  // `into` unchanged, when there is no new frame.
  bool TakeNewFrame(CameraFrame& into, std::uint64_t& taken) const;
  // ShareNewFrame hands out the new frame itself, nothing copied, turned as
  // its `turn` says; null when there is no new frame. The capture thread
  // never writes into a frame while anybody still holds it: it takes
  // another buffer until the frame is let go.
  std::shared_ptr<const CameraFrame> ShareNewFrame(std::uint64_t& taken) const;
  // The orientation (mirror 1, flip 2) the pane showing this camera wants:
  // frames read from now on are turned so on the capture thread, where a
  // pane's shared frame then needs no copy. TakeNewFrame and GetBitmap
  // still give frames as the camera sent them (or as GetBitmap is asked).
  void SetTurn(int code) { turn_.store(code >= 0 && code <= 3 ? code : 0); }
  int Turn() const { return turn_.load(); }
  // Frames kept since the graph was cleared (the newest one's sequence).
  std::uint64_t FrameCount() const;
  // Waits up to timeoutMs for a frame newer than `after`; for tests and the
  // command-line tool, never for the UI thread.
  bool WaitForFrame(std::uint64_t after, int timeoutMs) const;
  bool DeviceLost() const { return graph_.DeviceLost(); }

 private:
  friend class TFilterGraph;
  friend class TFilter;
  // Capture thread: swaps the frame in as the newest one and gives back a
  // frame to read the next one into, which nobody else holds.
  void Deliver(std::shared_ptr<CameraFrame>& frame);
  void Clear();
  // A frame nobody else holds, for the capture thread: `previous` (the
  // frame just replaced as the newest one) if it was never handed out, a
  // lent frame that came back, or a new one.
  std::shared_ptr<CameraFrame> FreeFrame(std::shared_ptr<CameraFrame> previous);

  TFilterGraph& graph_;
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::shared_ptr<CameraFrame> newest_;
  // Frames replaced as the newest one while somebody held them; each goes
  // back to the capture thread once its holders have let it go.
  std::vector<std::shared_ptr<CameraFrame>> lent_;
  std::uint64_t count_ = 0;
  std::atomic<int> turn_{0};
  // Frames delivered since the grabber was made; never starts again, so
  // that a frame taken before the graph was cleared is never mistaken for
  // a newer one.
  std::uint64_t stamp_ = 0;
};

// `from` turned by `turn` (mirror 1, flip 2) more into `out` in one copy,
// reusing out's storage; out.turn says how out now stands against the frame
// the camera sent. The capture thread turns frames for a pane this way, and
// the grabber turns them back for its copies.
void TurnFrame(const CameraFrame& from, int turn, CameraFrame& out);

}  // namespace orvanto::platform
