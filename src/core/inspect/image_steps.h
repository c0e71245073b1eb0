#pragma once
// The image steps of one inspection frame: frame rectangle, gray values,
// automatic threshold, black-and-white picture, noise removal, objects.
//
// The steps work on a WorkArea that holds one frame rectangle at a time. A
// frame is processed only where it lies inside the picture and inside the
// work area of 1200 rows by 4800 columns. After binarisation the frame is
// kept as bit rows (1 object, 0 background) with a margin of two pixels
// around the rectangle: growth marks pixels there and shrinking reads them
// as the last growth left them; a margin pixel outside the work area never
// counts against an object pixel.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/geometry.h"
#include "core/base/image.h"

namespace orvanto::inspect {

inline constexpr int kWorkRows = 1200;
inline constexpr int kWorkColumns = 4800;
// Labelling stops after this many objects.
inline constexpr int kMaxObjects = 51;

// Coordinates far outside any picture are held at this distance, so that
// moving a rectangle by any amount a shape or pattern holds never overflows.
inline constexpr int64_t kCoordinateLimit = int64_t{1} << 28;
inline int ClampCoordinate(int64_t v) {
  return static_cast<int>(v < -kCoordinateLimit ? -kCoordinateLimit
                                                : (v > kCoordinateLimit ? kCoordinateLimit : v));
}

// The rectangle moved by (dx, dy), each edge held within the limit above.
inline Rect ClampedMove(const Rect& r, int64_t dx, int64_t dy) {
  return Rect::FromEdges(ClampCoordinate(r.left + dx), ClampCoordinate(r.top + dy),
                         ClampCoordinate(int64_t{r.left} + r.width + dx),
                         ClampCoordinate(int64_t{r.top} + r.height + dy));
}

struct TRectSpans {
  int firstRow = 0, firstColumn = 0, rowEnd = 0, columnEnd = 0, width = 0, height = 0;
};

// Messages of the steps, as text numbers of the language table.
enum StepMessage : int {
  kNoMessage = 0,
  kImageSourceError = 52,    // "Image source error!"
  kSelectionAreaError = 53,  // "Selection area error!"
  kImageFormatError = 54,    // "Image format error!"
};

// The frame rectangle in picture pixels of shape bounds in the pane: moved by
// the picture's position, a top or left beyond the picture pulled back to
// its last row or column, right and bottom cut at the picture's size, and a
// start left of or above the picture cut at 0.
Rect FrameRect(const Rect& bounds, int pictureLeft, int pictureTop, int width, int height);
TRectSpans RectSpans(const Rect& rect);

// One accepted object: its label (1 to 51), area in pixels and mean column
// and row in picture pixels.
struct ObjectEntry {
  int label = 0;
  int area = 0;
  float x = 0;
  float y = 0;
  bool operator==(const ObjectEntry&) const = default;
};
// "label,area,x,y" with seven decimals for x and y.
std::string FormatObjectEntry(const ObjectEntry& entry);

struct LabelResult {
  std::vector<ObjectEntry> objects;  // accepted objects in the order found
  bool stoppedAtLimit = false;       // the 51st object was reached
};

// Instruction sets the steps use where the processor has them. Every level
// gives the same results; the tests run the steps on each one.
enum class SimdLevel { kPortable = 0, kSsse3 = 1, kAvx2 = 2, kAvx512 = 3 };
// The highest level this processor runs.
SimdLevel SupportedSimdLevel();
// The steps use at most `level` from now on (never more than the processor
// runs); returns the limit in force before. For the tests and the bench.
SimdLevel LimitSimdLevel(SimdLevel level);

// The binary picture of a frame rectangle as a pane shows it, one bit per
// pixel.
class BinaryPicture {
 public:
  const Rect& rect() const { return rect_; }
  bool empty() const { return rect_.empty(); }
  // At picture coordinates inside rect(): 0 object, 255 background.
  uint8_t Value(int column, int row) const;
  // The values of one picture row of rect(), left to right.
  void Row(int row, uint8_t* out) const;
  // Writes the values of `count` pixels of a row, from `column` on, as
  // pixels of 1 byte (the value) or 3 bytes (blue = green = red = value).
  void PaintRow(int row, int column, int count, int bytesPerPixel, uint8_t* out) const;

 private:
  friend class WorkArea;
  const uint64_t* RowBits(int row) const {
    return bits_->data() + static_cast<size_t>(row - rect_.top) * stride_;
  }

