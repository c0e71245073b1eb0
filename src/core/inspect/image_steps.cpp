#include "core/inspect/image_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/base/text.h"

#ifdef __SSE2__
#include <emmintrin.h>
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

}  // namespace

Rect FrameRect(const Rect& bounds, int pictureLeft, int pictureTop, int width, int height) {
  Rect r = bounds.Moved(-pictureLeft, -pictureTop);
  if (height < r.top) r.top = height - 1;
  if (width < r.left) r.left = width - 1;
  r.right = std::min(r.right, width);
  r.bottom = std::min(r.bottom, height);
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  return r;
}

TRectSpans RectSpans(const Rect& r) {
  return {r.top, r.left, r.bottom, r.right, r.right - r.left, r.bottom - r.top};
}

std::string FormatObjectEntry(const ObjectEntry& e) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d,%d,%.7f,%.7f", e.label, e.area, static_cast<double>(e.x),
                static_cast<double>(e.y));
  return buf;
}

void WorkArea::Reset(const Rect& rect) {
  rect_ = rect;
  const int w = rect.width(), h = rect.height();
  words_ = (w + 4 + 63) / 64;
  const size_t cells = static_cast<size_t>(h + 4) * static_cast<size_t>(words_);
  gray_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  bits_.assign(cells, 0);
  scratch_.assign(cells, 0);
  rectMask_.assign(static_cast<size_t>(words_), 0);
  for (int c = 2; c < w + 2; ++c) rectMask_[c / 64] |= uint64_t{1} << (c % 64);
  // Margin pixels beyond the work area; they exist only next to its borders.
  outside_.clear();
  if (rect.left < 2 || rect.top < 2 || rect.right > kWorkColumns - 2 ||
      rect.bottom > kWorkRows - 2) {
    outside_.assign(cells, 0);
    for (int er = 0; er < h + 4; ++er) {
      const int row = rect.top + er - 2;
      for (int ec = 0; ec < w + 4; ++ec) {
        const int col = rect.left + ec - 2;
        if (row < 0 || row >= kWorkRows || col < 0 || col >= kWorkColumns)
          outside_[static_cast<size_t>(er) * words_ + ec / 64] |= uint64_t{1} << (ec % 64);
      }
    }
  }
}

uint8_t WorkArea::Gray(int column, int row) const {
  return gray_[static_cast<size_t>(row - rect_.top) * rect_.width() + (column - rect_.left)];
}

bool WorkArea::ObjectAt(int column, int row) const {
  const int ec = column - rect_.left + 2, er = row - rect_.top + 2;
  if (ec < 0 || er < 0 || ec >= rect_.width() + 4 || er >= rect_.height() + 4) return false;
  return (BitRow(er)[ec / 64] >> (ec % 64)) & 1;
}

uint8_t WorkArea::Binary(int column, int row) const { return ObjectAt(column, row) ? 0 : 255; }

StepMessage GrabGray(const ImageView& picture, const Rect& frame, WorkArea& work) {
  Rect rect = frame;
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.right = std::min({rect.right, kWorkColumns, picture.width});
  rect.bottom = std::min({rect.bottom, kWorkRows, picture.height});
  const int bpp = picture.bitsPerPixel;
  if (rect.empty() || picture.empty() || (bpp != 24 && bpp != 8)) {
    if (bpp == 0) return kImageSourceError;
    if (frame.empty() || rect.empty()) return kSelectionAreaError;
    return bpp == 24 ? kNoMessage : kImageFormatError;
  }
  work.Reset(rect);
  const int w = rect.width();
  // Four tables so that runs of equal values do not wait on each other.
  std::array<std::array<uint32_t, 256>, 4> tables{};
  for (int y = rect.top; y < rect.bottom; ++y) {
    uint8_t* out = work.gray_.data() + static_cast<size_t>(y - rect.top) * w;
    const uint8_t* in = picture.Row(y) + static_cast<ptrdiff_t>(rect.left) * (bpp / 8);
    if (bpp == 24) {
      for (int x = 0; x < w; ++x) {
        uint32_t sum = uint32_t{in[3 * x]} + in[3 * x + 1] + in[3 * x + 2];
        out[x] = static_cast<uint8_t>((sum * 43691u) >> 17);  // sum / 3 for sum <= 765
      }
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
  const int w = work.rect_.width(), h = work.rect_.height();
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
  const int rows = work.rect_.height() + 4, words = work.words_;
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
  const int rows = work.rect_.height() + 4, words = work.words_;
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
      uint64_t all = c[k] & Up(c, k, 1) & Up(c, k, 2) & Down(c, k, words, 1) &
                     Down(c, k, words, 2);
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
  const int right = std::min(r.right, picture.width), bottom = std::min(r.bottom, picture.height);
  const int bytes = picture.bitsPerPixel / 8;
  for (int y = r.top; y < bottom; ++y) {
    uint8_t* out = picture.Row(y) + static_cast<ptrdiff_t>(r.left) * bytes;
    for (int x = r.left; x < right; ++x, out += bytes)
      std::memset(out, work.Binary(x, y), static_cast<size_t>(bytes));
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
