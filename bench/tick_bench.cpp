// The display-only tick of two panes at the camera layer: two virtual
// 1280 x 1024 cameras at 30 frames per second, and a tick of both panes
// every 33 ms (the panes' timer period at that rate). Every period runs
//   before  the tick as it was: the newest frame copied out of the grabber
//           on every tick, then into a newly allocated picture
//   after   the newest frame taken into the pane's own picture, reused from
//           tick to tick, and only when it is new
// for both panes, the two in turn first. Nothing is shown or inspected:
// what is measured is what getting the frame costs.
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
// picture of its own, because the shown picture still holds the last one.
struct BeforePane {
  CameraFrame frame;
  std::unique_ptr<uint8_t[]> shown;

  size_t Tick(const platform::TSampleGrabber& grabber) {
    if (!grabber.GetBitmap(frame)) return 0;
    const size_t rowBytes = static_cast<size_t>(frame.width) * 3;
    std::unique_ptr<uint8_t[]> picture(new uint8_t[rowBytes * static_cast<size_t>(frame.height)]);
    for (int y = 0; y < frame.height; ++y)
      std::memcpy(picture.get() + rowBytes * static_cast<size_t>(y),
                  frame.bytes.data() + static_cast<size_t>(y) * frame.stride, rowBytes);
    shown = std::move(picture);
    return 1;
  }
};

// The tick now: one copy into the pane's picture when a new frame is there.
struct AfterPane {
  CameraFrame picture;
  std::uint64_t taken = 0;

  size_t Tick(const platform::TSampleGrabber& grabber) {
    return grabber.TakeNewFrame(picture, taken) ? 1 : 0;
  }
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

  BeforePane before[2];
  AfterPane after[2];
  std::vector<double> beforeTicks, afterTicks, afterNewTicks;
  size_t afterNew = 0, periods = 0;
  const auto period = std::chrono::milliseconds(33);
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(seconds));
  auto next = Clock::now();
  while (Clock::now() < end) {
    next += period;
    std::this_thread::sleep_until(next);
    for (int k = 0; k < 2; ++k) {
      const bool afterTurn = (k + static_cast<int>(periods % 2)) % 2 == 1;
      const auto t0 = Clock::now();
      size_t fresh = 0;
      for (int i = 0; i < 2; ++i)
        fresh += afterTurn ? after[i].Tick(slots[i].grabber) : before[i].Tick(slots[i].grabber);
      const double t = std::chrono::duration<double>(Clock::now() - t0).count();
      if (afterTurn) {
        afterTicks.push_back(t);
        afterNew += fresh;
        if (fresh != 0) afterNewTicks.push_back(t);
      } else {
        beforeTicks.push_back(t);
      }
    }
    ++periods;
  }

  std::printf("Display-only tick of two 1280 x 1024 virtual cameras, every 33 ms, %zu ticks\n",
              periods);
  std::printf("  (pane pictures taken new in %zu of %zu pane ticks)\n", afterNew, 2 * periods);
  std::printf("  before, mean tick            %.3f ms\n", Mean(beforeTicks) * 1e3);
  std::printf("  before, median tick          %.3f ms\n", Median(beforeTicks) * 1e3);
  std::printf("  after, mean tick             %.3f ms\n", Mean(afterTicks) * 1e3);
  std::printf("  after, median tick           %.3f ms\n", Median(afterTicks) * 1e3);
  std::printf("  after, median tick with a new frame  %.3f ms\n", Median(afterNewTicks) * 1e3);
  std::printf("  before / after, means        %.2f\n", Mean(beforeTicks) / Mean(afterTicks));
  std::printf("  before / after, medians      %.2f\n", Median(beforeTicks) / Median(afterTicks));
  return 0;
}

}  // namespace
}  // namespace orvanto::bench

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;
  return orvanto::bench::Run(seconds > 0 ? seconds : 4.0);
}
