// Camera encodings to 24-bit BGR: the uncompressed ones against a plain
// per-pixel transcription, Motion-JPEG against the picture it was made from,
// damaged buffers refused.

#include "platform/camera/frame_decoder.h"

#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/camera/uvc_jpeg.h"

namespace orvanto::platform {
namespace {

// Clamps to 0..255 before truncating, so -3.0 becomes 0, 300.0 becomes 255 and 12.7 becomes 12;
// the reference below floors first, so only whole values arrive here.
std::uint8_t Clip(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); }

// BT.601 limited range, written out per pixel.
void ReferenceYuv(int y, int u, int v, std::uint8_t* bgr) {
  // Luma is measured from 16 and chroma from 128: y=16, u=v=128 gives c=d=e=0 and each channel
  // floor(128/256)=0, black; y=235 gives c=219, (298*219+128)/256 = 255.4, floored to 255, white.
  const int c = y - 16, d = u - 128, e = v - 128;
  // Fixed point scaled by 256, with 128 added so the floor rounds to nearest; blue takes only u,
  // red only v, green both.
  bgr[0] = Clip(std::floor((298.0 * c + 516.0 * d + 128.0) / 256.0));
  bgr[1] = Clip(std::floor((298.0 * c - 100.0 * d - 208.0 * e + 128.0) / 256.0));
  bgr[2] = Clip(std::floor((298.0 * c + 409.0 * e + 128.0) / 256.0));
}

// A seeded mt19937 gives the same bytes for the same seed on every run, so a failing pixel can be
// reproduced.
std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(byte(gen));
  return v;
}

// A gray wedge encoded as a USB camera does: 4:2:2, optionally without its
// Huffman tables.
std::vector<std::uint8_t> Jpeg(int width, int height, bool withoutTables) {
  // One row serves every scanline: x*255/(width-1) runs from 0 at the left to 255 at the last
  // column, so width must be at least 2.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  for (int x = 0; x < width; ++x)
    row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = static_cast<std::uint8_t>(x * 255 / (width - 1));
  // The row callback ignores its index, so every line of the picture is the same wedge; quality 95
  // keeps the loss small.
  return test::EncodeUvcJpeg(
      width, height, 95, JCS_RGB, [&](int) { return row.data(); }, !withoutTables);
}

