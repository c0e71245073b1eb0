#pragma once
// The drag mode of a shape control: a companion rectangle lying 2 pixels
// outside the shape on every side, with red sizing handles, that moves and
// resizes the shape with the mouse inside a limit rectangle. The program's
// own shapes are edited by the shape editor instead; this serves the
// control for other users. Pure state: the window routes the companion's
// mouse events here and paints its handles or its dotted figure.

#include <optional>
#include <span>
#include <vector>

#include "core/base/geometry.h"
#include "core/shapes/shape_figure.h"
#include "core/shapes/shape_geometry.h"
#include "core/shapes/shape_record.h"

namespace orvanto::shapes {

class DragRect {
 public:
  // Sizing states as bits: move, and the edges dragged.
  static constexpr int kIdle = 0;
  static constexpr int kMove = 1;
  static constexpr int kLeft = 2;
  static constexpr int kRight = 4;
  static constexpr int kTop = 8;
  static constexpr int kBottom = 16;

  // Switching the drag mode on: placed over the shape at `shapeBounds`
  // (its parent's coordinates) with the shape's figure; `limit` is the
  // parent's client area, which moves and sizes stay in.
  DragRect(const Rect& shapeBounds, TShapeStyle style, const Rect& limit);

  // Where the companion lies in the parent's coordinates.
  const Rect& Bounds() const { return bounds_; }
  TShapeStyle Style() const { return style_; }
  int Sizing() const { return sizing_; }
  ShapeCursor Cursor() const { return cursor_; }
  const Rect& LimitRect() const { return limit_; }
  void SetLimitRect(const Rect& limit) { limit_ = limit; }
  // The points of polygon, ring and pie handles.
  PointList& Points() { return points_; }

  // What the companion paints, in its own coordinates. Idle: the handles,
  // 5 x 5 squares around these centres (see HandleRect), in the drag pen
  // and brush. While sizing: the figure across the whole companion in a
  // dotted pen with a clear brush.
  std::vector<Point> HandleCentres() const;
  static Rect HandleRect(Point centre) { return {centre.x - 2, centre.y - 2, 5, 5}; }
  Figure SizingFigure() const;

  // The mouse at `at` (the companion's coordinates) moved: while idle the
  // cursor follows the position, while sizing the companion follows the
  // mouse within the limit.
  void MouseMove(Point at);
  // A press: with the left button the companion shrinks onto the shape and
  // the cursor picks move or the edges to drag (for rectangles, ellipses
  // and lines); with the cursor on no handle it grows back and stays idle.
  void MouseDown(bool leftButton, Point at);
  // The release: after sizing, the shape's new bounds and figure (the
  // companion grows back around them); otherwise nothing, and the
  // companion is put back around the shape.
  std::optional<ShapeGeometry> MouseUp();

 private:
  void MoveTo(int px, int py);
  void ResizeTo(int px, int py);

  Rect shape_;  // the shape's bounds
  Rect bounds_;
  TShapeStyle style_;
  Rect limit_;
  PointList points_;
  ShapeCursor cursor_ = ShapeCursor::Default;
  int sizing_ = kIdle;
  Point down_;  // the press, in the companion's coordinates then
  Rect start_;  // the companion's bounds after the press's shrink
  TShapeStyle pressedStyle_ = TShapeStyle::ssRectangle;
};

}  // namespace orvanto::shapes
