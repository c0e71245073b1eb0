#pragma once
// TKrShape: one overlay shape on a camera pane. A light child control of the
// pane (no native window of its own): it paints its figure across its
// bounds with its pen and brush and passes its mouse events on; what a
// press or a drag does is the shape editor's business.

#include <QColor>
#include <QWidget>
#include <memory>
#include <span>

#include "core/base/geometry.h"
#include "core/shapes/shape_editor.h"
#include "core/shapes/shape_figure.h"
#include "core/shapes/shape_record.h"

class QPainter;

namespace orvanto::ui {

class TDragRect;

class TKrShape : public QWidget {
  Q_OBJECT
 public:
  explicit TKrShape(QWidget* parent = nullptr);
  ~TKrShape() override;

  // The shape of the editor this control shows.
  shapes::ShapeRef ref() const { return ref_; }
  void setRef(shapes::ShapeRef ref) { ref_ = ref; }

  shapes::TShapeStyle Shape() const { return style_; }
  void SetShape(shapes::TShapeStyle style);
  QColor PenColor() const { return pen_; }
  void SetPenColor(const QColor& color);
  QColor BrushColor() const { return brush_; }
  shapes::TBrushStyle BrushStyle() const { return brushStyle_; }
  void SetBrush(const QColor& color, shapes::TBrushStyle style);
  // The hint kept with the control (a frame's check mask); never shown as a
  // tooltip.
  const QString& Hint() const { return hint_; }
  // Lays the control out as the record says: bounds, figure, pen, brush, hint.
  void ShowRecord(const shapes::TShapeRecord& record);

  // The point list of polygons, polylines, rings and pies.
  shapes::PointList& Points() { return points_; }
  // InputPoints: sets the list from `points` and repaints.
  void InputPoints(std::span<const Point> points);
  // ReadRect: the bounds scaled by `scale`, each edge truncated.
  Rect ReadRect(float scale) const;

  // OwnerDraw: the control paints nothing itself and asks `ownerDraw`.
  bool OwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool on);

  // The drag mode: a companion with sizing handles moves and resizes the
  // control within its parent.
  bool DragMode() const { return dragRect_ != nullptr; }
  void SetDragMode(bool on);
  TDragRect* DragRect() const { return dragRect_; }

  // The figure the control paints now, in its own coordinates.
  shapes::Figure CurrentFigure() const;

 signals:
  void ownerDraw(QPainter& painter);
  void mousePressed(TKrShape* shape, QMouseEvent* event, bool doubleClick);
  void mouseMoved(TKrShape* shape, QMouseEvent* event);
  void mouseReleased(TKrShape* shape, QMouseEvent* event);
  void contextRequested(TKrShape* shape, QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  shapes::ShapeRef ref_;
  shapes::TShapeStyle style_ = shapes::TShapeStyle::ssRectangle;
  QColor pen_ = Qt::black;
  QColor brush_ = Qt::white;
  shapes::TBrushStyle brushStyle_ = shapes::TBrushStyle::bsSolid;
  shapes::PointList points_;
  QString hint_;
  bool ownerDraw_ = false;
  TDragRect* dragRect_ = nullptr;
};

// Sets a control's pointer from the editor's cursor.
void ApplyShapeCursor(QWidget* control, shapes::ShapeCursor cursor);

}  // namespace orvanto::ui
