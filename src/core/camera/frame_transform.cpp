#include "core/camera/frame_transform.h"

#include <algorithm>

namespace orvanto::camera {

namespace {

void SwapPixel(std::uint8_t* a, std::uint8_t* b) {
  std::swap(a[0], b[0]);
  std::swap(a[1], b[1]);
  std::swap(a[2], b[2]);
}

void MirrorRow(std::uint8_t* row, int width) {
  for (int l = 0, r = width - 1; l < r; ++l, --r) SwapPixel(row + 3 * l, row + 3 * r);
}

}  // namespace

void TransformFrame(std::uint8_t* data, int width, int height, int stride, int bitsPerPixel,
                    int code) {
  if (data == nullptr || width <= 0 || height <= 0 || bitsPerPixel != 24) return;
  if (code < 1 || code > 3) return;
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  auto row = [&](int r) { return data + static_cast<std::ptrdiff_t>(r) * stride; };
  if (code == kMirror) {
    for (int r = 0; r < height; ++r) MirrorRow(row(r), width);
    return;
  }
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = row(top);
    std::uint8_t* b = row(bottom);
    if (code == kFlip) {
      std::swap_ranges(a, a + rowBytes, b);
    } else {
      for (int x = 0; x < width; ++x) SwapPixel(a + 3 * x, b + 3 * (width - 1 - x));
    }
  }
  if (code == (kMirror | kFlip) && height % 2 == 1) MirrorRow(row(height / 2), width);
}

}  // namespace orvanto::camera
