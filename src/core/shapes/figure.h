#pragma once
// The figure a shape control draws across its bounds, as pixels: the control
// paints exactly these, so the rules live here and are tested without a
// window. Canvas rules: rectangles and ellipses exclude their right and
// bottom edge, lines do not set their end point, halves are integer halves.

#include <vector>

#include "core/base/geometry.h"
#include "core/shapes/shape_record.h"

namespace orvanto::shapes {

// The end points of a line figure (ssVLine, ssHLine, ssMLine, ssPLine) on a
// control of that size; false for the other styles.
bool LineEnds(TShapeStyle style, int width, int height, Point& from, Point& to);

// The pixels a move-to and line-to from `from` to `to` set: a Bresenham line
// without its end point (nothing when the two are equal).
std::vector<Point> LinePixels(Point from, Point to);

// The box the rectangle and ellipse figures are drawn in: (0, 0) to
// (width - 1, height - 1) inclusive, the right and bottom edge excluded.
Rect FigureBox(int width, int height);

}  // namespace orvanto::shapes
