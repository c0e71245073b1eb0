/*
 * Turns a line style and a control size into end points, and end points into the exact pixels a
 * move-to and line-to would set.
 */
#include "core/shapes/figure.h"

#include <cstdlib>

namespace orvanto::shapes {

bool LineEnds(TShapeStyle style, int width, int height, Point& from, Point& to) {
  const int halfW = width / 2, halfH = height / 2;
  switch (style) {
    // The vertical and horizontal lines end one past the last pixel, because `LinePixels` never
    // sets the end point.
    case TShapeStyle::ssVLine: from = {halfW, 0}; to = {halfW, height}; return true;
    case TShapeStyle::ssHLine: from = {0, halfH}; to = {width, halfH}; return true;
    case TShapeStyle::ssMLine: from = {0, 0}; to = {width - 1, height - 1}; return true;
    case TShapeStyle::ssPLine: from = {width - 1, 0}; to = {0, height - 1}; return true;
    default: return false;
  }
}

std::vector<Point> LinePixels(Point from, Point to) {
  std::vector<Point> out;
  const int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  const int steps = dx > dy ? dx : dy;
  out.reserve(static_cast<size_t>(steps));
  int x = from.x, y = from.y;
  // For (0, 0) to (3, 1), `err` starts at 1 and the loop pushes (0, 0), (1, 0) and (2, 1), leaving
  // out (3, 1).
  int err = (dx > dy ? dx : -dy) / 2;
  for (int i = 0; i < steps; ++i) {
    out.push_back({x, y});
    const int e = err;
    if (e > -dx) {
      err -= dy;
      x += sx;
    }
    if (e < dy) {
      err += dx;
      y += sy;
    }
  }
  return out;
}

Rect FigureBox(int width, int height) { return {0, 0, width - 1, height - 1}; }

}  // namespace orvanto::shapes
