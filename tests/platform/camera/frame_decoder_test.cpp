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

// After <cstdio>: it needs FILE.
#include <jpeglib.h>

namespace orvanto::platform {
namespace {

std::uint8_t Clip(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); }

// BT.601 limited range, written out per pixel.
void ReferenceYuv(int y, int u, int v, std::uint8_t* bgr) {
  const int c = y - 16, d = u - 128, e = v - 128;
  bgr[0] = Clip(std::floor((298.0 * c + 516.0 * d + 128.0) / 256.0));
  bgr[1] = Clip(std::floor((298.0 * c - 100.0 * d - 208.0 * e + 128.0) / 256.0));
  bgr[2] = Clip(std::floor((298.0 * c + 409.0 * e + 128.0) / 256.0));
}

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
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  c.comp_info[0].h_samp_factor = 2;
  c.comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < width; ++x) {
      auto v = static_cast<std::uint8_t>(x * 255 / (width - 1));
      row[3 * x] = v;
      row[3 * x + 1] = v;
      row[3 * x + 2] = v;
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<std::uint8_t> bytes(out, out + size);
  std::free(out);
  if (!withoutTables) return bytes;
  std::vector<std::uint8_t> stripped(bytes.begin(), bytes.begin() + 2);
  for (std::size_t i = 2; i + 4 <= bytes.size();) {
    std::size_t len = static_cast<std::size_t>(bytes[i + 2] << 8 | bytes[i + 3]);
    if (bytes[i + 1] == 0xda) {
      stripped.insert(stripped.end(), bytes.begin() + static_cast<long>(i), bytes.end());
      break;
    }
    if (bytes[i + 1] != 0xc4)
      stripped.insert(stripped.end(), bytes.begin() + static_cast<long>(i),
                      bytes.begin() + static_cast<long>(i + 2 + len));
    i += 2 + len;
  }
  return stripped;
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
  const int width = 37, height = 5;  // odd width: the last YUV pixel has no pair
  FrameDecoder decoder;
  for (const Case& c : cases) {
    const int bytesPerLine = width * c.pixelBytes + 8;  // rows padded by the driver
    auto data = RandomBytes(static_cast<std::size_t>(bytesPerLine) * height + 4, c.fourcc);
    CameraFrame frame;
    ASSERT_TRUE(
        decoder.Decode(c.fourcc, data.data(), data.size(), width, height, bytesPerLine, frame));
    ASSERT_EQ(frame.width, width);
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
            want[0] = p[2], want[1] = p[1], want[2] = p[0];
            break;
          default:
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
  EXPECT_FALSE(FrameDecoder::Decodes(V4L2_PIX_FMT_NV12));
  EXPECT_FALSE(decoder.Decode(V4L2_PIX_FMT_NV12, nv12, sizeof nv12, 4, 4, 4, frame));
}

TEST(FrameDecoder, MotionJpegWithOrWithoutTablesAndDamagedFrames) {
  FrameDecoder decoder;
  const int width = 64, height = 16;
  for (bool withoutTables : {false, true}) {
    auto jpeg = Jpeg(width, height, withoutTables);
    CameraFrame frame;
    ASSERT_TRUE(
        decoder.Decode(V4L2_PIX_FMT_MJPEG, jpeg.data(), jpeg.size(), width, height, 0, frame));
    ASSERT_EQ(frame.bytes.size(), static_cast<std::size_t>(width * height * 3));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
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
  EXPECT_FALSE(decoder.Decode(V4L2_PIX_FMT_MJPEG, jpeg.data(), 0, width, height, 0, frame));
  EXPECT_TRUE(
      decoder.Decode(V4L2_PIX_FMT_MJPEG, jpeg.data(), jpeg.size(), width, height, 0, frame));
}

}  // namespace
}  // namespace orvanto::platform
