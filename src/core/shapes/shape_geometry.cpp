/*
 * Computes, without side effects, where an overlay shape goes while it is drawn or edited on a
 * camera pane. NewShapeRect gives the start, and RubberBand reshapes it for a mouse position.
 * EditModeAt takes the cursor ShapeCursorAt returns, and ResizeShape the mode bits EditModeAt
 * returns. FreeLineStyleAfterResize takes the bounds ResizeShape gives, and DragLine a limit from
 * VerticalLineLimit or HorizontalLineLimit. kStatusRows keeps mouse rows and moved shapes above
 * the pane's status line.
 */
#include "core/shapes/shape_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace orvanto::shapes {

namespace {

// At least `low`, then at most `high`: `high` wins when they cross.
int Clamp(int v, int low, int high) { return std::min(std::max(v, low), high); }

// The span of anchor and mouse, each side |difference| + 1 long.
Rect Span(Point anchor, Point mouse) {
  // Example: anchor (10, 10) and mouse (7, 12) give left 7, top 10 and a size of 4 x 3.
  return {std::min(mouse.x, anchor.x), std::min(mouse.y, anchor.y),
          std::abs(anchor.x - mouse.x) + 1, std::abs(anchor.y - mouse.y) + 1};
}

// The pane's status line covers its 19 bottom rows, so the last row a
// drawing mouse reaches is pane height - 20.
constexpr int kStatusRows = 19;

}  // namespace

// Example with c = 1 and L = 1: a vertical line pressed at x 50 gets the edges 49 and 52, so it is
// 3 pixels wide with column 50 in its middle.
Rect NewShapeRect(int kind, Point press, LineWidths widths, Size client) {
  const int c = widths.margin(), l = widths.lineWidth;
  switch (kind) {
    case skVerticalLine:
      return Rect::FromEdges(press.x - c, -c, press.x + c + l, client.height + c);
    case skHorizontalLine:
      return Rect::FromEdges(-c, press.y - c, client.width + c, press.y + c + l);
    default:
      return {press.x, press.y, 0, 0};
  }
}

ShapeGeometry RubberBand(int kind, const ShapeGeometry& shape, Point anchor, Point mouse, Size pane,
                         LineWidths widths, bool shift) {
  const int a = Clamp(mouse.x, 0, pane.width - 1);
  // Rows stop at pane height - 20, the last row above the status line.
  const int b = Clamp(mouse.y, 0, pane.height - kStatusRows - 1);
  const int c = widths.margin();
  ShapeGeometry out = shape;
  Rect& r = out.bounds;
  switch (kind) {
    case skVerticalLine:
      // Only the position changes: it is offset by the margin, so the drawn column lands on the
      // mouse column.
      r.left = a - c;
      break;
    case skHorizontalLine:
      r.top = b - c;
      break;
    case skFrame:
    case skCircle:
      r = Span(anchor, {a, b});
      // A press without moving spans 1 x 1 and becomes 2 x 2; a side of 3 or more is kept.
      if (r.width < 3) r.width = 2;  // the smallest drawn frame is 2 x 2
      if (r.height < 3) r.height = 2;
      break;
    case skFreeLine: {
      const bool above = b < anchor.y, leftOf = a < anchor.x;
      // The rising diagonal is picked when the mouse is above and right of the anchor, or below
      // and left of it: anchor (10, 10) and mouse (14, 6) give ssPLine.
      out.style = above != leftOf ? TShapeStyle::ssPLine : TShapeStyle::ssMLine;
      if (!shift) {
        r = Span(anchor, {a, b});
        break;
      }
      const int dx = std::abs(anchor.x - a), dy = std::abs(anchor.y - b);
      // Example: anchor (10, 10) and mouse (13, 16) give dx 3 and dy 6, hence vertical bounds 10,
      // 10, 1 x 7. Mouse (13, 13) gives a 4 x 4 diagonal.
      if (dy < dx) {  // horizontal
        r = {std::min(a, anchor.x), anchor.y, dx + 1, 1};
      } else {  // vertical, or diagonal when dx = dy
        r = {anchor.x, std::min(b, anchor.y), dx >= dy ? dx + 1 : 1, dy + 1};
      }
      break;
    }
    default:
      break;
  }
  return out;
}

