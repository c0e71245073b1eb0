/*
 * Turns a pane's shape records into drawing items and an overall OK or NG verdict. InspectPane
 * feeds each record in list order to a Pass, which inspects frame shapes and each copy of their
 * repeat pattern on the shared WorkArea, and draws outlines for copies of other shapes. Items are
 * appended in drawing order: a frame's binary picture, for copies its outline, then its verdict.
 * Any failed or unevaluated frame makes the pane NG. It is OK only when some frame was inspected
 * and none failed.
 */
#include "core/inspect/inspect_pane.h"

#include "core/base/text.h"

namespace orvanto::inspect {

// kUndecided gives empty text.
std::string_view PaneVerdictName(PaneVerdict verdict) {
  switch (verdict) {
    case PaneVerdict::kOk:
      return "OK";
    case PaneVerdict::kNg:
      return "NG";
    case PaneVerdict::kUndecided:
      break;
  }
  return "";
}

namespace {

using shapes::TShapeRecord;

class Pass {
 public:
  // Holds references only; input, work area and result must outlive the pass.
  Pass(const PaneInput& in, WorkArea& work, PaneResult& out) : in_(in), work_(work), out_(out) {}

  // Inspects a frame at bounds, paints its binary picture and shows its
  // verdict at `shown`.
  void Frame(const TShapeRecord& record, const Rect& bounds, const Rect* shown) {
    // All frames share one WorkArea, so the binary picture is taken right after inspecting, before
    // the next frame overwrites it.
    FrameOutcome f = InspectFrame(in_.frame, record.Shape.Hint, record.Params, bounds,
                                  in_.pictureLeft, in_.pictureTop, work_);
    // An unevaluated frame paints nothing but still gets a verdict.
    if (f.evaluated) {
      PaneItem paint;
      paint.kind = PaneItem::kBinaryArea;
      paint.rect = work_.rect();
      paint.binary = work_.Picture();
      out_.items.push_back(std::move(paint));
    }
    PaneItem verdict;
    verdict.kind = PaneItem::kVerdict;
    verdict.rect = shown ? *shown : f.rect;
    verdict.code = f.code;
    verdict.text = VerdictText(f.code, in_.texts);
    verdict.color = f.code == 0 ? shapes::clLime : shapes::clRed;
    verdict.message = f.message;
    out_.items.push_back(std::move(verdict));
    // NG is final and OK is set only from undecided, so one failed frame outweighs any number of
    // good ones.
    if (f.code != 0) {
      out_.verdict = PaneVerdict::kNg;
    } else if (out_.verdict == PaneVerdict::kUndecided) {
      out_.verdict = PaneVerdict::kOk;
    }
  }

  void Outline(const TShapeRecord& record, const Rect& copy) {
    auto o = DrawShapeOutline(record.Kind, record.Shape.Shape, copy, in_.clearWidth);
    // Shape kinds without an outline add nothing.
    if (!o) return;
    PaneItem item;
    item.kind = PaneItem::kOutline;
    item.rect = copy;
    item.color = record.Color;
    item.outline = *o;
    out_.items.push_back(std::move(item));
  }

  // The pass over the record at `index` (from 0) of the list.
  void Record(const TShapeRecord& record, size_t index) {
    // Clamped once, so moves by pattern steps cannot overflow.
    const Rect bounds = ClampedBoundsOf(record);
    const auto pattern = ParseRepeatText(record.RepeatText);
    // Only the first oversized pattern is reported. The whole record is skipped, including its
    // original frame.
    if (pattern && !WithinRepeatLimit(*pattern)) {
      if (out_.status.ok()) {
        out_.skippedPattern = *pattern;
        out_.status = {StatusCode::InvalidArgument,
                       "shape " + std::to_string(index + 1) + ": repeat pattern " +
                           record.RepeatText + " asks for more than " +
                           std::to_string(kMaxRepeatCount) + " x " +
                           std::to_string(kMaxRepeatCount) + " copies; skipped"};
      }
      return;
    }
    const int w = in_.frame.width, h = in_.frame.height;
    // A frame with hint "0", or any frame while not inspecting, falls through to outlines only.
    if (record.Kind == shapes::skFrame && in_.inspecting && record.Shape.Hint != "0") {
      const Rect rect = FrameRect(bounds, in_.pictureLeft, in_.pictureTop, w, h);
      Frame(record, bounds, &rect);
      if (!pattern) return;
      // The copies include k = l = 0, so the original position is inspected again as a copy, this
      // time with its outline.
      for (int k = 0; k < pattern->countX; ++k) {
        for (int l = 0; l < pattern->countY; ++l) {
          // Products are taken in int64_t; e.g. k = 50 and step 50000000 give 2500000000, beyond
          // int.
          const int64_t dx = int64_t{k} * pattern->stepX, dy = int64_t{l} * pattern->stepY;
          const Rect shown = ClampedMove(rect, dx, dy);
          // The shown rectangle moves the clipped frame, while inspection moves the unclipped
          // bounds and clips again.
          Copy(record, ClampedMove(bounds, dx, dy), shown);
        }
      }
    } else if (pattern) {
      // Each copy's outline is clipped to the picture.
      for (int k = 0; k < pattern->countX; ++k)
        for (int l = 0; l < pattern->countY; ++l)
          Outline(record, FrameRect(ClampedMove(bounds, int64_t{k} * pattern->stepX,
                                                int64_t{l} * pattern->stepY),
                                    in_.pictureLeft, in_.pictureTop, w, h));
    }
  }

