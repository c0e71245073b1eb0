/*
 * Picks the instruction-set level the row kernels run at, clips frame rectangles to the picture,
 * and manages a WorkArea's padded bit rows and the BinaryPicture copies taken from them. Reset
 * sizes the bit rows and column masks for a new rectangle. ObjectAt, BinaryRow, PaintWorkArea and
 * Picture then read those rows, where picture column c of the rectangle sits at bit c - left + 2
 * because of the two-pixel margin. Picture copies the rectangle's rows into buffers that earlier
 * pictures no longer hold. SortByField orders comma texts by one numeric field.
 */
#include "core/inspect/image_steps.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/base/text.h"
#include "core/inspect/row_kernels.h"

namespace orvanto::inspect {

namespace {

// Returns the highest level the processor reports, checked from the top down. AVX-512 needs both
// the byte/word and VBMI extensions. Without ORVANTO_X86_KERNELS the checks are compiled out and
// the result is always kPortable.
SimdLevel DetectSimdLevel() {
#ifdef ORVANTO_X86_KERNELS
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi"))
    return SimdLevel::kAvx512;
  if (__builtin_cpu_supports("avx2")) return SimdLevel::kAvx2;
  if (__builtin_cpu_supports("ssse3")) return SimdLevel::kSsse3;
#endif
  return SimdLevel::kPortable;
}

// The cap set by LimitSimdLevel, held as an atomic int. It starts at the highest level, so by
// default only processor support limits the steps.
std::atomic<int>& LevelLimit() {
  static std::atomic<int> limit{static_cast<int>(SimdLevel::kAvx512)};
  return limit;
}

}  // namespace

SimdLevel SupportedSimdLevel() {
  // Detected on the first call only; later calls return the stored value.
  static const SimdLevel level = DetectSimdLevel();
  return level;
}

SimdLevel LimitSimdLevel(SimdLevel level) {
  // exchange stores the new cap and returns the old one in one atomic step, so a caller can
  // restore it afterwards.
  return static_cast<SimdLevel>(LevelLimit().exchange(static_cast<int>(level)));
}

SimdLevel detail::ActiveSimdLevel() {
  const auto limit = static_cast<SimdLevel>(LevelLimit().load(std::memory_order_relaxed));
  // The lower of cap and support wins; e.g. cap kAvx512 on a processor with only AVX2 gives kAvx2.
  return std::min(SupportedSimdLevel(), limit);
}

Rect FrameRect(const Rect& bounds, int pictureLeft, int pictureTop, int width, int height) {
  // Negating in int64_t cannot overflow even for INT_MIN, and ClampedMove keeps every edge within
  // kCoordinateLimit.
  const Rect moved = ClampedMove(bounds, -int64_t{pictureLeft}, -int64_t{pictureTop});
  int left = moved.left, top = moved.top, right = moved.right(), bottom = moved.bottom();
  // e.g. width 640 and left 700: left becomes 639 and right is then cut to 640, leaving one
  // column.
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
  // Width plus two margin columns on each side, in 64-bit words; e.g. width 100 needs 104 bits, so
  // 2 words, and a stride of 4.
  words_ = (w + 4 + 63) / 64;
  stride_ = (words_ + 3) / 4 * 4;
  const size_t cells = static_cast<size_t>(h + 4) * static_cast<size_t>(stride_);
  // Every step overwrites all it uses, so storage is only ever enlarged.
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (gray_.size() < pixels) gray_.resize(pixels);
  if (bits_.size() < cells) {
    bits_.resize(cells);
    scratch_.resize(cells);
  }
  // Builds a bit row with columns from to to - 1 set; an empty range gives all zeros.
  auto columns = [&](int from, int to) {
    std::vector<uint64_t> row(static_cast<size_t>(stride_), 0);
    for (int c = from; c < to; ++c) row[c / 64] |= uint64_t{1} << (c % 64);
    return row;
  };
  rectMask_ = columns(2, w + 2);
  zeroRow_.assign(static_cast<size_t>(stride_), 0);
  // Margin pixels beyond the work area; they exist only next to its borders.
  outsideAbove_ = std::max(0, 2 - rect.top);
  // e.g. a rectangle whose bottom() is 1200 has two margin rows past the work area: 1200 + 2 -
  // 1200 = 2.
  outsideBelow_ = std::max(0, rect.bottom() + 2 - kWorkRows);
  wholeRow_ = columns(0, w + 4);
  outsideColumns_.clear();
  // Left margin columns before work column 0: bits 0 and 1 for left 0, bit 0 for left 1, none from
  // left 2 on.
  const std::vector<uint64_t> left = columns(0, 2 - rect.left);
  const std::vector<uint64_t> right = columns(kWorkColumns + 2 - rect.left, w + 4);
  // Only words with bits set are kept, so MarkOutside does nothing for a rectangle well inside the
  // work area.
  for (int k = 0; k < stride_; ++k)
    if (const uint64_t m = left[k] | right[k]; m != 0) outsideColumns_.emplace_back(k, m);
}

void WorkArea::MarkOutside(int extRow, uint64_t* row) const {
  if (extRow < outsideAbove_ || extRow >= rect_.height + 4 - outsideBelow_) {
    for (int k = 0; k < words_; ++k) row[k] |= wholeRow_[k];
    return;
  }
  for (const auto& [k, bits] : outsideColumns_) row[k] |= bits;
}

uint8_t WorkArea::Gray(int column, int row) const {
  return gray_[static_cast<size_t>(row - rect_.top) * rect_.width + (column - rect_.left)];
}

bool WorkArea::ObjectAt(int column, int row) const {
  // Coordinates outside the work area read false before the margin is reached, so marks set by
  // MarkOutside never show here.
  if (column < 0 || row < 0 || column >= kWorkColumns || row >= kWorkRows) return false;
  const int ec = column - rect_.left + 2, er = row - rect_.top + 2;
  if (ec < 0 || er < 0 || ec >= rect_.width + 4 || er >= rect_.height + 4) return false;
  return (BitRow(er)[ec / 64] >> (ec % 64)) & 1;
}

uint8_t WorkArea::Binary(int column, int row) const { return ObjectAt(column, row) ? 0 : 255; }

void WorkArea::BinaryRow(int row, uint8_t* out) const {
  // The row starts with two margin columns.
  detail::ExpandBits(BitRow(row - rect_.top + 2), 2, rect_.width, out);
}

BinaryPicture WorkArea::Picture() const {
  // Pictures of earlier passes that nobody holds any more lend their
  // storage, so that a pass allocates nothing once the pane has run.
  constexpr size_t kKeptPictures = 64;
  BinaryPicture picture;
  picture.rect_ = rect_;
  picture.stride_ = stride_;
  // A use count of 1 means only pictures_ still holds the buffer.
  auto unused = std::find_if(pictures_.begin(), pictures_.end(),
                             [](const auto& p) { return p.use_count() == 1; });
  if (unused != pictures_.end()) {
    picture.bits_ = *unused;
  } else {
    picture.bits_ = std::make_shared<std::vector<uint64_t>>();
    // Past 64 kept buffers, new storage belongs to the picture alone and is freed with it.
    if (pictures_.size() < kKeptPictures) pictures_.push_back(picture.bits_);
  }
  // Starts at bit row 2, past the two upper margin rows; each copied row keeps its margin columns.
  const uint64_t* first = BitRow(2);
  picture.bits_->assign(first, first + static_cast<size_t>(std::max(0, rect_.height)) * stride_);
  return picture;
}

void BinaryPicture::PaintRow(int row, int column, int count, int bytesPerPixel,
                             uint8_t* out) const {
  detail::PaintBits(RowBits(row), column - rect_.left + 2, count, bytesPerPixel, out);
}

uint8_t BinaryPicture::Value(int column, int row) const {
  const int c = column - rect_.left + 2;
  return ((RowBits(row)[c / 64] >> (c % 64)) & 1) ? 0 : 255;
}

void BinaryPicture::Row(int row, uint8_t* out) const {
  detail::ExpandBits(RowBits(row), 2, rect_.width, out);
}

StepMessage PaintWorkArea(const ImageView& picture, const WorkArea& work) {
  const Rect& r = work.rect_;
  if (r.empty()) return kSelectionAreaError;
  if (picture.bitsPerPixel != 24 && picture.bitsPerPixel != 8) return kImageFormatError;
  // Rows and columns beyond the picture are not written.
  const int right = std::min(r.right(), picture.width);
  const int bottom = std::min(r.bottom(), picture.height);
  for (int y = r.top; y < bottom; ++y)
    detail::PaintBits(work.BitRow(y - r.top + 2), 2, right - r.left, picture.bitsPerPixel / 8,
                      picture.Row(y) + static_cast<ptrdiff_t>(r.left) * (picture.bitsPerPixel / 8));
  return kNoMessage;
}

void SortByField(std::vector<std::string>& entries, int field) {
  std::vector<std::pair<double, std::string>> keyed;
  keyed.reserve(entries.size());
  for (std::string& e : entries) {
    std::string piece;
    size_t start = 0;
    // Field 1 is the text before the first comma; a field past the last comma gives empty text.
    // E.g. field 2 of "3,40,1.5,2.0" is "40".
    for (int i = 1; i <= field; ++i) {
      size_t at = e.find(',', start);
      piece = e.substr(start, at == std::string::npos ? std::string::npos : at - start);
      start = at == std::string::npos ? e.size() : at + 1;
    }
    // Texts that do not parse sort as 0. Entries are moved out here and only refilled after the
    // sort.
    keyed.emplace_back(ParseDouble(piece).value_or(0), std::move(e));
  }
  // A stable sort keeps equal values in order, as the exchange sort did.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < entries.size(); ++i) entries[i] = std::move(keyed[i].second);
}

}  // namespace orvanto::inspect
