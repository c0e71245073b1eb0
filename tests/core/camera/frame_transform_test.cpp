#include "core/camera/frame_transform.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/inspect/image_steps.h"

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

// In place, and copied in one pass from a picture whose rows are padded
// differently; widths 1 to 3 take the row ends of the copy's four-byte moves.
TEST(TransformFrame, EveryCodeMovesEveryPixelWhereItBelongs) {
  const inspect::SimdLevel saved = inspect::LimitSimdLevel(inspect::SimdLevel::kAvx512);
  for (auto [w, h] : {std::pair{5, 3}, std::pair{640, 480}, std::pair{1, 1}, std::pair{4, 7},
                      std::pair{2, 2}, std::pair{3, 1}, std::pair{37, 3}, std::pair{100, 2}}) {
    const Picture original(w, h);
    // Every instruction set level the processor has: 16-pixel blocks and the
    // plain path must agree.
    for (int level = 0; level <= static_cast<int>(inspect::SupportedSimdLevel()); ++level)
      for (int code = 0; code <= 4; ++code) {
        inspect::LimitSimdLevel(static_cast<inspect::SimdLevel>(level));
        Picture inPlace = original;
        TransformFrame(inPlace.bytes.data(), w, h, inPlace.stride, 24, code);
        Picture copied(w, h);
        copied.stride += 5;
        copied.bytes.assign(static_cast<size_t>(copied.stride) * h, 0xEE);
        CopyFrame(original.bytes.data(), original.stride, copied.bytes.data(), copied.stride, w, h,
                  code);
        for (const Picture* p : {&inPlace, &copied}) {
          const char* how = p == &inPlace ? "in place" : "copied";
          for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
              int sx = x, sy = y;
              if (code == 1 || code == 3) sx = w - 1 - x;
              if (code == 2 || code == 3) sy = h - 1 - y;
              ASSERT_EQ(p->Get(x, y), original.Get(sx, sy))
                  << how << " " << w << "x" << h << " code " << code << " level " << level << " at "
                  << x << "," << y;
            }
            // Row padding is never touched.
            for (int i = 3 * w; i < p->stride; ++i)
              ASSERT_EQ(p->bytes[y * p->stride + i], 0xEE) << how << " code " << code;
          }
        }
      }
  }
  inspect::LimitSimdLevel(saved);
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
