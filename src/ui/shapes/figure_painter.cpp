/*
 * Turns core shape figures and program colours into QPainter calls. ToQColor and ToQtBrushStyle
 * map colour and brush values. PaintFigure dispatches on the figure kind with antialiasing off and
 * a zero-width cosmetic pen. PaintLine walks a line pixel by pixel. Both painting functions save
 * and restore the painter, so the caller's pen, brush and hints are left as they were.
 */
#include "ui/shapes/figure_painter.h"

#include <QPolygon>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace orvanto::ui {

QColor ToQColor(shapes::TColor color) {
  // Negative values give black.
  if (color < 0) return QColor(Qt::black);
  // Red is the low byte. For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

Qt::BrushStyle ToQtBrushStyle(shapes::TBrushStyle style) {
  using shapes::TBrushStyle;
  switch (style) {
    case TBrushStyle::bsSolid:
      return Qt::SolidPattern;
    case TBrushStyle::bsClear:
      return Qt::NoBrush;
    case TBrushStyle::bsHorizontal:
      return Qt::HorPattern;
    case TBrushStyle::bsVertical:
      return Qt::VerPattern;
    case TBrushStyle::bsFDiagonal:
      return Qt::FDiagPattern;
    case TBrushStyle::bsBDiagonal:
      return Qt::BDiagPattern;
    case TBrushStyle::bsCross:
      return Qt::CrossPattern;
    case TBrushStyle::bsDiagCross:
      return Qt::DiagCrossPattern;
  }
  // Reached only for a value outside the listed enumerators.
  return Qt::SolidPattern;
}

void PaintLine(QPainter& p, QPoint from, QPoint to, const QColor& color) {
  // Bresenham's steps; the end point is where the next segment would start.
  std::vector<QPoint> pixels;
  // Example from (0,0) to (3,1): dx=3, dy=-1, err starts at 2. The walk collects (0,0), (1,0) and
  // (2,1), then stops at (3,1) without collecting it.
  int x = from.x(), y = from.y();
  const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
  const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
  int err = dx + dy;
  while (x != to.x() || y != to.y()) {
    pixels.emplace_back(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  // Equal end points give no pixels, so nothing is drawn.
  if (pixels.empty()) return;
  p.save();
  p.setPen(QPen(color, 0));
  p.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
  p.restore();
}

namespace {

// The angle of a point seen from the box's centre, in Qt's 1/16 degrees.
int AngleOf(const QRectF& box, const orvanto::Point& at) {
  // The y difference is taken centre minus point because screen y grows downward while Qt angles
  // grow counter-clockwise from three o'clock. A point to the right gives 0; a point straight
  // above gives 1440.
  const double a = std::atan2(box.center().y() - at.y, at.x - box.center().x());
  return static_cast<int>(std::lround(a * 180.0 / M_PI * 16.0));
}

}  // namespace

void PaintFigure(QPainter& p, const shapes::Figure& figure, const QColor& pen,
                 const QBrush& brush) {
  using shapes::FigureKind;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  // An invalid pen colour means no outline at all.
  p.setPen(pen.isValid() ? QPen(pen, 0) : QPen(Qt::NoPen));
  const shapes::Figure& f = figure;
  const QRect box(f.box.left, f.box.top, f.box.width, f.box.height);
  switch (f.kind) {
    case FigureKind::None:
      break;
    case FigureKind::Rectangle:
    case FigureKind::Ellipse: {
      // A box with no width or height paints nothing.
      if (box.width() <= 0 || box.height() <= 0) break;
      const QRect outline(box.left(), box.top(), box.width() - 1, box.height() - 1);
      // The inside is filled first and without a pen, so the outline drawn afterwards lies on top.
      // A rectangle's fill covers the whole box, while an ellipse's fill uses the smaller outline
      // rectangle.
      if (brush.style() != Qt::NoBrush) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(brush);
        if (f.kind == FigureKind::Rectangle)
          p.drawRect(box);
        else
          p.drawEllipse(outline);
        p.restore();
      }
      if (!pen.isValid()) break;
      p.setBrush(Qt::NoBrush);
      if (f.kind == FigureKind::Rectangle) {
        // The outline by rows and columns, so that a box one pixel wide or
        // high still shows its one column or row.
        p.fillRect(box.left(), box.top(), box.width(), 1, pen);
        p.fillRect(box.left(), box.top() + box.height() - 1, box.width(), 1, pen);
        p.fillRect(box.left(), box.top(), 1, box.height(), pen);
        p.fillRect(box.left() + box.width() - 1, box.top(), 1, box.height(), pen);
      } else {
        p.drawEllipse(outline);
      }
      break;
    }
    case FigureKind::Line:
      if (pen.isValid()) PaintLine(p, {f.from.x, f.from.y}, {f.to.x, f.to.y}, pen);
      break;
    case FigureKind::Polygon:
    case FigureKind::Polyline: {
      QPolygon poly;
      for (const orvanto::Point& pt : f.points) poly << QPoint(pt.x, pt.y);
      // Only polygons take the brush; polylines stay open and unfilled. The points are used as
      // given, not offset by the box.
      if (f.kind == FigureKind::Polygon) {
        p.setBrush(brush);
        p.drawPolygon(poly);
      } else {
        p.drawPolyline(poly);
      }
      break;
    }
    case FigureKind::Arc:
    case FigureKind::Pie: {
      // The arc box loses one column and row, like the ellipse outline.
      const QRectF r(box.left(), box.top(), box.width() - 1, box.height() - 1);
      const int start = AngleOf(r, f.from);
      int span = AngleOf(r, f.to) - start;
      // If the end angle equals the start angle, the span is a full turn. Example: start 1440 and
      // end 0 give -1440 + 5760 = 4320, a three-quarter turn.
      if (span <= 0) span += 360 * 16;  // counter-clockwise from start to end
      if (f.kind == FigureKind::Arc) {
        p.drawArc(r, start, span);
      } else {
        p.setBrush(brush);
        p.drawPie(r, start, span);
      }
      break;
    }
  }
  p.restore();
}

}  // namespace orvanto::ui
