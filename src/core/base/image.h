#pragma once
// Pictures in memory: a non-owning view of strided pixel rows, and a small
// owning picture. Rows run top to bottom; 24-bit pixels are blue, green, red.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvanto {

// A picture's pixels as someone else holds them. bitsPerPixel 0 stands for a
// picture without a pixel format of its own (nothing can be read from it).
struct ImageView {
  uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;  // bytes from one row to the next
  int bitsPerPixel = 0;

  uint8_t* Row(int y) const { return data + y * stride; }
  bool empty() const { return data == nullptr || width <= 0 || height <= 0; }
};

// An owning picture; rows are padded to four bytes as in a bitmap file.
// Pictures of up to 8 bits per pixel carry a palette of 0x00RRGGBB entries.
class Image {
 public:
  Image() = default;
  // A picture of the given size and depth, every byte 0.
  Image(int width, int height, int bitsPerPixel)
      : width_(width),
        height_(height),
        bitsPerPixel_(bitsPerPixel),
        stride_(RowBytes(width, bitsPerPixel)),
        pixels_(static_cast<size_t>(stride_) * static_cast<size_t>(height > 0 ? height : 0)) {}

  // Bytes of one row of `width` pixels, padded to a multiple of four.
  static std::ptrdiff_t RowBytes(int width, int bitsPerPixel) {
    if (width <= 0 || bitsPerPixel <= 0) return 0;
    return ((static_cast<std::ptrdiff_t>(width) * bitsPerPixel + 31) / 32) * 4;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  int bitsPerPixel() const { return bitsPerPixel_; }
  std::ptrdiff_t stride() const { return stride_; }
  bool empty() const { return pixels_.empty(); }
  uint8_t* Row(int y) { return pixels_.data() + y * stride_; }
  const uint8_t* Row(int y) const { return pixels_.data() + y * stride_; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint32_t>& palette() { return palette_; }
  const std::vector<uint32_t>& palette() const { return palette_; }

  ImageView view() { return {pixels_.data(), width_, height_, stride_, bitsPerPixel_}; }

 private:
  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 0;
  std::ptrdiff_t stride_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<uint32_t> palette_;
};

}  // namespace orvanto
