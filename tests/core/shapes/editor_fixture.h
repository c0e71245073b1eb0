#pragma once
// A shape editor on the layout of one 1280 x 1024 monitor with two cameras
// (both panes 1280 x 522, pictures 640 x 480 at the panes' origins) and the
// palette showing, with the mouse gestures of the operator.

#include <gtest/gtest.h>

#include <map>

#include "core/shapes/shape_editor.h"

namespace orvanto::shapes::test {

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() {
    layout.panes = {PaneLayout{{1280, 522}, {0, 0, 640, 480}},
                    PaneLayout{{1280, 522}, {0, 0, 640, 480}}};
    layout.client = {1280, 1024};
    layout.monitorWidths = {1280};
    layout.camera2Bound = true;
    ed.SetLayout(layout);
    ed.SetToolWindowShowing([this](ToolWindow w) { return showing[w]; });
    ed.PaletteShown();
  }

  static MouseEvent Left(Point pos, unsigned modifiers = 0) {
    return {pos, kLeftButton, kLeftButton, modifiers, false};
  }
  static MouseEvent Hover(Point pos, unsigned modifiers = 0) { return {pos, 0, 0, modifiers}; }

  // Press on a picture with `tool` and, unless `to` is the press point
  // itself, one move with the button held; the shape added, if any.
  std::optional<ShapeRef> Draw(Tool tool, int pane, Point from, Point to, unsigned modifiers = 0,
                               bool move = true) {
    ed.SetTool(tool);
    EditOutcome down = ed.PictureMouseDown(pane, Left(from, modifiers));
    if (move) ed.PictureMouseMove(pane, Left(to, modifiers));
    if (down.added.empty()) return std::nullopt;
    return down.added.front();
  }

  // `pane` coordinates in the coordinates of the shape's control now.
  Point In(ShapeRef ref, Point pane) const {
    const TShapeRecord* r = ed.Record(ref);
    return {pane.x - r->Shape.Left, pane.y - r->Shape.Top};
  }
  // Hover, press, move and release on a shape, at pane coordinates.
  EditOutcome Over(ShapeRef ref, Point pane) {
    return ed.ShapeMouseMove(ref, Hover(In(ref, pane)));
  }
  EditOutcome Press(ShapeRef ref, Point pane) {
    return ed.ShapeMouseDown(ref, Left(In(ref, pane)));
  }
  EditOutcome DragTo(ShapeRef ref, Point pane) {
    MouseEvent e = Left(In(ref, pane));
    return ed.ShapeMouseMove(ref, e);
  }
  void Release(ShapeRef ref) { ed.ShapeMouseUp(ref, Left({})); }

  Rect Bounds(ShapeRef ref) const {
    const ShapeProperties& s = ed.Record(ref)->Shape;
    return {s.Left, s.Top, s.Width, s.Height};
  }
  TShapeStyle Style(ShapeRef ref) const { return ed.Record(ref)->Shape.Shape; }
  TColor Pen(ShapeRef ref) const { return ed.Record(ref)->Shape.PenColor; }

  void Relayout() { ed.SetLayout(layout); }

  EditorLayout layout;
  std::map<ToolWindow, bool> showing;
  ShapeEditor ed;
};

}  // namespace orvanto::shapes::test
