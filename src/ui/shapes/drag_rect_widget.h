#pragma once
// TDragRect: the companion of a shape control in drag mode. It lies over the
// shape with red sizing handles and moves or resizes the shape with the
// mouse inside the parent's client area.

#include <QWidget>
#include <memory>

#include "core/shapes/drag_rect.h"

namespace orvanto::ui {

class TKrShape;

class TDragRect : public QWidget {
  Q_OBJECT
 public:
  // Placed in the shape's parent, over the shape.
  explicit TDragRect(TKrShape* shape);

  const shapes::DragRect& state() const { return state_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Follow();

  TKrShape* shape_;
  shapes::DragRect state_;
};

}  // namespace orvanto::ui