ShapeCursor ShapeCursorAt(int kind, TShapeStyle style, Point at, Size size, ShapeCursor current) {
  const Edges e = Rect{0, 0, size.width, size.height}.EdgeBandsAt(at, 5);
  const bool left = HasEdges(e, Edges::kLeft), right = HasEdges(e, Edges::kRight);
  const bool top = HasEdges(e, Edges::kTop), bottom = HasEdges(e, Edges::kBottom);
  const bool nwse = (left && top) || (right && bottom);
  const bool nesw = (left && bottom) || (right && top);
  switch (kind) {
    case skVerticalLine:
    case skHorizontalLine:
      return ShapeCursor::SizeAll;
    case skFrame:
    case skCircle:
      if (nwse) return ShapeCursor::SizeNWSE;
      if (nesw) return ShapeCursor::SizeNESW;
      if (left || right) return ShapeCursor::SizeWE;
      if (top || bottom) return ShapeCursor::SizeNS;
      return ShapeCursor::SizeAll;
    case skFreeLine:
      // The corners where the drawn line ends size it; a line narrower
      // than two bands has both ends' corners and the others at once.
      if (style == TShapeStyle::ssMLine && nwse) return ShapeCursor::SizeNWSE;
      if (style == TShapeStyle::ssPLine && nesw) return ShapeCursor::SizeNESW;
      // What is left here is the corners of the other diagonal, the top and bottom bands and the
      // inside, all of which move; a side band keeps `current`.
      if (nwse || nesw || (!left && !right)) return ShapeCursor::SizeAll;
      return current;
    default:
      return current;
  }
}

int EditModeAt(int kind, ShapeCursor cursor, Point at, Size size) {
  using namespace edit_mode;
  // Columns and rows 0 to 4 count as the left or top edge: a frame showing SizeWE pressed at x 2
  // drags its left side, and pressed at x 80 its right side.
  const bool farX = at.x > 4, farY = at.y > 4;
  switch (kind) {
    case skVerticalLine:
    case skHorizontalLine:
      if (cursor != ShapeCursor::SizeAll) return kNone;
      return size.width > size.height ? kLineUpAndDown : kLineSideways;
    case skFrame:
    case skCircle:
      switch (cursor) {
        case ShapeCursor::SizeWE:
          return farX ? kRight : kLeft;
        case ShapeCursor::SizeNS:
          return farY ? kBottom : kTop;
        default:
          break;
      }
      [[fallthrough]];
    default:  // free lines and the corners of frames and circles
      switch (cursor) {
        case ShapeCursor::SizeNWSE:
          return farX ? kBottomRight : kTopLeft;
        case ShapeCursor::SizeNESW:
          return farX ? kTopRight : kBottomLeft;
        default:
          return kMove;
      }
  }
}

Point DragMouse(Point at, const Rect& bounds, Size pane) {
  int x = at.x + bounds.left;
  if (x > pane.width) x = pane.width - 1;
  return {x, std::min(at.y + bounds.top, pane.height - kStatusRows - 1)};
}

Rect MoveShape(const Rect& bounds, Point mouse, Point grab, Size pane) {
  Rect r = bounds;
  // Example: in a 640 x 480 pane, a shape 50 high keeps its top at most 411, so its last row is
  // 460, just above the status line. A shape too tall for that room gets the upper limit, which
  // may be negative.
  r.top = Clamp(mouse.y - grab.y, 0, pane.height - r.height - kStatusRows);
  r.left = Clamp(mouse.x - grab.x, 0, pane.width - r.width);
  return r;
}

Rect ResizeShape(const Rect& bounds, int mode, Point mouse, const Rect& grabbed) {
  using namespace edit_mode;
  Rect r = bounds;
  if (mode & kLeft) {
    // Example: grabbed left 10 and width 20 (right edge 30), with the left edge dragged to x 40:
    // left becomes 30 and width 11, so the shape flips past its old right edge.
    r.left = std::min(mouse.x, grabbed.right());
    r.width = std::abs(mouse.x - grabbed.right()) + 1;
  }
  if (mode & kRight) {
    r.left = std::min(grabbed.left, mouse.x);
    r.width = std::abs(mouse.x - grabbed.left) + 1;
  }
  if (mode & kTop) {
    r.top = std::min(mouse.y, grabbed.bottom());
    r.height = std::abs(mouse.y - grabbed.bottom()) + 1;
  }
  if (mode & kBottom) {
    r.top = std::min(grabbed.top, mouse.y);
    r.height = std::abs(mouse.y - grabbed.top) + 1;
  }
  return r;
}

