/*
 * Shows a companion widget, placed in the shape's own parent, that draws red sizing handles or a
 * dotted sizing outline and feeds mouse events into a core DragRect state. Each mouse event first
 * updates the state. Follow then moves the widget to the state's bounds, sets its cursor and
 * repaints. When a drag ends, the geometry the state returns is written back to the shape's bounds
 * and style.
 */
#include "ui/shapes/drag_rect_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/app/qt_geometry.h"
#include "ui/shapes/figure_painter.h"
#include "ui/shapes/kr_shape.h"

namespace orvanto::ui {

namespace {

Rect ParentArea(const QWidget* shape) {
  const QWidget* parent = shape->parentWidget();
  // The parent's client area starts at the origin. A shape without a parent gives an empty Rect.
  return parent ? Rect{0, 0, parent->width(), parent->height()} : Rect{};
}

}  // namespace

// shape_ is declared before state_, so it is set before state_ is built from the shape's geometry,
// style and parent area.
TDragRect::TDragRect(TKrShape* shape)
    : QWidget(shape->parentWidget()),
      shape_(shape),
      state_(FromQRect(shape->geometry()), shape->Shape(), ParentArea(shape)) {
  // Mouse tracking lets moves reach the state, and so update the cursor, while no button is down.
  setMouseTracking(true);
  Follow();
  show();
  // raise keeps the companion above the shape it covers in the same parent.
  raise();
}

void TDragRect::Follow() {
  setGeometry(ToQRect(state_.Bounds()));
  ApplyShapeCursor(this, state_.Cursor());
  update();
}

void TDragRect::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // While idle, only the handles are drawn as filled red squares. During a sizing drag, only the
  // dotted outline of the figure is drawn, in the shape's pen colour.
  if (state_.Sizing() == shapes::DragRect::kIdle) {
    const QColor red = ToQColor(shapes::clRed);
    for (const Point& c : state_.HandleCentres()) {
      shapes::Figure handle;
      handle.kind = shapes::FigureKind::Rectangle;
      handle.box = shapes::DragRect::HandleRect(c);
      PaintFigure(p, handle, red, QBrush(red));
    }
    return;
  }
  p.save();
  QPen dotted(shape_->PenColor(), 0, Qt::DotLine);
  p.setPen(dotted);
  const shapes::Figure f = state_.SizingFigure();
  if (f.kind == shapes::FigureKind::Line) {
    p.drawLine(f.from.x, f.from.y, f.to.x, f.to.y);
  } else if (f.kind == shapes::FigureKind::Ellipse) {
    // The box is one pixel smaller, so the outline ends inside the box's last column and row.
    p.drawEllipse(f.box.left, f.box.top, f.box.width - 1, f.box.height - 1);
  } else {
    p.drawRect(f.box.left, f.box.top, f.box.width - 1, f.box.height - 1);
  }
  p.restore();
}

void TDragRect::mousePressEvent(QMouseEvent* event) {
  state_.MouseDown(event->button() == Qt::LeftButton, {event->pos().x(), event->pos().y()});
  Follow();
}

void TDragRect::mouseMoveEvent(QMouseEvent* event) {
  state_.MouseMove({event->pos().x(), event->pos().y()});
  Follow();
}

void TDragRect::mouseReleaseEvent(QMouseEvent*) {
  // The shape changes only when MouseUp returns a geometry. Follow runs in either case.
  if (std::optional<shapes::ShapeGeometry> g = state_.MouseUp()) {
    shape_->setGeometry(ToQRect(g->bounds));
    shape_->SetShape(g->style);
  }
  Follow();
}

}  // namespace orvanto::ui
