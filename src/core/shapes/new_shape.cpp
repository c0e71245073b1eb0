/*
 * Builds the record of a shape the operator has just drawn, with its pen in the given colour, and
 * later copies the record's own Color back into the part of the shape that paints it before a
 * save. Which part that is depends on the kind, so the two functions must agree on the kind
 * constants.
 */
#include "core/shapes/new_shape.h"

#include "core/inspect/default_params.h"

namespace orvanto::shapes {

TShapeRecord NewShapeRecord(int kind, const Rect& bounds, TColor color) {
  TShapeRecord r;
  r.Kind = kind;
  r.Color = color;
  ShapeProperties& s = r.Shape;
  s.Tag = kind;
  // Only a frame gets the default inspection parameters and check mask; every other kind keeps the
  // record's default Params and Hint.
  if (kind == skFrame) {
    r.Params = std::string(inspect::kDefaultInspectParams);
    s.Hint = std::string(inspect::kDefaultCheckMask);
  }
  s.Left = bounds.left;
  s.Top = bounds.top;
  s.Width = bounds.width;
  s.Height = bounds.height;
  s.BrushStyle = TBrushStyle::bsClear;
  s.PenColor = color;
  // Any kind without its own case, such as skFrame and skFreeLine, is drawn as a rectangle.
  switch (kind) {
    case skVerticalLine:
      s.Shape = TShapeStyle::ssVLine;
      break;
    case skHorizontalLine:
      s.Shape = TShapeStyle::ssHLine;
      break;
    case skCircle:
      s.Shape = TShapeStyle::ssEllipse;
      break;
    default:
      s.Shape = TShapeStyle::ssRectangle;
      break;
  }
  return r;
}

void RestoreColorForSaving(TShapeRecord& record) {
  switch (record.Kind) {
    case skVerticalLine:
    case skHorizontalLine:
      record.Shape.BrushColor = record.Color;
      break;
    case skFrame:
    case skCircle:
      record.Shape.PenColor = record.Color;
      break;
    // Kinds not listed are left untouched, so whatever pen or brush colour they hold at that
    // moment is what gets saved.
    default:
      break;
  }
}

}  // namespace orvanto::shapes
