// The display-only tick of two panes at the camera layer: two virtual
// 1280 x 1024 cameras at 30 frames per second, and a tick of both panes
// every 33 ms (the panes' timer period at that rate). Nothing is shown or
// inspected: what is measured is what getting the frame costs. Two halves:
// with the frames as the cameras send them, every period runs
//   before            the tick as it was: the newest frame copied out of the
//                     grabber on every tick, then into a newly allocated
//                     picture
//   before, mirrored  the same, then the picture mirrored in place, as a
//                     mirrored pane did
//   after             the tick now: the newest frame shared with the
//                     grabber, nothing copied, and only when it is new
// for both panes, the three in turn first; then, with the cameras asked to
// mirror their frames as they arrive,
//   after, mirrored   the tick of a mirrored pane now: the same sharing.
//
//   tick_bench [SECONDS]     default 4

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/camera/camera_ids.h"
#include "core/camera/frame_transform.h"
#include "platform/camera/capture_graph.h"
#include "platform/camera/dev_enum.h"

namespace orvanto::bench {
namespace {

using Clock = std::chrono::steady_clock;
using platform::CameraFrame;

struct Slot {
  platform::TFilterGraph graph;
  platform::TFilter filter{graph};
  platform::TSampleGrabber grabber{graph};
};

// The tick as it was: the frame copied out every time, then copied into a
// picture of its own, because the shown picture still holds the last one;
// a mirrored pane then turned its picture.
struct BeforePane {
  explicit BeforePane(int code) : turn(code) {}
  int turn;
  CameraFrame frame;
  std::unique_ptr<uint8_t[]> shown;

  size_t Tick(const platform::TSampleGrabber& grabber) {
    if (!grabber.GetBitmap(frame)) return 0;
    const size_t rowBytes = static_cast<size_t>(frame.width) * 3;
    std::unique_ptr<uint8_t[]> picture(new uint8_t[rowBytes * static_cast<size_t>(frame.height)]);
    for (int y = 0; y < frame.height; ++y)
      std::memcpy(picture.get() + rowBytes * static_cast<size_t>(y),
                  frame.bytes.data() + static_cast<size_t>(y) * frame.stride, rowBytes);
    camera::TransformFrame(picture.get(), frame.width, frame.height, static_cast<int>(rowBytes), 24,
                           turn);
    shown = std::move(picture);
    return 1;
  }
};

// The tick now: the new frame shared with the grabber, which reads no frame
// into it while it is held (turned on arrival for a mirrored pane).
struct AfterPane {
  std::shared_ptr<const CameraFrame> picture;
  std::uint64_t taken = 0;

  size_t Tick(const platform::TSampleGrabber& grabber) {
    std::shared_ptr<const CameraFrame> frame = grabber.ShareNewFrame(taken);
    if (!frame) return 0;
    picture = std::move(frame);
    return 1;
  }
};

// Seconds of each tick of both panes, and of those that took a new frame.
struct Ticks {
  std::vector<double> all, fresh;
};

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int Run(double seconds) {
  const auto devices =
      platform::ListVirtualDevices({camera::kVirtualHdVendor, camera::kVirtualHdVendor});
  if (devices.size() != 2) {
    std::fprintf(stderr, "tick_bench: two virtual cameras expected\n");
    return 1;
  }
  Slot slots[2];
  for (int i = 0; i < 2; ++i) {
    Slot& s = slots[i];
    s.filter.SetBaseFilter(devices[static_cast<size_t>(i)]);
    if (!s.graph.SetActive(true) || !s.graph.RenderStream() ||
        s.filter.SetCaptureFormat({1280, 1024, 24, 333333, 0}).result ==
            camera::SetResult::Refused ||
        !s.graph.Play() || !s.grabber.WaitForFrame(0, 5000)) {
      std::fprintf(stderr, "tick_bench: the virtual camera %d does not deliver\n", i + 1);
      return 1;
    }
  }

  // Runs `count` kinds of tick for `span` seconds, one period after another,
  // each kind's turn to go first coming round in order.
  auto measure = [&](double span, int count, auto&& tick, Ticks* ticks) {
    const auto period = std::chrono::milliseconds(33);
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(span));
    size_t periods = 0;
    auto next = Clock::now();
    while (Clock::now() < end) {
      next += period;
      std::this_thread::sleep_until(next);
      for (int k = 0; k < count; ++k) {
        const int v = (k + static_cast<int>(periods % static_cast<size_t>(count))) % count;
        const auto t0 = Clock::now();
        size_t n = 0;
        for (int i = 0; i < 2; ++i) n += tick(v, i, slots[i].grabber);
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        ticks[v].all.push_back(t);
        if (n != 0) ticks[v].fresh.push_back(t);
      }
      ++periods;
    }
    return periods;
  };

  enum { kBefore, kBeforeMirrored, kAfter, kAfterMirrored, kKinds };
  Ticks ticks[kKinds];
  BeforePane before[2] = {BeforePane(0), BeforePane(0)};
  BeforePane beforeMirrored[2] = {BeforePane(camera::kMirror), BeforePane(camera::kMirror)};
  AfterPane after[2], afterMirrored[2];
  const size_t periods = measure(
      seconds / 2, 3,
      [&](int v, int i, const auto& grabber) {
        return v == 0 ? before[i].Tick(grabber)
                      : (v == 1 ? beforeMirrored[i].Tick(grabber) : after[i].Tick(grabber));
      },
      ticks);
  for (Slot& s : slots) s.grabber.SetTurn(camera::kMirror);
  // The frame being read when asked may still come as it was.
  for (Slot& s : slots) s.grabber.WaitForFrame(s.grabber.FrameCount() + 1, 1000);
  const size_t mirroredPeriods = measure(
      seconds / 2, 1,
      [&](int, int i, const auto& grabber) { return afterMirrored[i].Tick(grabber); },
      ticks + kAfterMirrored);

  std::printf(
      "Display-only tick of two 1280 x 1024 virtual cameras, every 33 ms, %zu + %zu "
      "ticks\n",
      periods, mirroredPeriods);
  const char* names[kKinds] = {"before", "before, mirrored", "after", "after, mirrored"};
  for (int v = 0; v < kKinds; ++v) {
    std::printf("  %-16s mean tick %.3f ms, median %.3f ms (a new frame in %zu of %zu)\n", names[v],
                Mean(ticks[v].all) * 1e3, Median(ticks[v].all) * 1e3, ticks[v].fresh.size(),
                ticks[v].all.size());
  }
  auto ratio = [&](int b, int a) {
    std::printf("  %s / %s: means %.0f, medians %.0f\n", names[b], names[a],
                Mean(ticks[b].all) / Mean(ticks[a].all),
                Median(ticks[b].all) / Median(ticks[a].all));
  };
  ratio(kBefore, kAfter);
  ratio(kBeforeMirrored, kAfterMirrored);
  return 0;
}

}  // namespace
}  // namespace orvanto::bench

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;
  return orvanto::bench::Run(seconds > 0 ? seconds : 4.0);
}
