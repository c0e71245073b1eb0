#pragma once
// The drag mode of the shape control: the handles of a drag rectangle, the
// cursor its position gives, what a press starts (move or which edges) and
// where a move puts the figure inside the limit rectangle. Pure rules; the
// TDragRect control routes its mouse events here.

#include <optional>
#include <vector>

#include "core/base/geometry.h"
#include "core/shapes/shape_record.h"

namespace orvanto::shapes {

enum class DragCursor { SizeAll, SizeWE, SizeNS, SizeNWSE, SizeNESW };

// What a press started: 0 nothing, 1 move, or edge bits (left 2, right 4,
// top 8, bottom 16; corners combine two).
enum DragSizing : int {
  kDragIdle = 0,
  kDragMove = 1,
  kDragLeft = 2,
  kDragRight = 4,
  kDragTop = 8,
  kDragBottom = 16,
};

// The centres of the handles an idle drag rectangle of that size shows
// (points: the control's point list, for polygons, rings and pies).
std::vector<Point> DragHandles(TShapeStyle style, int width, int height,
                               const std::vector<Point>& points);

// The cursor at (x, y) of an idle drag rectangle; nothing where it stays as
// it was.
std::optional<DragCursor> DragCursorAt(TShapeStyle style, int width, int height, int x, int y);

// The sizing a left press at (x, y) starts under that cursor (nothing:
// kDragIdle).
int DragSizingFor(std::optional<DragCursor> cursor, int x, int y);

// The state of one drag, from the press to the release.
struct DragState {
  int sizing = kDragIdle;
  Point down;          // the press, in the drag rectangle's coordinates
  Rect start;          // the figure's bounds at the press
  TShapeStyle style = TShapeStyle::ssRectangle;
  Rect limit;          // the area the figure stays in (taken to start at 0, 0)
};

// Where the figure goes while the mouse is at `mouse` (in the parent's
// coordinates); `bounds` are the drag rectangle's current bounds (as shrunk
// at the press). A diagonal may change between ssMLine and ssPLine.
Rect DragTo(const DragState& drag, Rect bounds, Point mouse, TShapeStyle& style);

}  // namespace orvanto::shapes
