// Gray values with their histogram, and the black-and-white bits. The gray
// values are made with vector instructions where the processor has them, in
// one pass over the frame's rows, and counted in a second pass over the gray
// values: making them streams the picture from memory at full speed, while
// counting is bound by its increments, and interleaved row by row the two
// slow each other down (a cold 1280 x 1024 frame took 0.8 ms that way, 0.55
// ms in two passes). A large frame counts pairs of neighbouring values in a
// table of 65536 entries, which takes half as many increments as counting
// single values; the pairs are folded into the 256 values at the end.

#include <algorithm>
#include <cstring>

#include "core/inspect/image_steps.h"
#include "core/inspect/row_kernels.h"

#ifdef ORVANTO_X86_KERNELS
#include <immintrin.h>
#endif

namespace orvanto::inspect {

namespace {

using detail::ActiveSimdLevel;

// Frames of at least this many pixels count pairs.
constexpr size_t kPairCountingPixels = size_t{1} << 18;

// Gray values of 24-bit pixels: (blue + green + red) / 3, computed as
// sum * 43691 >> 17, which is exact for every sum up to 765.
inline uint8_t GrayOf(const uint8_t* px) {
  const uint32_t sum = uint32_t{px[0]} + px[1] + px[2];
  return static_cast<uint8_t>((sum * 43691u) >> 17);
}

#ifdef ORVANTO_X86_KERNELS
// Shuffle masks taking channel c of 16 pixels out of the j-th of their three
// 16-byte blocks.
struct ChannelMasks {
  alignas(16) int8_t m[3][3][16];
  constexpr ChannelMasks() : m{} {
    for (int c = 0; c < 3; ++c)
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 16; ++i) {
          const int k = 3 * i + c;
          m[c][j][i] = static_cast<int8_t>(k / 16 == j ? k % 16 : -128);
        }
  }
};
constexpr ChannelMasks kChannelMasks;

// Gray values of a row, 16 pixels at a time; returns how many were done.
__attribute__((target("ssse3"))) int GrayRowSsse3(const uint8_t* in, uint8_t* out, int width) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i third = _mm_set1_epi16(static_cast<short>(43691));
  __m128i masks[3][3];
  for (int c = 0; c < 3; ++c)
    for (int j = 0; j < 3; ++j)
      masks[c][j] = _mm_load_si128(reinterpret_cast<const __m128i*>(kChannelMasks.m[c][j]));
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m128i* p = reinterpret_cast<const __m128i*>(in + 3 * x);
    const __m128i v[3] = {_mm_loadu_si128(p), _mm_loadu_si128(p + 1), _mm_loadu_si128(p + 2)};
    __m128i lo = zero, hi = zero;
    for (int c = 0; c < 3; ++c) {
      const __m128i ch = _mm_or_si128(
          _mm_or_si128(_mm_shuffle_epi8(v[0], masks[c][0]), _mm_shuffle_epi8(v[1], masks[c][1])),
          _mm_shuffle_epi8(v[2], masks[c][2]));
      lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(ch, zero));
      hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(ch, zero));
    }
    lo = _mm_srli_epi16(_mm_mulhi_epu16(lo, third), 1);
    hi = _mm_srli_epi16(_mm_mulhi_epu16(hi, third), 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
  }
  return x;
}

// The same, 32 pixels at a time: each 128-bit half of the registers holds
// 16 pixels, the first half pixels 0 to 15 and the second 16 to 31.
struct Avx2Gray {
  __m256i zero, third, masks[3][3];
};

__attribute__((target("avx2"))) inline Avx2Gray MakeAvx2Gray() {
  Avx2Gray k;
  k.zero = _mm256_setzero_si256();
  k.third = _mm256_set1_epi16(static_cast<short>(43691));
  for (int c = 0; c < 3; ++c)
    for (int j = 0; j < 3; ++j)
      k.masks[c][j] = _mm256_broadcastsi128_si256(
          _mm_load_si128(reinterpret_cast<const __m128i*>(kChannelMasks.m[c][j])));
  return k;
}

