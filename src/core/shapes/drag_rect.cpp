/*
 * Implements the drag companion as a small state machine, driven by the window's mouse events in
 * this order: idle moves, a press, moves while sizing, a release. While idle, `bounds_` is the
 * shape grown by `kMargin`, and `MouseMove` only picks a cursor from where the mouse lies.
 * `MouseDown` shrinks the companion onto the shape, records the press and the start bounds, and
 * turns the cursor into sizing bits. Later moves then clamp the mouse to the limit and move or
 * resize relative to `start_`. `MouseUp` commits `bounds_` into `shape_` and grows the companion
 * back.
 */
#include "core/shapes/drag_rect.h"

#include <algorithm>
#include <cstdlib>

namespace orvanto::shapes {

namespace {

constexpr int kMargin = 2;  // the companion lies this far outside the shape

// A negative `by` shrinks the rectangle; for example, {10, 10, 20, 20} grown by 2 gives {8, 8, 24,
// 24}.
Rect Grown(const Rect& r, int by) {
  return {r.left - by, r.top - by, r.width + 2 * by, r.height + 2 * by};
}

// At least `low`, then at most `high`.
int Clamp(int v, int low, int high) { return std::min(std::max(v, low), high); }

// Only these styles get a sizing state on a press; polygons, rings and pies stay idle.
bool Sizable(TShapeStyle s) {
  return s == TShapeStyle::ssRectangle || s == TShapeStyle::ssEllipse ||
         s == TShapeStyle::ssVLine || s == TShapeStyle::ssHLine || s == TShapeStyle::ssMLine ||
         s == TShapeStyle::ssPLine;
}

// One edge pair dragged to `p`: the new start and length, flipping when the
// dragged edge passes the other one.
void DragLowEdge(int p, int start, int length, int& pos, int& size) {
  // `last` is the far edge's last pixel. With start 10 and length 5, `last` is 14; p = 20 gives
  // pos 14 and size 6, while p = 8 gives pos 8 and size 7.
  const int last = start + length - 1;
  if (p > last) {
    pos = last;
    size = p - last;
  } else {
    pos = p;
    size = start + length - p;
  }
}
// With start 10, p = 20 gives pos 10 and size 10, while p = 5 flips to pos 5 and size 6.
void DragHighEdge(int p, int start, int& pos, int& size) {
  if (p > start) {
    pos = start;
    size = p - start;
  } else {
    pos = p;
    size = start - p + 1;
  }
}

}  // namespace

DragRect::DragRect(const Rect& shapeBounds, TShapeStyle style, const Rect& limit)
    : shape_(shapeBounds), bounds_(Grown(shapeBounds, kMargin)), style_(style), limit_(limit) {}

std::vector<Point> DragRect::HandleCentres() const {
  // While sizing, the dotted figure is painted instead of the handles.
  if (sizing_ != kIdle) return {};
  const int w = bounds_.width, h = bounds_.height;
  // Centres sit 2 pixels inside the companion, so each 5 x 5 handle ends exactly at its border.
  const Point top{w / 2, 2}, bottom{w / 2, h - 3}, left{2, h / 2}, right{w - 3, h / 2};
  const std::vector<Point>& p = points_.points();
  switch (style_) {
    case TShapeStyle::ssRectangle:
      return {{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}, top, bottom, left, right};
    case TShapeStyle::ssEllipse:
      return {top, bottom, left, right};
    case TShapeStyle::ssVLine:
      return {top, bottom};
    case TShapeStyle::ssHLine:
      return {left, right};
    case TShapeStyle::ssMLine:
      return {{2, 2}, {w - 3, h - 3}};
    case TShapeStyle::ssPLine:
      return {{w - 3, 2}, {2, h - 3}};
    case TShapeStyle::ssPolygon:
      return p;
    case TShapeStyle::ssRing:
    case TShapeStyle::ssPie:
      return {p.begin(), p.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(p.size(), 4))};
    default:
      return {};
  }
}

Figure DragRect::SizingFigure() const {
  return ShapeFigure(style_, {bounds_.width, bounds_.height}, points_.points());
}

