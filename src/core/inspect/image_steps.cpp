#include "core/inspect/image_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/base/text.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#define ORVANTO_GRAY_SSSE3 1
#endif

namespace orvanto::inspect {

namespace {

// Bits of a row of words: col c of Up(a, s) holds col c - s of a, col c of
// Down(a, s) holds col c + s.
inline uint64_t Up(const uint64_t* a, int k, int s) {
  return (a[k] << s) | (k > 0 ? a[k - 1] >> (64 - s) : 0);
}
inline uint64_t Down(const uint64_t* a, int k, int words, int s) {
  return (a[k] >> s) | (k + 1 < words ? a[k + 1] << (64 - s) : 0);
}
// Object within two columns, the column itself not counted.
inline uint64_t Beside(const uint64_t* a, int k, int words) {
  return Up(a, k, 1) | Up(a, k, 2) | Down(a, k, words, 1) | Down(a, k, words, 2);
}

// Packs one row of gray values into bits: bit j set when value j is object.
void PackRow(const uint8_t* gray, int width, int threshold, bool bright, uint64_t* out) {
  const int words = (width + 63) / 64;
  std::memset(out, 0, static_cast<size_t>(words) * sizeof(uint64_t));
  int x = 0;
#ifdef __SSE2__
  const __m128i below = _mm_set1_epi8(static_cast<char>(threshold - 1));
  const __m128i zero = _mm_setzero_si128();
  for (; x + 16 <= width; x += 16) {
    __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gray + x));
    // g <= threshold - 1 exactly when g - (threshold - 1) saturates to 0.
    __m128i dark = _mm_cmpeq_epi8(_mm_subs_epu8(g, below), zero);
    uint64_t m = static_cast<uint16_t>(_mm_movemask_epi8(dark));
    if (bright) m ^= 0xFFFF;
    out[x / 64] |= m << (x % 64);
  }
#endif
  for (; x < width; ++x) {
    bool object = (gray[x] < threshold) != bright;
    if (object) out[x / 64] |= uint64_t{1} << (x % 64);
  }
}

// Gray values of 24-bit pixels: (blue + green + red) / 3, computed as
// sum * 43691 >> 17, which is exact for every sum up to 765.
inline uint8_t GrayOf(const uint8_t* px) {
  const uint32_t sum = uint32_t{px[0]} + px[1] + px[2];
  return static_cast<uint8_t>((sum * 43691u) >> 17);
}

#ifdef ORVANTO_GRAY_SSSE3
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

const bool kHasSsse3 = [] {
  __builtin_cpu_init();  // this runs among the static initialisers
  return __builtin_cpu_supports("ssse3") != 0;
}();
#endif

void GrayRow(const uint8_t* in, uint8_t* out, int width) {
  int x = 0;
#ifdef ORVANTO_GRAY_SSSE3
  if (kHasSsse3) x = GrayRowSsse3(in, out, width);
#endif
  for (; x < width; ++x) out[x] = GrayOf(in + 3 * x);
}

}  // namespace

Rect FrameRect(const Rect& bounds, int pictureLeft, int pictureTop, int width, int height) {
  const Rect moved = ClampedMove(bounds, -int64_t{pictureLeft}, -int64_t{pictureTop});
  int left = moved.left, top = moved.top, right = moved.right(), bottom = moved.bottom();
  if (height < top) top = height - 1;
  if (width < left) left = width - 1;
  right = std::min(right, width);
  bottom = std::min(bottom, height);
  left = std::max(left, 0);
  top = std::max(top, 0);
  return Rect::FromEdges(left, top, right, bottom);
}

TRectSpans RectSpans(const Rect& r) {
  return {r.top, r.left, r.bottom(), r.right(), r.width, r.height};
}

std::string FormatObjectEntry(const ObjectEntry& e) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d,%d,%.7f,%.7f", e.label, e.area, static_cast<double>(e.x),
                static_cast<double>(e.y));
  return buf;
}