 private:
  // A copy is inspected (its binary picture painted), then its outline is
  // drawn, then its verdict shown.
  void Copy(const TShapeRecord& record, const Rect& bounds, const Rect& shown) {
    Frame(record, bounds, &shown);
    // Frame pushed its verdict last; lifting it off puts the outline between the binary picture
    // and the verdict.
    PaneItem verdict = std::move(out_.items.back());
    out_.items.pop_back();
    Outline(record, shown);
    out_.items.push_back(std::move(verdict));
  }

  const PaneInput& in_;
  WorkArea& work_;
  PaneResult& out_;
};

}  // namespace

Rect ClampedBoundsOf(const shapes::TShapeRecord& record) {
  const auto& s = record.Shape;
  // Edges are summed in int64_t before clamping, so left + width cannot overflow.
  return Rect::FromEdges(ClampCoordinate(s.Left), ClampCoordinate(s.Top),
                         ClampCoordinate(int64_t{s.Left} + s.Width),
                         ClampCoordinate(int64_t{s.Top} + s.Height));
}

std::optional<Outline> DrawShapeOutline(int kind, shapes::TShapeStyle style, const Rect& c,
                                        int clearWidth) {
  // Straight lines sit half the clear width in from the left or top edge; e.g. width 5 gives 2.
  const int h = clearWidth / 2;
  switch (kind) {
    case shapes::skVerticalLine:
      return Outline{OutlineFigure::kLine, c.left + h, c.top, c.left + h, c.bottom()};
    case shapes::skHorizontalLine:
      return Outline{OutlineFigure::kLine, c.left, c.top + h, c.right(), c.top + h};
    case shapes::skFrame:
      return Outline{OutlineFigure::kRectangle, c.left, c.top, c.right(), c.bottom()};
    case shapes::skCircle:
      return Outline{OutlineFigure::kEllipse, c.left, c.top, c.right(), c.bottom()};
    case shapes::skFreeLine:
      // Free lines run corner to corner, with the far corner one pixel inside right() and
      // bottom(): ssMLine from top left down to bottom right, ssPLine from top right down to
      // bottom left.
      if (style == shapes::TShapeStyle::ssMLine)
        return Outline{OutlineFigure::kLine, c.left, c.top, c.right() - 1, c.bottom() - 1};
      if (style == shapes::TShapeStyle::ssPLine)
        return Outline{OutlineFigure::kLine, c.right() - 1, c.top, c.left, c.bottom() - 1};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<RepeatPattern> ParseRepeatText(std::string_view text) {
  // No text means no pattern; a missing comma or a field that does not parse also gives none. The
  // fourth field runs to the end of the text.
  if (text.empty()) return std::nullopt;
  int values[4];
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t at = i < 3 ? text.find(',', start) : text.size();
    if (at == std::string_view::npos) return std::nullopt;
    auto v = ParseInt32(text.substr(start, at - start));
    if (!v) return std::nullopt;
    values[i] = *v;
    start = at + 1;
  }
  return RepeatPattern{values[0], values[1], values[2], values[3]};
}

bool WithinRepeatLimit(const RepeatPattern& pattern) {
  // Only the upper bound is checked; zero or negative counts pass and make no copies.
  return pattern.countX <= kMaxRepeatCount && pattern.countY <= kMaxRepeatCount;
}

PaneResult InspectPane(const PaneInput& in, WorkArea& work) {
  PaneResult out;
  // An unbound pane stays unprocessed, with no items and an undecided verdict.
  if (!in.cameraBound) return out;
  out.processed = true;
  if (in.records != nullptr) {
    Pass pass(in, work, out);
    for (size_t i = 0; i < in.records->size(); ++i) pass.Record((*in.records)[i], i);
  }
  switch (out.verdict) {
    case PaneVerdict::kNg:
      out.ledCaption = "NG";
      out.ledColor = 255;
      break;
    case PaneVerdict::kOk:
      out.ledCaption = "OK";
      out.ledColor = 65280;
      break;
    // The LED caption and colour keep their defaults.
    case PaneVerdict::kUndecided:
      break;
  }
  return out;
}

}  // namespace orvanto::inspect