TShapeStyle FreeLineStyleAfterResize(Point mouse, const Rect& grabbed, const Rect& bounds) {
  // a and b tell whether the mouse lies at or past the fixed vertical and horizontal edges.
  // Example: grabbed 10, 10, 20 x 20, bottom right corner dragged to (40, 5): top is 5, so b
  // compares 5 with 30 and is false, a is true, and the result is ssPLine.
  const bool a = mouse.x == bounds.left ? mouse.x >= grabbed.right() : mouse.x >= grabbed.left;
  const bool b = mouse.y == bounds.top ? mouse.y >= grabbed.bottom() : mouse.y >= grabbed.top;
  return a != b ? TShapeStyle::ssPLine : TShapeStyle::ssMLine;
}

std::optional<LineDrag> DragLine(int position, int delta, int grabbedSize, int margin,
                                 std::optional<int> limit) {
  const int moved = position + delta;
  // The lower stop is checked first, and it holds even when no limit is given.
  if (moved < -margin) return LineDrag{-margin, false};
  if (!limit) return std::nullopt;
  // Example: Left 600 dragged by 50, with width 3 and limit 641: 653 passes the limit, so the line
  // stops at 638 with its far side on 641.
  return LineDrag{moved + grabbedSize > *limit ? *limit - grabbedSize : moved, true};
}

std::optional<int> VerticalLineLimit(int pane, int monitorCount, int clientWidth, int monitor0Width,
                                     int monitor1Width, int margin) {
  if (monitorCount == 1) return clientWidth + margin;
  if (monitorCount == 2) return (pane == 2 ? monitor1Width : monitor0Width) + margin;
  return std::nullopt;
}

std::optional<int> HorizontalLineLimit(int monitorCount, int pane1Height, int ownPaneHeight,
                                       int margin) {
  // Example: pane 1 480 high and c = 1 give 462.
  if (monitorCount == 1) return pane1Height + margin - kStatusRows;
  if (monitorCount == 2) return ownPaneHeight + margin - kStatusRows;
  return std::nullopt;
}

ArrowMove MoveByArrow(int kind, ArrowKey key, int step, const Rect& bounds, Size area,
                      LineWidths widths) {
  const int reach = widths.margin() + widths.lineWidth;  // c + L
  ArrowMove m{bounds, false};
  Rect& r = m.bounds;
  const bool horizontalKey = key == ArrowKey::Left || key == ArrowKey::Right;
  switch (kind) {
    case skVerticalLine:
      if (!horizontalKey) break;
      m.readOut = true;
      // A shape not narrower than it is high is not moved, though its place is still read out.
      if (r.width >= r.height) break;
      // The drawn column, at Left + c, stays inside the area. With c = 1, L = 1 and an area 640
      // wide, Right stops at Left 638 (column 639) and Left stops at Left -1 (column 0).
      if (key == ArrowKey::Left && step < r.left + reach) r.left -= step;
      if (key == ArrowKey::Right && area.width - step >= r.left + reach) r.left += step;
      break;
    case skHorizontalLine:
      if (horizontalKey) break;
      m.readOut = true;
      if (r.height >= r.width) break;
      if (key == ArrowKey::Up && step < r.top + reach) r.top -= step;
      if (key == ArrowKey::Down && area.height - step >= r.top + reach) r.top += step;
      break;
    default:
      m.readOut = true;
      switch (key) {
        case ArrowKey::Left:
          if (r.left >= step) r.left -= step;
          break;
        case ArrowKey::Right:
          // The whole step must fit: with its right edge at 635 in an area 640 wide, a step of 10
          // is refused even though 5 pixels are free.
          if (area.width - step >= r.right()) r.left += step;
          break;
        case ArrowKey::Up:
          if (r.top >= step) r.top -= step;
          break;
        case ArrowKey::Down:
          if (area.height - step >= r.bottom()) r.top += step;
          break;
      }
      break;
  }
  return m;
}

}  // namespace orvanto::shapes
