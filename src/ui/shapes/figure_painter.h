#pragma once
// Painting the shape figures with the pixel rules of the shape controls: a
// rectangle or ellipse covers its box without the right column and bottom
// row, a line leaves its end point unpainted. Used by the shape controls on
// the panes and by the snapshots.

#include <QColor>
#include <QPainter>

#include "core/shapes/shape_figure.h"
#include "core/shapes/shape_record.h"

namespace orvanto::ui {

// The program's colour (0x00BBGGRR) as Qt's; the system colour values show
// as black.
QColor ToQColor(shapes::TColor color);
Qt::BrushStyle ToQtBrushStyle(shapes::TBrushStyle style);

// Paints a figure with a one-pixel pen (none when `pen` is invalid) and the
// brush for the inside of rectangles, ellipses, polygons and pies.
void PaintFigure(QPainter& p, const shapes::Figure& figure, const QColor& pen, const QBrush& brush);

// Paints the pixels of a line from `from` towards `to`, `to` itself left out.
void PaintLine(QPainter& p, QPoint from, QPoint to, const QColor& color);

}  // namespace orvanto::ui