// The gray values of the 32 pixels at `in`.
__attribute__((target("avx2"))) inline __m256i Gray32Avx2(const uint8_t* in, const Avx2Gray& k) {
  const __m128i* p = reinterpret_cast<const __m128i*>(in);
  __m256i v[3];
  for (int j = 0; j < 3; ++j)
    v[j] = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(p + j)),
                                   _mm_loadu_si128(p + 3 + j), 1);
  __m256i lo = k.zero, hi = k.zero;
  for (int c = 0; c < 3; ++c) {
    const __m256i ch = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(v[0], k.masks[c][0]),
                                                       _mm256_shuffle_epi8(v[1], k.masks[c][1])),
                                       _mm256_shuffle_epi8(v[2], k.masks[c][2]));
    lo = _mm256_add_epi16(lo, _mm256_unpacklo_epi8(ch, k.zero));
    hi = _mm256_add_epi16(hi, _mm256_unpackhi_epi8(ch, k.zero));
  }
  lo = _mm256_srli_epi16(_mm256_mulhi_epu16(lo, k.third), 1);
  hi = _mm256_srli_epi16(_mm256_mulhi_epu16(hi, k.third), 1);
  return _mm256_packus_epi16(lo, hi);
}

__attribute__((target("avx2"))) int GrayRowAvx2(const uint8_t* in, uint8_t* out, int width) {
  const Avx2Gray k = MakeAvx2Gray();
  int x = 0;
  for (; x + 32 <= width; x += 32)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), Gray32Avx2(in + 3 * x, k));
  return x;
}

// The same, 64 pixels at a time: each channel is picked into 16-bit lanes
// straight from the three registers of 64 pixels.
struct PickIndexes {
  alignas(64) uint8_t lo[3][64], hi[3][64];
  constexpr PickIndexes() : lo{}, hi{} {
    for (int c = 0; c < 3; ++c)
      for (int i = 0; i < 32; ++i) {
        // Pixels 0 to 31 from the first two registers, 32 to 63 from the
        // last two.
        lo[c][2 * i] = static_cast<uint8_t>(3 * i + c);
        hi[c][2 * i] = static_cast<uint8_t>(32 + 3 * i + c);
      }
  }
};
constexpr PickIndexes kPick;

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int GrayRowAvx512(const uint8_t* in,
                                                                         uint8_t* out, int width) {
  const __mmask64 even = 0x5555555555555555ull;
  const __m512i third = _mm512_set1_epi16(static_cast<short>(43691));
  // After packing, the eight-pixel groups in the order 0, 4, 1, 5, 2, 6, 3, 7.
  const __m512i order = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
  __m512i lo[3], hi[3];
  for (int c = 0; c < 3; ++c) {
    lo[c] = _mm512_load_si512(kPick.lo[c]);
    hi[c] = _mm512_load_si512(kPick.hi[c]);
  }
  int x = 0;
  for (; x + 64 <= width; x += 64) {
    const uint8_t* p = in + 3 * x;
    const __m512i v0 = _mm512_loadu_si512(p), v1 = _mm512_loadu_si512(p + 64),
                  v2 = _mm512_loadu_si512(p + 128);
    __m512i first = _mm512_maskz_permutex2var_epi8(even, v0, lo[0], v1);
    __m512i second = _mm512_maskz_permutex2var_epi8(even, v1, hi[0], v2);
    for (int c = 1; c < 3; ++c) {
      first = _mm512_add_epi16(first, _mm512_maskz_permutex2var_epi8(even, v0, lo[c], v1));
      second = _mm512_add_epi16(second, _mm512_maskz_permutex2var_epi8(even, v1, hi[c], v2));
    }
    first = _mm512_srli_epi16(_mm512_mulhi_epu16(first, third), 1);
    second = _mm512_srli_epi16(_mm512_mulhi_epu16(second, third), 1);
    _mm512_storeu_si512(
        out + x, _mm512_maskz_permutexvar_epi64(0xFF, order, _mm512_packus_epi16(first, second)));
  }
  return x;
}