void DragRect::MouseMove(Point at) {
  if (sizing_ == kIdle) {
    const int w = bounds_.width, h = bounds_.height;
    // Corner tests combine two bands, and the side handles need the mouse within 3 pixels of the
    // middle row or column.
    const Edges e = Rect{0, 0, w, h}.EdgeBandsAt(at, 6);
    const bool left = HasEdges(e, Edges::kLeft), right = HasEdges(e, Edges::kRight);
    const bool top = HasEdges(e, Edges::kTop), bottom = HasEdges(e, Edges::kBottom);
    const bool midColumn = std::abs(at.x - w / 2) < 4, midRow = std::abs(at.y - h / 2) < 4;
    const bool nwse = (left && top) || (right && bottom);
    const bool nesw = (left && bottom) || (right && top);
    switch (style_) {
      case TShapeStyle::ssRectangle:
        if (nwse) {
          cursor_ = ShapeCursor::SizeNWSE;
        } else if (nesw) {
          cursor_ = ShapeCursor::SizeNESW;
        } else if ((left || right) && midRow) {
          cursor_ = ShapeCursor::SizeWE;
        } else if (!left && !right && (top || bottom) && midColumn) {
          cursor_ = ShapeCursor::SizeNS;
        } else {
          cursor_ = ShapeCursor::SizeAll;
        }
        break;
      // Zones that match none of these branches leave the previous cursor as it was, as the
      // default styles do.
      case TShapeStyle::ssEllipse:
        // The right zone of an ellipse is a pixel narrower.
        if (midRow && (at.x < 6 || at.x > w - 5)) {
          cursor_ = ShapeCursor::SizeWE;
        } else if (!midRow && midColumn && (top || bottom)) {
          cursor_ = ShapeCursor::SizeNS;
        } else if (!midRow && !midColumn) {
          cursor_ = ShapeCursor::SizeAll;
        }
        break;
      case TShapeStyle::ssMLine:
        cursor_ = nwse ? ShapeCursor::SizeNWSE : ShapeCursor::SizeAll;
        break;
      case TShapeStyle::ssPLine:
        cursor_ = nesw ? ShapeCursor::SizeNESW : ShapeCursor::SizeAll;
        break;
      case TShapeStyle::ssVLine:
      case TShapeStyle::ssHLine:
        cursor_ = ShapeCursor::SizeAll;
        break;
      default:
        break;
    }
    return;
  }
  // The mouse in the parent's coordinates, kept within the limit (taken to
  // start at the parent's origin).
  const int px = Clamp(at.x + bounds_.left, 0, limit_.width);
  const int py = Clamp(at.y + bounds_.top, 0, limit_.height);
  if (sizing_ & kMove) {
    MoveTo(px, py);
  } else {
    ResizeTo(px, py);
  }
}

void DragRect::MoveTo(int px, int py) {
  const int lw = limit_.width, lh = limit_.height;
  switch (style_) {
    case TShapeStyle::ssVLine:
      // The drawn line itself reaches every column from 0 to lw - 1.
      bounds_.left = Clamp(px - down_.x, -(start_.width / 2), lw - 1 - start_.width / 2);
      break;
    case TShapeStyle::ssHLine:
      // A horizontal line only moves up and down.
      bounds_.top = Clamp(py - down_.y, 0, lh - bounds_.height);
      break;
    default:
      bounds_.top = Clamp(py - down_.y, 0, lh - bounds_.height);
      // Subtracting the press offset keeps the grabbed point under the mouse.
      bounds_.left = Clamp(px - down_.x, 0, lw - bounds_.width);
      break;
  }
}

void DragRect::ResizeTo(int px, int py) {
  Rect& b = bounds_;
  // Each edge is computed from `start_`, never from the previous move, so a drag can flip and come
  // back.
  if (sizing_ & kLeft) DragLowEdge(px, start_.left, start_.width, b.left, b.width);
  if (sizing_ & kRight) DragHighEdge(px, start_.left, b.left, b.width);
  if (sizing_ & kTop) DragLowEdge(py, start_.top, start_.height, b.top, b.height);
  if (sizing_ & kBottom) DragHighEdge(py, start_.top, b.top, b.height);
  if (style_ == TShapeStyle::ssMLine || style_ == TShapeStyle::ssPLine) {
    // The diagonal follows the mouse.
    const bool a = px == b.left ? px >= start_.right() : px >= start_.left;
    const bool c = py == b.top ? py >= start_.bottom() : py >= start_.top;
    style_ = a != c ? TShapeStyle::ssPLine : TShapeStyle::ssMLine;
  }
  if (b.width == 0) b.width = 1;
  if (b.height == 0) b.height = 1;
}

void DragRect::MouseDown(bool leftButton, Point at) {
  if (!leftButton) return;
  // The shrink comes first, so `start_` holds the shape's own bounds.
  bounds_ = Grown(bounds_, -kMargin);
  down_ = at;
  start_ = bounds_;
  pressedStyle_ = style_;
  if (!Sizable(style_)) return;
  // On the low side the press picks the left edge, the top-left corner, or the bottom-left corner
  // for NESW.
  const bool low = at.x < 6;
  switch (cursor_) {
    case ShapeCursor::SizeAll:
      sizing_ = kMove;
      break;
    case ShapeCursor::SizeWE:
      sizing_ = low ? kLeft : kRight;
      break;
    case ShapeCursor::SizeNS:
      sizing_ = at.y < 6 ? kTop : kBottom;
      break;
    case ShapeCursor::SizeNWSE:
      sizing_ = low ? kTop | kLeft : kBottom | kRight;
      break;
    case ShapeCursor::SizeNESW:
      sizing_ = low ? kBottom | kLeft : kTop | kRight;
      break;
    default:
      // With the cursor on no handle, nothing is sized.
      sizing_ = kIdle;
      bounds_ = Grown(bounds_, kMargin);
      break;
  }
}

std::optional<ShapeGeometry> DragRect::MouseUp() {
  if (sizing_ == kIdle) {
    // A press that did no sizing leaves the shape unchanged, and the companion is rebuilt around
    // it.
    bounds_ = Grown(shape_, kMargin);
    return std::nullopt;
  }
  // A diagonal that turned gets a new companion: it starts with no cursor.
  if (style_ != pressedStyle_) cursor_ = ShapeCursor::Default;
  shape_ = bounds_;
  bounds_ = Grown(bounds_, kMargin);
  sizing_ = kIdle;
  return ShapeGeometry{shape_, style_};
}

}  // namespace orvanto::shapes
