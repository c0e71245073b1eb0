#pragma once
// What the image step files share: the instruction set level in force and
// the expansion of object bits into binary bytes. The x86 kernels are built
// with GCC or Clang for x86-64 only; everywhere else the plain C++ path runs.

#include <array>
#include <cstdint>
#include <cstring>

#include "core/inspect/image_steps.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define ORVANTO_X86_KERNELS 1
#endif

namespace orvanto::inspect::detail {

// The level the steps use now: the processor's, within the limit set.
SimdLevel ActiveSimdLevel();

// The eight binary bytes (0 object, 255 background) of eight object bits,
// the lowest bit first.
inline const std::array<uint64_t, 256>& BinaryBytes() {
  static const auto kBytes = [] {
    std::array<uint64_t, 256> table{};
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i)
        if (!((b >> i) & 1)) table[b] |= uint64_t{0xFF} << (8 * i);
    return table;
  }();
  return kBytes;
}

// The binary bytes of `count` pixels whose bits start at bit `first` of
// `bits`.
inline void ExpandBits(const uint64_t* bits, int first, int count, uint8_t* out) {
  const auto& bytes = BinaryBytes();
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const int c = first + x, k = c / 64, s = c % 64;
    uint64_t word = bits[k] >> s;
    if (s > 56) word |= bits[k + 1] << (64 - s);
    std::memcpy(out + x, &bytes[word & 0xFF], 8);
  }
  for (; x < count; ++x) {
    const int c = first + x;
    out[x] = ((bits[c / 64] >> (c % 64)) & 1) ? 0 : 255;
  }
}

// Paints the binary values of `count` pixels whose bits start at bit
// `first` of `bits` into a picture row of 1 (the value) or 3 (blue = green
// = red = the value) bytes per pixel.
inline void PaintBits(const uint64_t* bits, int first, int count, int bytesPerPixel, uint8_t* out) {
  if (count <= 0) return;
  if (bytesPerPixel == 1) {
    ExpandBits(bits, first, count, out);
    return;
  }
  // The 24 bytes of eight pixels at a time.
  static const auto kTriples = [] {
    std::array<std::array<uint8_t, 24>, 256> table{};
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 24; ++i) table[b][i] = ((b >> (i / 3)) & 1) ? 0 : 255;
    return table;
  }();
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const int c = first + x, k = c / 64, s = c % 64;
    uint64_t word = bits[k] >> s;
    if (s > 56) word |= bits[k + 1] << (64 - s);
    std::memcpy(out + 3 * x, kTriples[word & 0xFF].data(), 24);
  }
  for (; x < count; ++x) {
    const int c = first + x;
    std::memset(out + 3 * x, ((bits[c / 64] >> (c % 64)) & 1) ? 0 : 255, 3);
  }
}

}  // namespace orvanto::inspect::detail
