// Decoding one camera frame of 1280 x 1024 to 24-bit BGR on one core, as the
// capture thread does it: Motion-JPEG as USB cameras send it (4:2:2, no
// Huffman tables) with libjpeg-turbo, and YUYV for comparison. At 30 frames
// a second a frame may take at most 33.3 ms; "fps" is what one core manages.

#include <benchmark/benchmark.h>
#include <linux/videodev2.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_scenes.h"
#include "platform/camera/frame_decoder.h"
#include "platform/camera/uvc_jpeg.h"

namespace orvanto::bench {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

// The parts scene as a camera encodes it.
std::vector<std::uint8_t> SceneJpeg() {
  const Image scene = PartsScene(kWidth, kHeight, 30, 40, 90, 400, 1);
  return test::EncodeUvcJpeg(kWidth, kHeight, 85, JCS_EXT_BGR, [&](int y) { return scene.Row(y); });
}

void Decode(benchmark::State& state, std::uint32_t fourcc, const std::vector<std::uint8_t>& data,
            int bytesPerLine) {
  platform::FrameDecoder decoder;
  platform::CameraFrame frame;
  for (auto _ : state) {
    if (!decoder.Decode(fourcc, data.data(), data.size(), kWidth, kHeight, bytesPerLine, frame)) {
      state.SkipWithError("the frame did not decode");
      return;
    }
    benchmark::DoNotOptimize(frame.bytes.data());
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bytes_in"] = static_cast<double>(data.size());
}

void BM_MjpegFrame1280x1024(benchmark::State& state) {
  static const std::vector<std::uint8_t> jpeg = SceneJpeg();
  Decode(state, V4L2_PIX_FMT_MJPEG, jpeg, 0);
}
BENCHMARK(BM_MjpegFrame1280x1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_YuyvFrame1280x1024(benchmark::State& state) {
  static const std::vector<std::uint8_t> yuyv = [] {
    std::vector<std::uint8_t> v(static_cast<std::size_t>(kWidth) * kHeight * 2);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>(i * 31 % 251);
    return v;
  }();
  Decode(state, V4L2_PIX_FMT_YUYV, yuyv, kWidth * 2);
}
BENCHMARK(BM_YuyvFrame1280x1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orvanto::bench

BENCHMARK_MAIN();