  Rect rect_;
  int stride_ = 0;  // words per row
  // Rows of the rectangle, column c at bit c + 2; shared by copies, never
  // changed once made.
  std::shared_ptr<std::vector<uint64_t>> bits_;
};

class WorkArea {
 public:
  // The rectangle the steps work on (the frame clipped to picture and work
  // area); empty before the first grab.
  const Rect& rect() const { return rect_; }
  const std::array<uint32_t, 256>& histogram() const { return histogram_; }
  // Values at picture coordinates inside rect(): the gray value after
  // GrabGray, the binary value (0 object, 255 background) after Binarize.
  uint8_t Gray(int column, int row) const;
  uint8_t Binary(int column, int row) const;
  // The bit of a margin or rectangle pixel: true for object. Pixels more
  // than two outside the rectangle, and pixels outside the work area, read
  // false.
  bool ObjectAt(int column, int row) const;
  // The binary values of one picture row of rect(), left to right.
  void BinaryRow(int row, uint8_t* out) const;
  // The binary picture of rect() as it is now.
  BinaryPicture Picture() const;

 private:
  friend StepMessage GrabGray(const ImageView&, const Rect&, WorkArea&);
  friend int Binarize(bool, WorkArea&);
  friend void GrowObjects(WorkArea&);
  friend void ShrinkObjects(WorkArea&);
  friend LabelResult LabelObjects(const WorkArea&, int, int);
  friend StepMessage PaintWorkArea(const ImageView&, const WorkArea&);

  void Reset(const Rect& rect);
  uint64_t* BitRow(int extRow) { return bits_.data() + static_cast<size_t>(extRow) * stride_; }
  const uint64_t* BitRow(int extRow) const {
    return bits_.data() + static_cast<size_t>(extRow) * stride_;
  }
  // Sets the margin pixels of bit row extRow that lie outside the work
  // area: they count as object for the shrinks and are never shown.
  void MarkOutside(int extRow, uint64_t* row) const;

  Rect rect_;
  int words_ = 0;   // 64-bit words per bit row of rectangle plus margins
  int stride_ = 0;  // words from one bit row to the next: words_ rounded up
                    // to whole groups of four, the extra words always 0
  std::vector<uint8_t> gray_;
  std::array<uint32_t, 256> histogram_{};
  std::vector<uint32_t> pairs_;     // counts of neighbouring gray pairs; 0 between grabs
  std::vector<uint64_t> bits_;      // (height + 4) rows of stride_ words
  std::vector<uint64_t> scratch_;   // same size, the result of a pass being made
  std::vector<uint64_t> rectMask_;  // the rectangle's columns in one bit row
  std::vector<uint64_t> zeroRow_;   // a bit row of background
  // Storage of the binary pictures handed out, used again once nobody
  // holds them any more.
  mutable std::vector<std::shared_ptr<std::vector<uint64_t>>> pictures_;
  // Margin pixels beyond the work area: whole bit rows above and below it,
  // the columns of every bit row left and right of it (word, bits).
  int outsideAbove_ = 0, outsideBelow_ = 0;
  std::vector<uint64_t> wholeRow_;  // columns 0 to width + 3
  std::vector<std::pair<int, uint64_t>> outsideColumns_;
};

// Gray values of the rectangle: (blue + green + red) / 3 of a 24-bit picture,
// the bytes of an 8-bit one. Nothing is grabbed for an empty rectangle (53),
// a picture without pixel format (52) or another depth (54).
StepMessage GrabGray(const ImageView& picture, const Rect& rect, WorkArea& work);

// Minimum within-class variance threshold (1 to 255) of a histogram, in
// single precision with the terms in the order of the classic formula; 128
// when the best t is 0.
int OtsuThreshold(const std::array<uint32_t, 256>& histogram);

// Objects become 0, background 255: with dark objects a gray value below the
// threshold is object, with bright objects one at or above it. Returns the
// threshold.
int Binarize(bool brightObjects, WorkArea& work);

// 5 x 5 growth: a pixel becomes object when another object pixel lies within
// two steps; the marks outside the rectangle are kept for the shrinks.
void GrowObjects(WorkArea& work);
// 5 x 5 shrink: an object pixel stays only when all 24 neighbours are object.
void ShrinkObjects(WorkArea& work);
// Grow, shrink, shrink, grow.
void RemoveNoise(WorkArea& work);

// The 8-connected objects of the rectangle in scan order of their first
// pixel; at most 51 are measured, those of sizeMin to sizeMax pixels
// (inclusive) are listed.
LabelResult LabelObjects(const WorkArea& work, int sizeMin, int sizeMax);

// Writes the binary values into the picture (gray bytes for 24-bit, the byte
// for 8-bit).
StepMessage PaintWorkArea(const ImageView& picture, const WorkArea& work);

// Sorts comma texts ascending by the number in the 1-based field; equal
// values keep their order.
void SortByField(std::vector<std::string>& entries, int field);

}  // namespace orvanto::inspect