void WorkArea::Reset(const Rect& rect) {
  rect_ = rect;
  const int w = rect.width, h = rect.height;
  words_ = (w + 4 + 63) / 64;
  const size_t cells = static_cast<size_t>(h + 4) * static_cast<size_t>(words_);
  // Every step rewrites what it uses; only the bits start cleared.
  gray_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  bits_.assign(cells, 0);
  scratch_.resize(cells);
  rectMask_.assign(static_cast<size_t>(words_), 0);
  for (int c = 2; c < w + 2; ++c) rectMask_[c / 64] |= uint64_t{1} << (c % 64);
  // Margin pixels beyond the work area; they exist only next to its borders.
  outside_.clear();
  if (rect.left < 2 || rect.top < 2 || rect.right() > kWorkColumns - 2 ||
      rect.bottom() > kWorkRows - 2) {
    outside_.assign(cells, 0);
    auto mark = [&](int er, int ec) {
      const int row = rect.top + er - 2, col = rect.left + ec - 2;
      if (row < 0 || row >= kWorkRows || col < 0 || col >= kWorkColumns)
        outside_[static_cast<size_t>(er) * words_ + ec / 64] |= uint64_t{1} << (ec % 64);
    };
    // Only margin pixels can lie outside: two rows above and below, two
    // columns left and right.
    for (int er = 0; er < h + 4; ++er) {
      const bool marginRow = er < 2 || er >= h + 2;
      for (int ec = 0; ec < w + 4; ec = marginRow || ec != 1 ? ec + 1 : w + 2) mark(er, ec);
    }
  }
}

uint8_t WorkArea::Gray(int column, int row) const {
  return gray_[static_cast<size_t>(row - rect_.top) * rect_.width + (column - rect_.left)];
}

bool WorkArea::ObjectAt(int column, int row) const {
  const int ec = column - rect_.left + 2, er = row - rect_.top + 2;
  if (ec < 0 || er < 0 || ec >= rect_.width + 4 || er >= rect_.height + 4) return false;
  return (BitRow(er)[ec / 64] >> (ec % 64)) & 1;
}

uint8_t WorkArea::Binary(int column, int row) const { return ObjectAt(column, row) ? 0 : 255; }

void WorkArea::BinaryRow(int row, uint8_t* out) const {
  // Eight bits at a time through a table of their eight bytes.
  static const auto kBytes = [] {
    std::array<uint64_t, 256> table{};
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i)
        if (!((b >> i) & 1)) table[b] |= uint64_t{0xFF} << (8 * i);
    return table;
  }();
  const uint64_t* bits = BitRow(row - rect_.top + 2);
  const int w = rect_.width;
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    // Bits of columns x to x + 7 (the row starts with two margin columns).
    const int c = x + 2, k = c / 64, s = c % 64;
    uint64_t word = bits[k] >> s;
    if (s > 56) word |= bits[k + 1] << (64 - s);
    std::memcpy(out + x, &kBytes[word & 0xFF], 8);
  }
  for (; x < w; ++x) out[x] = Binary(rect_.left + x, row);
}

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
  const int w = rect.width;
  // Four tables so that runs of equal values do not wait on each other.
  std::array<std::array<uint32_t, 256>, 4> tables{};
  for (int y = rect.top; y < rect.bottom(); ++y) {
    uint8_t* out = work.gray_.data() + static_cast<size_t>(y - rect.top) * w;
    const uint8_t* in = picture.Row(y) + static_cast<ptrdiff_t>(rect.left) * (bpp / 8);
    if (bpp == 24) {
      GrayRow(in, out, w);
    } else {
      std::memcpy(out, in, static_cast<size_t>(w));
    }
    int x = 0;
    for (; x + 4 <= w; x += 4) {
      ++tables[0][out[x]];
      ++tables[1][out[x + 1]];
      ++tables[2][out[x + 2]];
      ++tables[3][out[x + 3]];
    }
    for (; x < w; ++x) ++tables[0][out[x]];
  }
  for (int l = 0; l < 256; ++l)
    work.histogram_[l] = tables[0][l] + tables[1][l] + tables[2][l] + tables[3][l];
  return kNoMessage;
}

int Binarize(bool brightObjects, WorkArea& work) {
  const int threshold = OtsuThreshold(work.histogram_);
  const int w = work.rect_.width, h = work.rect_.height;
  std::fill(work.bits_.begin(), work.bits_.end(), 0);
  std::vector<uint64_t> packed(static_cast<size_t>((w + 63) / 64) + 1, 0);
  for (int y = 0; y < h; ++y) {
    PackRow(work.gray_.data() + static_cast<size_t>(y) * w, w, threshold, brightObjects,
            packed.data());
    // Two columns of margin come first in a bit row.
    uint64_t* row = work.BitRow(y + 2);
    for (int k = 0; k < work.words_; ++k) {
      uint64_t lo = k > 0 ? packed[k - 1] >> 62 : 0;
      row[k] = (k < static_cast<int>(packed.size()) ? packed[k] << 2 : 0) | lo;
    }
  }
  return threshold;
}