#endif

void GrayRow(const uint8_t* in, uint8_t* out, int width, SimdLevel level) {
  int x = 0;
#ifdef ORVANTO_X86_KERNELS
  if (level >= SimdLevel::kAvx512) x = GrayRowAvx512(in, out, width);
  if (level >= SimdLevel::kAvx2) x += GrayRowAvx2(in + 3 * x, out + x, width - x);
  if (level >= SimdLevel::kSsse3) x += GrayRowSsse3(in + 3 * x, out + x, width - x);
#else
  (void)level;
#endif
  for (; x < width; ++x) out[x] = GrayOf(in + 3 * x);
}

// Counts `count` values in eight tables, so that runs of equal values do
// not wait on each other.
void CountValues(const uint8_t* values, size_t count, uint32_t* tables) {
  size_t x = 0;
  for (; x + 8 <= count; x += 8) {
    uint64_t v;
    std::memcpy(&v, values + x, 8);
    for (int i = 0; i < 8; ++i) ++tables[256 * i + ((v >> (8 * i)) & 0xFF)];
  }
  for (; x < count; ++x) ++tables[values[x]];
}

// Counts the pairs (x, x + 1) of `count` values for even x; a last odd value
// goes to `single`.
void CountPairs(const uint8_t* values, size_t count, uint32_t* pairs, uint32_t* single) {
  size_t x = 0;
  for (; x + 8 <= count; x += 8) {
    uint64_t v;
    std::memcpy(&v, values + x, 8);
    ++pairs[v & 0xFFFF];
    ++pairs[(v >> 16) & 0xFFFF];
    ++pairs[(v >> 32) & 0xFFFF];
    ++pairs[v >> 48];
  }
  for (; x + 2 <= count; x += 2) ++pairs[values[x] | values[x + 1] << 8];
  if (x < count) ++single[values[x]];
}

// Adds the pair counts to the histogram (each pair counts once for its
// first value, the low byte, and once for its second) and clears them.
void FoldPairs(uint32_t* pairs, std::array<uint32_t, 256>& histogram) {
  for (int second = 0; second < 256; ++second) {
    uint32_t* row = pairs + 256 * second;
    uint32_t sum = 0;
    for (int first = 0; first < 256; ++first) {
      histogram[first] += row[first];
      sum += row[first];
    }
    histogram[second] += sum;
    std::memset(row, 0, 256 * sizeof(uint32_t));
  }
}

// Packs 64 gray values into bits: bit j set when value j is object. Values
// at and beyond `count` give 0 bits and are not read.
uint64_t PackWord(const uint8_t* gray, int count, int threshold, bool bright, SimdLevel level) {
  uint64_t m = 0;
  int x = 0;
#ifdef ORVANTO_X86_KERNELS
  if (level >= SimdLevel::kSsse3) {
    // g <= threshold - 1 exactly when g - (threshold - 1) saturates to 0.
    const __m128i below = _mm_set1_epi8(static_cast<char>(threshold - 1));
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= count && x < 64; x += 16) {
      const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gray + x));
      const __m128i dark = _mm_cmpeq_epi8(_mm_subs_epu8(g, below), zero);
      m |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(dark))} << x;
    }
  }
#else
  (void)level;
#endif
  for (; x < count && x < 64; ++x)
    if (gray[x] < threshold) m |= uint64_t{1} << x;
  if (bright) m = ~m & (count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1);
  return m;
}

