#pragma once
// One inspection pass over a pane: every inspected frame of the pane's shape
// list and every repeated copy, in list order. The pass gives what is to be
// drawn on the displayed picture, in drawing order, and the pane verdict.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/image.h"
#include "core/base/status.h"
#include "core/inspect/inspect_frame.h"
#include "core/shapes/shape_record.h"

namespace orvanto::inspect {

enum class PaneVerdict { kUndecided, kOk, kNg };
// "OK", "NG", or "" when nothing was judged.
std::string_view PaneVerdictName(PaneVerdict verdict);

// The bounds of a record's shape in the pane, each edge held within
// kCoordinateLimit.
Rect ClampedBoundsOf(const shapes::TShapeRecord& record);

enum class OutlineFigure { kLine, kRectangle, kEllipse };

// What DrawShapeOutline draws for a shape of this kind over a copy rectangle
// (picture pixels): a line from (x1, y1) to (x2, y2), or the rectangle or
// the ellipse inside (x1, y1, x2, y2). Nothing for a diagonal line of another
// figure style or an unknown kind.
struct Outline {
  OutlineFigure figure = OutlineFigure::kRectangle;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
std::optional<Outline> DrawShapeOutline(int kind, shapes::TShapeStyle style, const Rect& copy,
                                        int clearWidth);

// A repeat pattern: A copies along x with step dx, B along y with step dy.
// A count of 0 or less gives no copies.
struct RepeatPattern {
  int countX = 1, countY = 1, stepX = 0, stepY = 0;
  bool operator==(const RepeatPattern&) const = default;
};
// Empty text, or a text that is not four integers: no pattern.
std::optional<RepeatPattern> ParseRepeatText(std::string_view text);

// The most copies along x and along y, as the repeat window gives them.
inline constexpr int kMaxRepeatCount = 100;
// Whether neither count asks for more than kMaxRepeatCount copies.
bool WithinRepeatLimit(const RepeatPattern& pattern);

struct PaneItem {
  enum Kind { kBinaryArea, kVerdict, kOutline };
  Kind kind = kVerdict;
  Rect rect;             // binary area, or the rectangle the verdict belongs to
  BinaryPicture binary;  // kBinaryArea
  int code = 0;          // kVerdict
  std::string text;
  shapes::TColor color = shapes::clLime;  // verdict text or outline
  StepMessage message = kNoMessage;       // kVerdict: the grab's message
  Outline outline;                        // kOutline
};

struct PaneInput {
  ImageView frame;                      // the analysed picture
  int pictureLeft = 0, pictureTop = 0;  // the picture's position in the pane
  const shapes::ShapeList* records = nullptr;
  bool cameraBound = true;
  bool inspecting = true;
  int clearWidth = 2;
  VerdictTexts texts = EnglishVerdictTexts();
};

struct PaneResult {
  bool processed = false;  // false: camera not bound, the LED keeps its state
  std::vector<PaneItem> items;
  PaneVerdict verdict = PaneVerdict::kUndecided;
  // The LED read-out: caption, and the lit-segment colour unless undecided.
  std::string ledCaption;
  std::optional<shapes::TColor> ledColor;
  // Not ok when a record was skipped, frame and copies alike, because its
  // repeat pattern asks for more copies than WithinRepeatLimit allows; tells
  // the first such record and its pattern.
  Status status;
  std::optional<RepeatPattern> skippedPattern;  // that record's pattern
};

PaneResult InspectPane(const PaneInput& input, WorkArea& work);

}  // namespace orvanto::inspect
