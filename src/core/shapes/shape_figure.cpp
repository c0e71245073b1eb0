/*
 * Turns shape styles and shape records into drawing primitives and keeps a shape control's point
 * list, painting nothing itself. ShapeFigure works in the control's own coordinates from its size
 * alone. SnapshotShapeOf subtracts the picture's offset to bring a record from pane to picture
 * coordinates, and marks the result as outline or fill. FigureEndPoints and ScaledBounds work on
 * bounds in the parent's coordinates. The Line and Boxed helpers fill one group of Figure fields
 * and leave the others at their defaults.
 */
#include "core/shapes/shape_figure.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvanto::shapes {

namespace {

Figure Line(Point from, Point to) {
  Figure f;
  f.kind = FigureKind::Line;
  f.from = from;
  f.to = to;
  return f;
}

Figure Boxed(FigureKind kind, const Rect& box) {
  Figure f;
  f.kind = kind;
  f.box = box;
  return f;
}

}  // namespace

// Diagonals end at w - 1 and h - 1 because a line's end point is not painted: on a 10 x 10 control
// the falling diagonal runs from (0, 0) towards (9, 9).
Figure ShapeFigure(TShapeStyle style, Size size, std::span<const Point> points) {
  const int w = size.width, h = size.height;
  switch (style) {
    case TShapeStyle::ssRectangle:
      return Boxed(FigureKind::Rectangle, {0, 0, w, h});
    case TShapeStyle::ssEllipse:
      return Boxed(FigureKind::Ellipse, {0, 0, w, h});
    case TShapeStyle::ssVLine:
      return Line({w / 2, 0}, {w / 2, h});
    case TShapeStyle::ssHLine:
      return Line({0, h / 2}, {w, h / 2});
    case TShapeStyle::ssMLine:
      return Line({0, 0}, {w - 1, h - 1});
    case TShapeStyle::ssPLine:
      return Line({w - 1, 0}, {0, h - 1});
    case TShapeStyle::ssPolygon:
    case TShapeStyle::ssPolyline: {
      Figure f;
      f.kind = style == TShapeStyle::ssPolygon ? FigureKind::Polygon : FigureKind::Polyline;
      f.points.assign(points.begin(), points.end());
      return f;
    }
    case TShapeStyle::ssRing:
    case TShapeStyle::ssPie: {
      // Fewer than 4 points gives the default figure, of kind None, which draws nothing.
      if (points.size() < 4) return {};
      Figure f = Boxed(style == TShapeStyle::ssRing ? FigureKind::Arc : FigureKind::Pie,
                       Rect::FromEdges(points[0].x, points[0].y, points[1].x, points[1].y));
      f.from = points[2];
      f.to = points[3];
      return f;
    }
  }
  // Reached only for a style value outside the listed enumerators.
  return {};
}

std::optional<std::array<Point, 2>> FigureEndPoints(TShapeStyle style, const Rect& b) {
  // Integer halves of the width or height: bounds with left 10 and width 5 put a vertical line's
  // ends in column 12.
  const int l = b.left, t = b.top, r = b.right(), d = b.bottom();
  switch (style) {
    case TShapeStyle::ssRectangle:
    case TShapeStyle::ssEllipse:
    case TShapeStyle::ssMLine:
      return std::array<Point, 2>{Point{l, t}, Point{r, d}};
    case TShapeStyle::ssVLine:
      return std::array<Point, 2>{Point{l + b.width / 2, t}, Point{l + b.width / 2, d}};
    case TShapeStyle::ssHLine:
      return std::array<Point, 2>{Point{l, t + b.height / 2}, Point{r, t + b.height / 2}};
    case TShapeStyle::ssPLine:
      return std::array<Point, 2>{Point{r, t}, Point{l, d}};
    default:
      return std::nullopt;
  }
}

Rect ScaledBounds(const Rect& b, float scale) {
  // The product is taken in double before truncation towards zero.
  auto scaled = [scale](int v) { return static_cast<int>(std::trunc(double{scale} * v)); };
  return Rect::FromEdges(scaled(b.left), scaled(b.top), scaled(b.right()), scaled(b.bottom()));
}

std::optional<SnapshotShape> SnapshotShapeOf(const TShapeRecord& record, Point offset,
                                             Size picture) {
  const ShapeProperties& s = record.Shape;
  // Example with offset (0, 0): a vertical line at Left 100 and width 3 gives the box edges 101
  // and 102, so its band paints column 101 only.
  const int left = s.Left - offset.x, top = s.Top - offset.y;
  const int right = left + s.Width, bottom = top + s.Height;
  SnapshotShape out;
  out.color = record.Color;
  // A filled rectangle without an outline leaves out its last column and
  // row as well, so the painted pixels end two before the right and bottom
  // edges given.
  switch (record.Kind) {
    case skVerticalLine:
      out.fill = true;
      out.figure =
          Boxed(FigureKind::Rectangle, Rect::FromEdges(left + 1, 0, right - 1, picture.height - 1));
      return out;
    case skHorizontalLine:
      out.fill = true;
      out.figure =
          Boxed(FigureKind::Rectangle, Rect::FromEdges(0, top + 1, picture.width - 1, bottom - 1));
      return out;
    case skFrame:
    case skCircle:
      out.outline = true;
      out.figure = Boxed(record.Kind == skFrame ? FigureKind::Rectangle : FigureKind::Ellipse,
                         Rect::FromEdges(left, top, right, bottom));
      return out;
    case skFreeLine:
      out.outline = true;
      // Any style other than ssMLine draws the rising diagonal.
      out.figure = s.Shape == TShapeStyle::ssMLine ? Line({left, top}, {right - 1, bottom - 1})
                                                   : Line({right - 1, top}, {left, bottom - 1});
      return out;
    default:
      return std::nullopt;
  }
}

void PointList::SetPoints(std::span<const Point> points) {
  // Never changes the count: extra given points are dropped, and points beyond those given keep
  // their values.
  const size_t n = std::min(points.size(), points_.size());
  std::copy_n(points.begin(), n, points_.begin());
}

size_t PointList::Add(int x, int y) {
  points_.push_back({x, y});
  // The count after the append, one more than the new point's index.
  return points_.size();
}

void PointList::Delete(size_t i) {
  if (i < points_.size()) points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(i));
}

void PointList::Exchange(size_t i, size_t j) {
  if (i == j || i >= points_.size() || j >= points_.size()) return;
  std::swap(points_[i], points_[j]);
}

}  // namespace orvanto::shapes