void GrowObjects(WorkArea& work) {
  const int rows = work.rect_.height + 4, words = work.words_;
  // The source: object pixels of the rectangle only.
  for (int er = 0; er < rows; ++er) {
    const uint64_t* in = work.BitRow(er);
    uint64_t* src = work.scratch_.data() + static_cast<size_t>(er) * words;
    const bool inside = er >= 2 && er < rows - 2;
    for (int k = 0; k < words; ++k) src[k] = inside ? in[k] & work.rectMask_[k] : 0;
  }
  std::vector<uint64_t> around(static_cast<size_t>(words));
  auto srcRow = [&](int er) { return work.scratch_.data() + static_cast<size_t>(er) * words; };
  for (int er = 0; er < rows; ++er) {
    // Object in the two rows above or below, then widened by two columns.
    for (int k = 0; k < words; ++k) {
      uint64_t v = 0;
      for (int d : {-2, -1, 1, 2})
        if (er + d >= 2 && er + d < rows - 2) v |= srcRow(er + d)[k];
      around[k] = v;
    }
    uint64_t* out = work.BitRow(er);
    const uint64_t* self = srcRow(er);
    for (int k = 0; k < words; ++k)
      out[k] = around[k] | Beside(around.data(), k, words) | Beside(self, k, words);
  }
}

void ShrinkObjects(WorkArea& work) {
  const int rows = work.rect_.height + 4, words = work.words_;
  const size_t cells = static_cast<size_t>(rows) * words;
  for (size_t i = 0; i < cells; ++i)
    work.scratch_[i] = work.bits_[i] | (work.outside_.empty() ? 0 : work.outside_[i]);
  std::vector<uint64_t> column(static_cast<size_t>(words));
  auto srcRow = [&](int er) { return work.scratch_.data() + static_cast<size_t>(er) * words; };
  for (int er = 2; er < rows - 2; ++er) {
    for (int k = 0; k < words; ++k)
      column[k] = srcRow(er - 2)[k] & srcRow(er - 1)[k] & srcRow(er)[k] & srcRow(er + 1)[k] &
                  srcRow(er + 2)[k];
    uint64_t* out = work.BitRow(er);
    const uint64_t* c = column.data();
    for (int k = 0; k < words; ++k) {
      uint64_t all = c[k] & Up(c, k, 1) & Up(c, k, 2) & Down(c, k, words, 1) & Down(c, k, words, 2);
      out[k] = (all & work.rectMask_[k]) | (out[k] & ~work.rectMask_[k]);
    }
  }
}

void RemoveNoise(WorkArea& work) {
  GrowObjects(work);
  ShrinkObjects(work);
  ShrinkObjects(work);
  GrowObjects(work);
}

StepMessage PaintWorkArea(const ImageView& picture, const WorkArea& work) {
  const Rect& r = work.rect_;
  if (r.empty()) return kSelectionAreaError;
  if (picture.bitsPerPixel != 24 && picture.bitsPerPixel != 8) return kImageFormatError;
  const int right = std::min(r.right(), picture.width);
  const int bottom = std::min(r.bottom(), picture.height);
  const int bytes = picture.bitsPerPixel / 8;
  std::vector<uint8_t> values(static_cast<size_t>(r.width));
  for (int y = r.top; y < bottom; ++y) {
    work.BinaryRow(y, values.data());
    uint8_t* out = picture.Row(y) + static_cast<ptrdiff_t>(r.left) * bytes;
    for (int x = 0; x < right - r.left; ++x, out += bytes)
      std::memset(out, values[x], static_cast<size_t>(bytes));
  }
  return kNoMessage;
}

void SortByField(std::vector<std::string>& entries, int field) {
  std::vector<std::pair<double, std::string>> keyed;
  keyed.reserve(entries.size());
  for (std::string& e : entries) {
    std::string piece;
    size_t start = 0;
    for (int i = 1; i <= field; ++i) {
      size_t at = e.find(',', start);
      piece = e.substr(start, at == std::string::npos ? std::string::npos : at - start);
      start = at == std::string::npos ? e.size() : at + 1;
    }
    keyed.emplace_back(ParseDouble(piece).value_or(0), std::move(e));
  }
  // A stable sort keeps equal values in order, as the exchange sort did.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < entries.size(); ++i) entries[i] = std::move(keyed[i].second);
}

}  // namespace orvanto::inspect
