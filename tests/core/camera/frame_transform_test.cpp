#include "core/camera/frame_transform.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace orvanto::camera {
namespace {

// A picture of 3 bytes per pixel with padded rows, each pixel holding its
// own coordinates.
struct Picture {
  int w, h, stride;
  std::vector<std::uint8_t> bytes;
  Picture(int width, int height)
      : w(width), h(height), stride(width * 3 + 2), bytes(stride * height, 0xEE) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        Set(x, y, {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)});
  }
  std::array<std::uint8_t, 3> Get(int x, int y) const {
    const std::uint8_t* p = &bytes[y * stride + 3 * x];
    return {p[0], p[1], p[2]};
  }
  void Set(int x, int y, std::array<std::uint8_t, 3> v) {
    std::uint8_t* p = &bytes[y * stride + 3 * x];
    p[0] = v[0], p[1] = v[1], p[2] = v[2];
  }
};

TEST(TransformFrame, EveryCodeMovesEveryPixelWhereItBelongs) {
  for (auto [w, h] : {std::pair{5, 3}, std::pair{640, 480}, std::pair{1, 1}, std::pair{4, 7}}) {
    const Picture original(w, h);
    for (int code = 0; code <= 4; ++code) {
      Picture p = original;
      TransformFrame(p.bytes.data(), w, h, p.stride, 24, code);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          int sx = x, sy = y;
          if (code == 1 || code == 3) sx = w - 1 - x;
          if (code == 2 || code == 3) sy = h - 1 - y;
          ASSERT_EQ(p.Get(x, y), original.Get(sx, sy)) << w << "x" << h << " code " << code;
        }
        // Row padding is never touched.
        EXPECT_EQ(p.bytes[y * p.stride + 3 * w], 0xEE);
      }
    }
  }
}

TEST(TransformFrame, OtherDepthsAreLeftAsTheyAre) {
  Picture p(4, 4);
  const auto before = p.bytes;
  TransformFrame(p.bytes.data(), 4, 4, p.stride, 8, 3);
  TransformFrame(nullptr, 4, 4, p.stride, 24, 3);
  EXPECT_EQ(p.bytes, before);
}

}  // namespace
}  // namespace orvanto::camera
