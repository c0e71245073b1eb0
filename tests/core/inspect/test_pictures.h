#pragma once
// Small synthetic pictures for the inspection tests.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/base/image.h"
#include "core/inspect/image_steps.h"
#include "core/shapes/shape_record.h"

namespace orvanto::inspect::test {

// A 24-bit picture whose pixel (x, y) has the gray value value(x, y) in all
// three channels.
inline Image GrayPicture(int width, int height, const std::function<int(int, int)>& value) {
  Image image(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto v = static_cast<uint8_t>(value(x, y));
      uint8_t* p = image.Row(y) + 3 * x;
      p[0] = p[1] = p[2] = v;
    }
  return image;
}

// A 24-bit picture with independent random channels.
inline Image NoisePicture(int width, int height, uint32_t seed) {
  std::mt19937 rng(seed);
  Image image(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 3 * width; ++x) image.Row(y)[x] = static_cast<uint8_t>(rng());
  return image;
}

// Dark discs (value `dark`) of the given radius at the centres, on `light`.
struct Disc {
  int x, y, r;
};
inline Image DiscPicture(int width, int height, const std::vector<Disc>& discs, int dark = 40,
                         int light = 220) {
  return GrayPicture(width, height, [&](int x, int y) {
    for (const Disc& d : discs)
      if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) <= d.r * d.r) return dark;
    return light;
  });
}

// An inspection frame drawn at the rectangle with its mask and parameters.
inline shapes::TShapeRecord FrameRecord(Rect b, const char* mask, std::string params,
                                        std::string repeat = "") {
  shapes::TShapeRecord r;
  r.Kind = shapes::skFrame;
  r.Params = std::move(params);
  r.RepeatText = std::move(repeat);
  r.Shape.Left = b.left;
  r.Shape.Top = b.top;
  r.Shape.Width = b.width;
  r.Shape.Height = b.height;
  r.Shape.Hint = mask;
  return r;
}

}  // namespace orvanto::inspect::test