TEST(FrameDecoder, UncompressedEncodingsMatchThePlainTranscription) {
  struct Case {
    std::uint32_t fourcc;
    int pixelBytes;
  } cases[] = {{V4L2_PIX_FMT_YUYV, 2},
               {V4L2_PIX_FMT_UYVY, 2},
               {V4L2_PIX_FMT_BGR24, 3},
               {V4L2_PIX_FMT_RGB24, 3},
               {V4L2_PIX_FMT_GREY, 1}};
  // With 37 pixels the last YUV pixel (x=36) reads its pair at bytes 72..75, and its chroma bytes
  // 74 and 75 lie in the row padding.
  const int width = 37, height = 5;  // odd width: the last YUV pixel has no pair
  FrameDecoder decoder;
  for (const Case& c : cases) {
    // Eight padding bytes per row make a decoder that steps by width*pixelBytes instead of
    // bytesPerLine fail; for YUYV that is 74 against 82.
    const int bytesPerLine = width * c.pixelBytes + 8;  // rows padded by the driver
    // Four spare bytes after the last row, and the fourcc as seed, so each encoding gets different
    // data.
    auto data = RandomBytes(static_cast<std::size_t>(bytesPerLine) * height + 4, c.fourcc);
    CameraFrame frame;
    ASSERT_TRUE(
        decoder.Decode(c.fourcc, data.data(), data.size(), width, height, bytesPerLine, frame));
    ASSERT_EQ(frame.width, width);
    // The output is always packed BGR: the stride is 37*3 = 111 whatever the input padding.
    ASSERT_EQ(frame.stride, width * 3);
    ASSERT_EQ(frame.bytes.size(), static_cast<std::size_t>(width * height * 3));
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = data.data() + static_cast<std::size_t>(y) * bytesPerLine;
      for (int x = 0; x < width; ++x) {
        std::uint8_t want[3];
        const std::uint8_t* p = row + x * c.pixelBytes;
        switch (c.fourcc) {
          case V4L2_PIX_FMT_YUYV:
          case V4L2_PIX_FMT_UYVY: {
            // YUYV lays a pair out as Y0 U Y1 V, UYVY as U Y0 V Y1; x%2 picks which luma, and both
            // pixels share the chroma.
            const std::uint8_t* pair = row + (x / 2) * 4;
            bool uyvy = c.fourcc == V4L2_PIX_FMT_UYVY;
            int luma = uyvy ? pair[1 + 2 * (x % 2)] : pair[2 * (x % 2)];
            ReferenceYuv(luma, pair[uyvy ? 0 : 1], pair[uyvy ? 2 : 3], want);
            break;
          }
          case V4L2_PIX_FMT_BGR24:
            want[0] = p[0], want[1] = p[1], want[2] = p[2];
            break;
          case V4L2_PIX_FMT_RGB24:
            // RGB24 is BGR24 with the first and third bytes swapped.
            want[0] = p[2], want[1] = p[1], want[2] = p[0];
            break;
          default:
            // GREY: the one byte is copied to all three channels.
            want[0] = want[1] = want[2] = p[0];
        }
        const std::uint8_t* got = &frame.bytes[static_cast<std::size_t>(y * width + x) * 3];
        ASSERT_EQ(std::vector<int>(got, got + 3), std::vector<int>(want, want + 3))
            << camera::FourccText(c.fourcc) << " at " << x << "," << y;
      }
    }
    // One byte short of the last row.
    EXPECT_FALSE(decoder.Decode(c.fourcc, data.data(),
                                static_cast<std::size_t>(bytesPerLine) * (height - 1) +
                                    static_cast<std::size_t>(width * c.pixelBytes) - 1,
                                width, height, bytesPerLine, frame));
  }
  CameraFrame frame;
  std::uint8_t nv12[64] = {};
  // NV12 is refused both by the static check and by Decode itself.
  EXPECT_FALSE(FrameDecoder::Decodes(V4L2_PIX_FMT_NV12));
  EXPECT_FALSE(decoder.Decode(V4L2_PIX_FMT_NV12, nv12, sizeof nv12, 4, 4, 4, frame));
}

TEST(FrameDecoder, MotionJpegWithOrWithoutTablesAndDamagedFrames) {
  FrameDecoder decoder;
  const int width = 64, height = 16;
  // The frame must decode whether or not its DHT segments are present.
  for (bool withoutTables : {false, true}) {
    auto jpeg = Jpeg(width, height, withoutTables);
    CameraFrame frame;
    ASSERT_TRUE(
        decoder.Decode(V4L2_PIX_FMT_MJPEG, jpeg.data(), jpeg.size(), width, height, 0, frame));
    ASSERT_EQ(frame.bytes.size(), static_cast<std::size_t>(width * height * 3));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // At x=32: 32*255/63 = 129; a tolerance of 6 covers the JPEG loss at quality 95.
        const int want = x * 255 / (width - 1);
        for (int ch = 0; ch < 3; ++ch)
          ASSERT_NEAR(frame.bytes[static_cast<std::size_t>((y * width + x) * 3 + ch)], want, 6)
              << x << "," << y;
      }
    }
  }
  auto jpeg = Jpeg(width, height, true);
  CameraFrame frame;
  // Another size than the stream's, cut short, or not a JPEG at all: refused,
  // and the decoder still works afterwards.
  EXPECT_FALSE(decoder.Decode(V4L2_PIX_FMT_MJPEG, jpeg.data(), jpeg.size(), 32, 16, 0, frame));
  EXPECT_FALSE(
      decoder.Decode(V4L2_PIX_FMT_MJPEG, jpeg.data(), jpeg.size() / 2, width, height, 0, frame));
  auto noise = RandomBytes(500, 7);
  EXPECT_FALSE(
      decoder.Decode(V4L2_PIX_FMT_MJPEG, noise.data(), noise.size(), width, height, 0, frame));
  // A zero length with a valid pointer is refused too.
  EXPECT_FALSE(decoder.Decode(V4L2_PIX_FMT_MJPEG, jpeg.data(), 0, width, height, 0, frame));
  // After the refusals above, the same decoder still decodes the good frame.
  EXPECT_TRUE(
      decoder.Decode(V4L2_PIX_FMT_MJPEG, jpeg.data(), jpeg.size(), width, height, 0, frame));
}

}  // namespace
}  // namespace orvanto::platform
