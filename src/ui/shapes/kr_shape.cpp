/*
 * Implements the shape control. Its setters repaint only when a value really changes. paintEvent
 * either hands the painter to ownerDraw listeners or paints CurrentFigure through PaintFigure.
 * Each mouse and context-menu event is re-emitted as a signal that carries the control. Drag mode
 * owns a TDragRect created in the same parent; it is deleted when the mode ends or the control is
 * destroyed.
 */
#include "ui/shapes/kr_shape.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/app/qt_geometry.h"
#include "ui/shapes/drag_rect_widget.h"
#include "ui/shapes/figure_painter.h"

namespace orvanto::ui {

TKrShape::TKrShape(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  resize(65, 65);
}

// The companion's Qt parent is this control's parent, not this control, so Qt would not delete it
// with the control.
TKrShape::~TKrShape() { delete dragRect_; }

void TKrShape::SetShape(shapes::TShapeStyle style) {
  if (style_ == style) return;
  style_ = style;
  update();
}

void TKrShape::SetPenColor(const QColor& color) {
  if (pen_ == color) return;
  pen_ = color;
  update();
}

void TKrShape::SetBrush(const QColor& color, shapes::TBrushStyle style) {
  if (brush_ == color && brushStyle_ == style) return;
  brush_ = color;
  brushStyle_ = style;
  update();
}

void TKrShape::ShowRecord(const shapes::TShapeRecord& record) {
  const shapes::ShapeProperties& s = record.Shape;
  // Geometry is applied directly. Colours pass through ToQColor, so negative system colour values
  // become black, and each setter repaints only on change.
  setGeometry(s.Left, s.Top, s.Width, s.Height);
  SetShape(s.Shape);
  SetPenColor(ToQColor(s.PenColor));
  SetBrush(ToQColor(s.BrushColor), s.BrushStyle);
  hint_ = QString::fromStdString(s.Hint);
}

void TKrShape::InputPoints(std::span<const Point> points) {
  // The count is set before the points are copied in.
  points_.SetPointCount(points.size());
  points_.SetPoints(points);
  update();
}

Rect TKrShape::ReadRect(float scale) const {
  return shapes::ScaledBounds(FromQRect(geometry()), scale);
}

void TKrShape::SetOwnerDraw(bool on) {
  if (ownerDraw_ == on) return;
  ownerDraw_ = on;
  update();
}

void TKrShape::SetDragMode(bool on) {
  // Repeated calls with the same mode do nothing.
  if (on == DragMode()) return;
  if (!on) {
    delete dragRect_;
    dragRect_ = nullptr;
    return;
  }
  // A control without a parent cannot enter drag mode, and DragMode stays false.
  if (parentWidget() == nullptr) return;
  dragRect_ = new TDragRect(this);
}

shapes::Figure TKrShape::CurrentFigure() const {
  // Built from the style, the control's current size and its point list, in the control's own
  // coordinates.
  return shapes::ShapeFigure(style_, {width(), height()}, points_.points());
}

void TKrShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (ownerDraw_) {
    // The control paints nothing itself, so with no receiver connected the area stays unpainted.
    emit ownerDraw(p);
    return;
  }
  PaintFigure(p, CurrentFigure(), pen_, QBrush(brush_, ToQtBrushStyle(brushStyle_)));
}

void TKrShape::mousePressEvent(QMouseEvent* event) { emit mousePressed(this, event, false); }
void TKrShape::mouseDoubleClickEvent(QMouseEvent* event) { emit mousePressed(this, event, true); }
void TKrShape::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(this, event); }
void TKrShape::mouseReleaseEvent(QMouseEvent* event) { emit mouseReleased(this, event); }
void TKrShape::contextMenuEvent(QContextMenuEvent* event) {
  emit contextRequested(this, event->pos());
  // Accepted so the menu request does not pass on to the pane.
  event->accept();
}

void ApplyShapeCursor(QWidget* control, shapes::ShapeCursor cursor) {
  using shapes::ShapeCursor;
  switch (cursor) {
    case ShapeCursor::Default:
      // Default removes the control's own cursor, so the parent's cursor shows.
      control->unsetCursor();
      break;
    case ShapeCursor::SizeAll:
      control->setCursor(Qt::SizeAllCursor);
      break;
    case ShapeCursor::SizeWE:
      control->setCursor(Qt::SizeHorCursor);
      break;
    case ShapeCursor::SizeNS:
      control->setCursor(Qt::SizeVerCursor);
      break;
    case ShapeCursor::SizeNWSE:
      control->setCursor(Qt::SizeFDiagCursor);
      break;
    case ShapeCursor::SizeNESW:
      control->setCursor(Qt::SizeBDiagCursor);
      break;
  }
}

}  // namespace orvanto::ui
