#include "core/camera/frame_transform.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/inspect/row_kernels.h"

#ifdef ORVANTO_X86_KERNELS
#include <immintrin.h>
#endif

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

#ifdef ORVANTO_X86_KERNELS
// Sixteen pixels (48 bytes) reversed: output byte i is source byte
// 45 - 3 (i / 3) + i % 3. Each 16-byte output is gathered from the source
// vectors its bytes come from, one shuffle each (-128: from another vector).
struct MirrorMasks {
  std::array<std::array<std::array<std::int8_t, 16>, 3>, 3> m{};  // [output][source]
  MirrorMasks() {
    for (int i = 0; i < 48; ++i) {
      const int from = 45 - 3 * (i / 3) + i % 3;
      for (int v = 0; v < 3; ++v)
        m[static_cast<size_t>(i / 16)][static_cast<size_t>(v)][static_cast<size_t>(i % 16)] =
            from / 16 == v ? static_cast<std::int8_t>(from % 16) : std::int8_t{-128};
    }
  }
};

// Output pixels from 0 on, 16 at a time; returns how many were done.
__attribute__((target("ssse3"))) int MirrorCopyRowSsse3(const std::uint8_t* from, std::uint8_t* to,
                                                        int width) {
  static const MirrorMasks kMasks;
  __m128i mask[3][3];
  for (int o = 0; o < 3; ++o)
    for (int v = 0; v < 3; ++v)
      mask[o][v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
          kMasks.m[static_cast<size_t>(o)][static_cast<size_t>(v)].data()));
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    const auto* src =
        reinterpret_cast<const __m128i*>(from + 3 * static_cast<ptrdiff_t>(width - 16 - x));
    const __m128i v[3] = {_mm_loadu_si128(src), _mm_loadu_si128(src + 1), _mm_loadu_si128(src + 2)};
    auto* dst = reinterpret_cast<__m128i*>(to + 3 * static_cast<ptrdiff_t>(x));
    for (int o = 0; o < 3; ++o) {
      const __m128i out = _mm_or_si128(
          _mm_or_si128(_mm_shuffle_epi8(v[0], mask[o][0]), _mm_shuffle_epi8(v[1], mask[o][1])),
          _mm_shuffle_epi8(v[2], mask[o][2]));
      _mm_storeu_si128(dst + o, out);
    }
  }
  return x;
}
#endif

// Row `from` reversed pixel by pixel into `to`. Pixels are moved as four
// bytes where the fourth stays inside both rows: each write's extra byte is
// the first byte of the next pixel, which the next write puts right.
void MirrorCopyRow(const std::uint8_t* from, std::uint8_t* to, int width) {
  int done = 0;
#ifdef ORVANTO_X86_KERNELS
  if (inspect::detail::ActiveSimdLevel() >= inspect::SimdLevel::kSsse3)
    done = MirrorCopyRowSsse3(from, to, width);
#endif
  // The rest of the output row: source pixels width - 1 - done down to 0.
  to += 3 * static_cast<ptrdiff_t>(done);
  width -= done;
  int x = 0;
  const std::uint8_t* src = from + static_cast<std::ptrdiff_t>(width - 1) * 3;
  if (width > 1) {  // the last source pixel has no fourth byte inside the row
    std::memcpy(to, src, 3);
    src -= 3;
    x = 1;
  }
  for (; x + 1 < width; ++x, src -= 3) {
    std::uint32_t v;
    std::memcpy(&v, src, 4);
    std::memcpy(to + static_cast<std::ptrdiff_t>(x) * 3, &v, 4);
  }
  if (x < width) std::memcpy(to + static_cast<std::ptrdiff_t>(x) * 3, src, 3);
}

}  // namespace

void CopyFrame(const std::uint8_t* from, int fromStride, std::uint8_t* to, int toStride, int width,
               int height, int code) {
  if (from == nullptr || to == nullptr || width <= 0 || height <= 0) return;
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  const bool mirror = code >= 1 && code <= 3 && (code & kMirror) != 0;
  const bool flip = code >= 1 && code <= 3 && (code & kFlip) != 0;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src =
        from + static_cast<std::ptrdiff_t>(flip ? height - 1 - y : y) * fromStride;
    std::uint8_t* dst = to + static_cast<std::ptrdiff_t>(y) * toStride;
    if (mirror)
      MirrorCopyRow(src, dst, width);
    else
      std::memcpy(dst, src, rowBytes);
  }
}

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
