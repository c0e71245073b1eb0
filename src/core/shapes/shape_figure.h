#pragma once
// What a shape control draws, in pixels: the figure of each style across
// the control's bounds, the figure each record leaves in a snapshot, the
// control's point list and its scaled bounds. The window's painter draws
// these primitives; nothing here draws.
//
// Pixel rules of the figures: a rectangle or ellipse fills the box with its
// right column and bottom row excluded, so a one-pixel outline runs on the
// columns box.left and box.right() - 1 and the rows box.top and
// box.bottom() - 1; a line is drawn from its start towards its end, and the
// end point itself is not painted.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "core/base/geometry.h"
#include "core/shapes/shape_record.h"

namespace orvanto::shapes {

enum class FigureKind { None, Rectangle, Ellipse, Line, Polygon, Polyline, Arc, Pie };

struct Figure {
  FigureKind kind = FigureKind::None;
  // Rectangle and Ellipse: the box, right column and bottom row excluded.
  // Arc and Pie: the box of the whole ellipse.
  Rect box;
  // Line: from `from` to `to`, `to` not painted. Arc and Pie: the points
  // that give the start and end angles.
  Point from;
  Point to;
  std::vector<Point> points;  // Polygon (closed) and Polyline (open)
  bool operator==(const Figure&) const = default;
};

// The figure of a control of `size` drawing `style`, in the control's
// coordinates. Halves are integer halves: a vertical line on a control 7
// pixels wide is drawn in column 3, a horizontal line on a control 2 pixels
// high in row 1. Polygon and polyline go through the points; arc and pie
// take their box from points 0 and 1 and their angles from points 2 and 3,
// and draw nothing with fewer than 4 points.
Figure ShapeFigure(TShapeStyle style, Size size, std::span<const Point> points = {});

// The end points of a shape's figure in its parent's coordinates, as the
// drag mode keeps them: for rectangle, ellipse and the falling diagonal the
// top left and bottom right corners; for a vertical line the middle column
// at the top and bottom; for a horizontal line the middle row at both
// sides; for the rising diagonal top right and bottom left. Nothing for the
// other styles.
std::optional<std::array<Point, 2>> FigureEndPoints(TShapeStyle style, const Rect& bounds);

// ReadRect: the bounds multiplied by `scale`, each edge truncated towards
// zero: 3, 5, 10 x 10 at scale 0.5 gives the edges 1, 2, 6, 7.
Rect ScaledBounds(const Rect& bounds, float scale);

// A record as a snapshot shows it, painted over the picture in the record's
// colour. `offset` is the picture's place in its pane, so that the shape's
// pane coordinates become picture coordinates.
struct SnapshotShape {
  Figure figure;
  TColor color = 0;
  bool outline = false;  // a one-pixel outline or line in `color`
  // Filled in `color` without an outline: exactly the pixels of the box.
  bool fill = false;
  bool operator==(const SnapshotShape&) const = default;
};
// A vertical line becomes a band over the picture's height (without its
// last row) covering the line's columns between its margins; a horizontal
// line a band across the width; frames, circles and free lines their
// outline or line. Nothing for an unknown kind.
std::optional<SnapshotShape> SnapshotShapeOf(const TShapeRecord& record, Point offset,
                                             Size picture);

// The point list of a shape control (polygon, polyline, arc and pie).
// Changing it does not repaint.
class PointList {
 public:
  const std::vector<Point>& points() const { return points_; }
  size_t size() const { return points_.size(); }
  // Exactly n points: the first ones kept, new ones at (0, 0).
  void SetPointCount(size_t n) { points_.resize(n); }
  // Copies as many points as the list holds (at most as many as given).
  void SetPoints(std::span<const Point> points);
  // Appends a point; the new count.
  size_t Add(int x, int y);
  void Clear() { points_.clear(); }
  // Removes point i; an index past the end is ignored.
  void Delete(size_t i);
  // Swaps two points; equal indexes or one past the end are ignored.
  void Exchange(size_t i, size_t j);

 private:
  std::vector<Point> points_;
};

}  // namespace orvanto::shapes
