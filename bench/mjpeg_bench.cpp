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

// After <cstdio>: it needs FILE.
#include <jpeglib.h>

namespace orvanto::bench {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

// The parts scene as a camera encodes it.
std::vector<std::uint8_t> SceneJpeg() {
  Image scene = PartsScene(kWidth, kHeight, 30, 40, 90, 400, 1);
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = kWidth;
  c.image_height = kHeight;
  c.input_components = 3;
  c.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  c.comp_info[0].h_samp_factor = 2;
  c.comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(scene.Row(static_cast<int>(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<std::uint8_t> jpeg(out, out + size);
  std::free(out);
  // Without its DHT segments, as UVC cameras send it.
  std::vector<std::uint8_t> stripped(jpeg.begin(), jpeg.begin() + 2);
  for (std::size_t i = 2; i + 4 <= jpeg.size();) {
    std::size_t len = static_cast<std::size_t>(jpeg[i + 2] << 8 | jpeg[i + 3]);
    if (jpeg[i + 1] == 0xda) {
      stripped.insert(stripped.end(), jpeg.begin() + static_cast<long>(i), jpeg.end());
      break;
    }
    if (jpeg[i + 1] != 0xc4)
      stripped.insert(stripped.end(), jpeg.begin() + static_cast<long>(i),
                      jpeg.begin() + static_cast<long>(i + 2 + len));
    i += 2 + len;
  }
  return stripped;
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
