#include "core/shapes/drag_rect.h"

#include <algorithm>
#include <cstdlib>

namespace orvanto::shapes {

std::vector<Point> DragHandles(TShapeStyle style, int w, int h, const std::vector<Point>& points) {
  switch (style) {
    case TShapeStyle::ssRectangle:
      return {{2, 2},     {w - 3, 2},     {2, h - 3},     {w - 3, h - 3},
              {w / 2, 2}, {w / 2, h - 3}, {2, h / 2},     {w - 3, h / 2}};
    case TShapeStyle::ssEllipse:
      return {{w / 2, 2}, {w / 2, h - 3}, {2, h / 2}, {w - 3, h / 2}};
    case TShapeStyle::ssVLine: return {{w / 2, 2}, {w / 2, h - 3}};
    case TShapeStyle::ssHLine: return {{2, h / 2}, {w - 3, h / 2}};
    case TShapeStyle::ssMLine: return {{2, 2}, {w - 3, h - 3}};
    case TShapeStyle::ssPLine: return {{w - 3, 2}, {2, h - 3}};
    case TShapeStyle::ssPolygon: return points;
    case TShapeStyle::ssRing:
    case TShapeStyle::ssPie:
      return {points.begin(), points.begin() + std::min<std::ptrdiff_t>(4, std::ssize(points))};
    case TShapeStyle::ssPolyline: return {};
  }
  return {};
}

std::optional<DragCursor> DragCursorAt(TShapeStyle style, int w, int h, int x, int y) {
  const bool left = x < 6, right = x > w - 6, top = y < 6, bottom = y > h - 6;
  const bool middleColumn = std::abs(x - w / 2) < 4, middleRow = std::abs(y - h / 2) < 4;
  switch (style) {
    case TShapeStyle::ssRectangle:
      if ((left && top) || (right && bottom)) return DragCursor::SizeNWSE;
      if ((left && bottom) || (right && top)) return DragCursor::SizeNESW;
      if ((left || right) && middleRow) return DragCursor::SizeWE;
      if ((top || bottom) && middleColumn) return DragCursor::SizeNS;
      return DragCursor::SizeAll;
    case TShapeStyle::ssEllipse:
      // The ellipse's right zone is one pixel narrower.
      if (middleRow && (x < 6 || x > w - 5)) return DragCursor::SizeWE;
      if (!middleRow && middleColumn && (top || bottom)) return DragCursor::SizeNS;
      if (!middleRow && !middleColumn) return DragCursor::SizeAll;
      return std::nullopt;
    case TShapeStyle::ssMLine:
      return (left && top) || (right && bottom) ? DragCursor::SizeNWSE : DragCursor::SizeAll;
    case TShapeStyle::ssPLine:
      return (left && bottom) || (right && top) ? DragCursor::SizeNESW : DragCursor::SizeAll;
    case TShapeStyle::ssVLine:
    case TShapeStyle::ssHLine: return DragCursor::SizeAll;
    default: return std::nullopt;
  }
}

int DragSizingFor(std::optional<DragCursor> cursor, int x, int y) {
  if (!cursor) return kDragIdle;
  switch (*cursor) {
    case DragCursor::SizeAll: return kDragMove;
    case DragCursor::SizeWE: return x < 6 ? kDragLeft : kDragRight;
    case DragCursor::SizeNS: return y < 6 ? kDragTop : kDragBottom;
    case DragCursor::SizeNWSE: return x < 6 ? kDragLeft | kDragTop : kDragRight | kDragBottom;
    case DragCursor::SizeNESW: return x < 6 ? kDragLeft | kDragBottom : kDragRight | kDragTop;
  }
  return kDragIdle;
}

namespace {

// One axis of a resize: the edge at `p` against the opposite edge, flipping
// when it passes it.
void ResizeLow(int p, int start, int size, int& pos, int& extent) {
  const int far = start + size - 1;
  if (p > far) {
    pos = far;
    extent = p - far;
  } else {
    pos = p;
    extent = start + size - p;
  }
}

void ResizeHigh(int p, int start, int& pos, int& extent) {
  if (p > start) {
    pos = start;
    extent = p - start;
  } else {
    pos = p;
    extent = start - p + 1;
  }
}

}  // namespace

Rect DragTo(const DragState& drag, Rect bounds, Point mouse, TShapeStyle& style) {
  const int limitW = drag.limit.width, limitH = drag.limit.height;
  const int px = std::clamp(mouse.x, 0, std::max(0, limitW));
  const int py = std::clamp(mouse.y, 0, std::max(0, limitH));
  Rect r = bounds;
  if (drag.sizing == kDragMove) {
    if (style == TShapeStyle::ssVLine) {
      const int half = drag.start.width / 2;
      r.left = std::clamp(px - drag.down.x, -half, std::max(-half, limitW - 1 - half));
    } else if (style == TShapeStyle::ssHLine) {
      r.top = std::clamp(py - drag.down.y, 0, std::max(0, limitH - r.height));
    } else {
      r.top = std::clamp(py - drag.down.y, 0, std::max(0, limitH - r.height));
      r.left = std::clamp(px - drag.down.x, 0, std::max(0, limitW - r.width));
    }
    return r;
  }
  if (drag.sizing & kDragLeft) ResizeLow(px, drag.start.left, drag.start.width, r.left, r.width);
  if (drag.sizing & kDragRight) ResizeHigh(px, drag.start.left, r.left, r.width);
  if (drag.sizing & kDragTop) ResizeLow(py, drag.start.top, drag.start.height, r.top, r.height);
  if (drag.sizing & kDragBottom) ResizeHigh(py, drag.start.top, r.top, r.height);
  if (style == TShapeStyle::ssMLine || style == TShapeStyle::ssPLine) {
    const bool a = px == r.left ? px >= drag.start.left + drag.start.width : px >= drag.start.left;
    const bool b = py == r.top ? py >= drag.start.top + drag.start.height : py >= drag.start.top;
    style = a != b ? TShapeStyle::ssPLine : TShapeStyle::ssMLine;
  }
  if (r.width == 0) r.width = 1;
  if (r.height == 0) r.height = 1;
  return r;
}

}  // namespace orvanto::shapes
