// Growth and shrinking on the bit rows of the work area. Each pass reads the
// unchanged rows and writes its result into the second table, which then
// becomes the work area's; one bit row is made from the five rows around it
// at a time, with 64 pixels per word, or 256 per register with AVX2.

#include <algorithm>
#include <array>
#include <cstring>

#include "core/inspect/image_steps.h"
#include "core/inspect/row_kernels.h"

#ifdef ORVANTO_X86_KERNELS
#include <immintrin.h>
#endif

namespace orvanto::inspect {

namespace {

using detail::ActiveSimdLevel;

// Bits of a row of words: column c of Up(a, s) holds column c - s of a,
// column c of Down(a, s) holds column c + s; outside the row is background.
inline uint64_t Up(const uint64_t* a, int k, int s) {
  return (a[k] << s) | (k > 0 ? a[k - 1] >> (64 - s) : 0);
}
inline uint64_t Down(const uint64_t* a, int k, int words, int s) {
  return (a[k] >> s) | (k + 1 < words ? a[k + 1] << (64 - s) : 0);
}

// The five source rows of a bit row: two above, the row itself, two below.
using FiveRows = const uint64_t* [5];

// Words in a bit row at most.
constexpr int kMaxStride = (kWorkColumns + 4 + 255) / 256 * 4;

// Growth of one row: object where another object pixel of the 5 x 5 square
// lies in the rectangle's columns of the source rows.
void GrowRow(const FiveRows& src, const uint64_t* mask, uint64_t* out, int words) {
  // Object in the two rows above or below, widened by two columns; the row
  // itself widened without its own column.
  std::array<uint64_t, kMaxStride> around, self;
  for (int k = 0; k < words; ++k) {
    around[k] = (src[0][k] | src[1][k] | src[3][k] | src[4][k]) & mask[k];
    self[k] = src[2][k] & mask[k];
  }
  // Widening both at once: the shifts of an OR are the OR of the shifts.
  for (int k = 0; k < words; ++k) self[k] |= around[k];
  const uint64_t* s = self.data();
  for (int k = 0; k < words; ++k)
    out[k] = around[k] | Up(s, k, 1) | Up(s, k, 2) | Down(s, k, words, 1) | Down(s, k, words, 2);
}

// Shrinking of one row: an object pixel of the rectangle stays when all of
// its 5 x 5 square is object; columns outside the rectangle keep the row's
// bits.
void ShrinkRow(const FiveRows& src, const uint64_t* mask, uint64_t* out, int words) {
  std::array<uint64_t, kMaxStride> column;
  for (int k = 0; k < words; ++k)
    column[k] = src[0][k] & src[1][k] & src[2][k] & src[3][k] & src[4][k];
  const uint64_t* c = column.data();
  for (int k = 0; k < words; ++k) {
    const uint64_t all =
        c[k] & Up(c, k, 1) & Up(c, k, 2) & Down(c, k, words, 1) & Down(c, k, words, 2);
    out[k] = (all & mask[k]) | (src[2][k] & ~mask[k]);
  }
}

#ifdef ORVANTO_X86_KERNELS
// Words of v moved one place up the row: [p3, v0, v1, v2] for p the
// register before v.
__attribute__((target("avx2"))) inline __m256i WordsBefore(__m256i p, __m256i v) {
  return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(p, v, 0x21), 8);
}
// Words of v moved one place down the row: [v1, v2, v3, n0] for n the
// register after v.
__attribute__((target("avx2"))) inline __m256i WordsAfter(__m256i v, __m256i n) {
  return _mm256_alignr_epi8(_mm256_permute2x128_si256(v, n, 0x21), v, 8);
}

// Up(v, s) and Down(v, s) of four words at once, with the words before and
// after them.
#define ORVANTO_UP(v, before, s) \
  _mm256_or_si256(_mm256_slli_epi64(v, s), _mm256_srli_epi64(before, 64 - (s)))
#define ORVANTO_DOWN(v, after, s) \
  _mm256_or_si256(_mm256_srli_epi64(v, s), _mm256_slli_epi64(after, 64 - (s)))

// Object within two columns, the column itself not counted.
__attribute__((target("avx2"))) inline __m256i Beside(__m256i p, __m256i v, __m256i n) {
  const __m256i b = WordsBefore(p, v), a = WordsAfter(v, n);
  return _mm256_or_si256(_mm256_or_si256(ORVANTO_UP(v, b, 1), ORVANTO_UP(v, b, 2)),
                         _mm256_or_si256(ORVANTO_DOWN(v, a, 1), ORVANTO_DOWN(v, a, 2)));
}

// Object in all of the two columns either side.
__attribute__((target("avx2"))) inline __m256i AllBeside(__m256i p, __m256i v, __m256i n) {
  const __m256i b = WordsBefore(p, v), a = WordsAfter(v, n);
  return _mm256_and_si256(_mm256_and_si256(ORVANTO_UP(v, b, 1), ORVANTO_UP(v, b, 2)),
                          _mm256_and_si256(ORVANTO_DOWN(v, a, 1), ORVANTO_DOWN(v, a, 2)));
}

__attribute__((target("avx2"))) inline __m256i Load(const uint64_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The rows above and below a grown row, and the row itself, in the
// rectangle's columns.
__attribute__((target("avx2"))) inline __m256i Around(const FiveRows& src, const uint64_t* mask,
                                                      int k) {
  return _mm256_and_si256(_mm256_or_si256(_mm256_or_si256(Load(src[0] + k), Load(src[1] + k)),
                                          _mm256_or_si256(Load(src[3] + k), Load(src[4] + k))),
                          Load(mask + k));
}
__attribute__((target("avx2"))) inline __m256i Self(const FiveRows& src, const uint64_t* mask,
                                                    int k) {
  return _mm256_and_si256(Load(src[2] + k), Load(mask + k));
}
// Object in all five rows of a shrunk row.
__attribute__((target("avx2"))) inline __m256i Column(const FiveRows& src, int k) {
  return _mm256_and_si256(_mm256_and_si256(_mm256_and_si256(Load(src[0] + k), Load(src[1] + k)),
                                           _mm256_and_si256(Load(src[3] + k), Load(src[4] + k))),
                          Load(src[2] + k));
}

// GrowRow for rows of whole groups of four words.
__attribute__((target("avx2"))) void GrowRowAvx2(const FiveRows& src, const uint64_t* mask,
                                                 uint64_t* out, int words) {
  // The rows around widened together with the row itself, as in GrowRow.
  const __m256i zero = _mm256_setzero_si256();
  __m256i a = Around(src, mask, 0), p = zero, s = _mm256_or_si256(a, Self(src, mask, 0));
  for (int k = 0; k < words; k += 4) {
    const bool last = k + 4 >= words;
    const __m256i na = last ? zero : Around(src, mask, k + 4);
    const __m256i ns = last ? zero : _mm256_or_si256(na, Self(src, mask, k + 4));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_or_si256(a, Beside(p, s, ns)));
    a = na;
    p = s;
    s = ns;
  }
}

// ShrinkRow for rows of whole groups of four words.
__attribute__((target("avx2"))) void ShrinkRowAvx2(const FiveRows& src, const uint64_t* mask,
                                                   uint64_t* out, int words) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i p = zero, c = Column(src, 0);
  for (int k = 0; k < words; k += 4) {
    const __m256i n = k + 4 >= words ? zero : Column(src, k + 4);
    const __m256i all = _mm256_and_si256(c, AllBeside(p, c, n));
    const __m256i m = Load(mask + k);
    const __m256i r =
        _mm256_or_si256(_mm256_and_si256(all, m), _mm256_andnot_si256(m, Load(src[2] + k)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), r);
    p = c;
    c = n;
  }
}
#undef ORVANTO_UP
#undef ORVANTO_DOWN
#endif

}  // namespace