#ifdef ORVANTO_X86_KERNELS
// Whole words of a row, 64 values at a time; returns how many words.
__attribute__((target("avx2"))) int PackWordsAvx2(const uint8_t* gray, int width, int threshold,
                                                  bool bright, uint64_t* words) {
  const __m256i below = _mm256_set1_epi8(static_cast<char>(threshold - 1));
  const __m256i zero = _mm256_setzero_si256();
  const uint64_t flip = bright ? ~uint64_t{0} : 0;
  int k = 0;
  for (; 64 * k + 64 <= width; ++k) {
    const __m256i* p = reinterpret_cast<const __m256i*>(gray + 64 * k);
    const __m256i a = _mm256_loadu_si256(p), b = _mm256_loadu_si256(p + 1);
    const auto lo = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_subs_epu8(a, below), zero)));
    const auto hi = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_subs_epu8(b, below), zero)));
    words[k] = (uint64_t{lo} | uint64_t{hi} << 32) ^ flip;
  }
  return k;
}
#endif

}  // namespace

StepMessage GrabGray(const ImageView& picture, const Rect& frame, WorkArea& work) {
  // The part of the frame inside the picture and the work area.
  const Rect rect = frame.BoundedTo(
      {0, 0, std::min(kWorkColumns, picture.width), std::min(kWorkRows, picture.height)});
  const int bpp = picture.bitsPerPixel;
  if (rect.empty() || picture.empty() || (bpp != 24 && bpp != 8)) {
    if (bpp == 0) return kImageSourceError;
    if (frame.empty() || rect.empty()) return kSelectionAreaError;
    return bpp == 24 ? kNoMessage : kImageFormatError;
  }
  work.Reset(rect);
  const SimdLevel level = ActiveSimdLevel();
  const int w = rect.width;
  for (int y = rect.top; y < rect.bottom(); ++y) {
    uint8_t* out = work.gray_.data() + static_cast<size_t>(y - rect.top) * w;
    const uint8_t* in = picture.Row(y) + static_cast<ptrdiff_t>(rect.left) * (bpp / 8);
    if (bpp == 24) {
      GrayRow(in, out, w, level);
    } else {
      std::memcpy(out, in, static_cast<size_t>(w));
    }
  }
  // The gray rows lie one after the other, so they are counted as one run.
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(rect.height);
  const bool pairs = pixels >= kPairCountingPixels;
  std::array<uint32_t, 8 * 256> tables{};
  if (pairs) {
    if (work.pairs_.empty()) work.pairs_.resize(size_t{1} << 16);
    CountPairs(work.gray_.data(), pixels, work.pairs_.data(), tables.data());
  } else {
    CountValues(work.gray_.data(), pixels, tables.data());
  }
  for (int l = 0; l < 256; ++l) {
    uint32_t sum = 0;
    for (int i = 0; i < 8; ++i) sum += tables[256 * i + l];
    work.histogram_[l] = sum;
  }
  if (pairs) FoldPairs(work.pairs_.data(), work.histogram_);
  return kNoMessage;
}

int Binarize(bool brightObjects, WorkArea& work) {
  const int threshold = OtsuThreshold(work.histogram_);
  const int w = work.rect_.width, h = work.rect_.height;
  const SimdLevel level = ActiveSimdLevel();
  std::vector<uint64_t> packed(static_cast<size_t>(work.stride_) + 1, 0);
  for (int er = 0; er < h + 4; ++er) {
    uint64_t* row = work.BitRow(er);
    std::fill(row, row + work.stride_, 0);
    if (er >= 2 && er < h + 2) {
      const uint8_t* gray = work.gray_.data() + static_cast<size_t>(er - 2) * w;
      int k = 0;
#ifdef ORVANTO_X86_KERNELS
      if (level >= SimdLevel::kAvx2)
        k = PackWordsAvx2(gray, w, threshold, brightObjects, packed.data());
#endif
      for (; 64 * k < w; ++k)
        packed[k] = PackWord(gray + 64 * k, w - 64 * k, threshold, brightObjects, level);
      // Two columns of margin come first in a bit row.
      uint64_t carry = 0;
      for (int j = 0; j < k; ++j) {
        row[j] = packed[j] << 2 | carry;
        carry = packed[j] >> 62;
      }
      if (k < work.stride_) row[k] = carry;
    }
    work.MarkOutside(er, row);
  }
  return threshold;
}

}  // namespace orvanto::inspect