void GrowObjects(WorkArea& work) {
  const int rows = work.rect_.height + 4, stride = work.stride_;
  const bool avx2 = ActiveSimdLevel() >= SimdLevel::kAvx2;
  // The source: object pixels of the rectangle only, so margin rows count
  // as background and the mask drops the margin columns.
  auto source = [&](int er) {
    return er >= 2 && er < rows - 2 ? work.BitRow(er) : work.zeroRow_.data();
  };
  for (int er = 0; er < rows; ++er) {
    const FiveRows src = {source(er - 2), source(er - 1), source(er), source(er + 1),
                          source(er + 2)};
    uint64_t* out = work.scratch_.data() + static_cast<size_t>(er) * stride;
#ifdef ORVANTO_X86_KERNELS
    if (avx2) {
      GrowRowAvx2(src, work.rectMask_.data(), out, stride);
    } else {
      GrowRow(src, work.rectMask_.data(), out, stride);
    }
#else
    (void)avx2;
    GrowRow(src, work.rectMask_.data(), out, stride);
#endif
    work.MarkOutside(er, out);
  }
  std::swap(work.bits_, work.scratch_);
}

void ShrinkObjects(WorkArea& work) {
  const int rows = work.rect_.height + 4, stride = work.stride_;
  const bool avx2 = ActiveSimdLevel() >= SimdLevel::kAvx2;
  const size_t rowBytes = static_cast<size_t>(stride) * sizeof(uint64_t);
  // Margin rows stay as they are.
  for (int er : {0, 1, rows - 2, rows - 1})
    std::memcpy(work.scratch_.data() + static_cast<size_t>(er) * stride, work.BitRow(er), rowBytes);
  for (int er = 2; er < rows - 2; ++er) {
    const FiveRows src = {work.BitRow(er - 2), work.BitRow(er - 1), work.BitRow(er),
                          work.BitRow(er + 1), work.BitRow(er + 2)};
    uint64_t* out = work.scratch_.data() + static_cast<size_t>(er) * stride;
#ifdef ORVANTO_X86_KERNELS
    if (avx2) {
      ShrinkRowAvx2(src, work.rectMask_.data(), out, stride);
    } else {
      ShrinkRow(src, work.rectMask_.data(), out, stride);
    }
#else
    (void)avx2;
    ShrinkRow(src, work.rectMask_.data(), out, stride);
#endif
  }
  std::swap(work.bits_, work.scratch_);
}

void RemoveNoise(WorkArea& work) {
  GrowObjects(work);
  ShrinkObjects(work);
  ShrinkObjects(work);
  GrowObjects(work);
}

}  // namespace orvanto::inspect
