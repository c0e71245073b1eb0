// Drawing and editing shapes with the mouse: event sequences as the main
// window passes them, checked against the records.

#include "core/shapes/shape_editor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/inspect/default_params.h"
#include "editor_fixture.h"

namespace orvanto::shapes {
namespace {

using TS = TShapeStyle;
using test::EditorTest;

// Each case presses at `from` with the tool and drags to `to` on pane 1, all sharing one editor.
// Bounds count both end pixels: the frame from (100, 100) to (130, 140) is 31 by 41. The circle
// dragged up and left starts at the mouse and ends on the press: 100 - 90 + 1 = 11 wide, 100 - 95
// + 1 = 6 high. A vertical line at column 120 gets a 3-wide band from 119 that runs past both pane
// edges.
TEST_F(EditorTest, DrawsEachKind) {
  struct Case {
    const char* what;
    Tool tool;
    Point from, to;
    unsigned modifiers;
    Rect bounds;
    TS style;
    // Only the two straight line kinds report a shape read-out while being drawn; the other kinds
    // expect none.
    std::optional<Readout> readout;
  } cases[] = {
      {"vertical line",
       Tool::VerticalLine,
       {100, 50},
       {120, 60},
       0,
       {119, -1, 3, 1026},
       TS::ssVLine,
       Readout{2, "( 120.000,  0 )"}},
      {"horizontal line",
       Tool::HorizontalLine,
       {100, 50},
       {120, 60},
       0,
       {-1, 59, 1282, 3},
       TS::ssHLine,
       Readout{2, "(  0, 60.000 )"}},
      {"smallest dragged frame",
       Tool::Frame,
       {100, 100},
       {100, 100},
       0,
       {100, 100, 2, 2},
       TS::ssRectangle,
       std::nullopt},
      {"frame",
       Tool::Frame,
       {100, 100},
       {130, 140},
       0,
       {100, 100, 31, 41},
       TS::ssRectangle,
       std::nullopt},
      {"circle up and left",
       Tool::Circle,
       {100, 100},
       {90, 95},
       0,
       {90, 95, 11, 6},
       TS::ssEllipse,
       std::nullopt},
      {"free line with Shift snaps horizontal",
       Tool::FreeLine,
       {100, 100},
       {140, 110},
       kShift,
       {100, 100, 41, 1},
       TS::ssMLine,
       std::nullopt},
      {"free line up and right rises",
       Tool::FreeLine,
       {100, 100},
       {140, 60},
       0,
       {100, 60, 41, 41},
       TS::ssPLine,
       std::nullopt},
      {"free line down and right falls",
       Tool::FreeLine,
       {100, 100},
       {140, 140},
       0,
       {100, 100, 41, 41},
       TS::ssMLine,
       std::nullopt},
  };
  // The shapes pile up on pane 1 from case to case, so the count after the loop equals the number
  // of cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ed.SetTool(c.tool);
    // The press alone creates the record; the following move only sizes it, and the ref stays
    // valid across that move.
    const EditOutcome down = ed.PictureMouseDown(1, Left(c.from, c.modifiers));
    ASSERT_EQ(down.added.size(), 1u);
    EXPECT_EQ(down.modified, ModifiedChange::Set);
    const ShapeRef ref = down.added[0];
    const EditOutcome move = ed.PictureMouseMove(1, Left(c.to, c.modifiers));
    EXPECT_EQ(move.shapeReadout, c.readout);
    // Without Ctrl the first drag hands the palette back to Select, so every case must set its
    // tool again.
    EXPECT_TRUE(move.toolChanged);
    EXPECT_EQ(ed.CurrentTool(), Tool::Select);

    const TShapeRecord& r = *ed.Record(ref);
    EXPECT_EQ(r.Kind, KindOfTool(c.tool));
    EXPECT_EQ(r.Shape.Tag, r.Kind);
    EXPECT_EQ(Bounds(ref), c.bounds);
    EXPECT_EQ(r.Shape.Shape, c.style);
    EXPECT_EQ(r.Color, clRed);
    EXPECT_EQ(r.Shape.PenColor, clLime);  // selected
    EXPECT_EQ(r.Shape.BrushStyle, TBrushStyle::bsClear);
    EXPECT_EQ(ed.Selected(), ref);
    // Only frames carry the default inspect parameters and the hint "0"; the other kinds leave
    // both empty.
    const bool frame = c.tool == Tool::Frame;
    EXPECT_EQ(r.Params, frame ? inspect::kDefaultInspectParams : "");
    EXPECT_EQ(r.Shape.Hint, frame ? "0" : "");
  }
  EXPECT_EQ(ed.List(1).size(), std::size(cases));
  EXPECT_TRUE(ed.List(2).empty());
}

// Select and Eraser map to kind -1 because they draw nothing. The hint text numbers run 120 to 126
// in palette order. The palette lands 260 left of the monitor's right edge and 10 below its top: 0
// + 1920 - 260 = 1660, 24 + 10 = 34.
TEST(Palette, ToolsHintsAndPlace) {
  const Tool tools[] = {Tool::Select, Tool::VerticalLine, Tool::HorizontalLine, Tool::Frame,
                        Tool::Circle, Tool::FreeLine,     Tool::Eraser};
  const int kinds[] = {-1, skVerticalLine, skHorizontalLine, skFrame, skCircle, skFreeLine, -1};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(KindOfTool(tools[i]), kinds[i]) << i;
    EXPECT_EQ(ToolHintText(tools[i]), 120 + i) << i;
  }
  EXPECT_EQ(PalettePlace({0, 24, 1920, 1056}), (Point{1660, 34}));
  EXPECT_EQ(PalettePlace({1920, 0, 1280, 1024}), (Point{2940, 10}));
}

// Passing false draws with a press only. The size and the fall back to Select both wait for a
// move, so the frame is 0 by 0 and FreeLine is still the tool.
TEST_F(EditorTest, PressWithoutMoveLeavesAZeroSizeShape) {
  const auto frame = Draw(Tool::Frame, 1, {100, 100}, {}, 0, false);
  ASSERT_TRUE(frame);
  EXPECT_EQ(Bounds(*frame), (Rect{100, 100, 0, 0}));
  const auto line = Draw(Tool::FreeLine, 1, {50, 60}, {}, 0, false);
  ASSERT_TRUE(line);
  EXPECT_EQ(Style(*line), TS::ssRectangle);  // a free line is a rectangle until dragged
  EXPECT_EQ(ed.CurrentTool(), Tool::FreeLine);
}

// Ctrl held on the drag keeps Frame, so the next press draws a second frame at once.
TEST_F(EditorTest, CtrlKeepsTheDrawingTool) {
  ASSERT_TRUE(Draw(Tool::Frame, 1, {10, 10}, {20, 20}, kCtrl));
  EXPECT_EQ(ed.CurrentTool(), Tool::Frame);
  ed.PictureMouseDown(1, Left({30, 30}));
  EXPECT_EQ(ed.List(1).size(), 2u);
  // Without Ctrl (Shift, which the hints name, does not keep it) the next
  // press draws nothing.
  const EditOutcome move = ed.PictureMouseMove(1, Left({40, 40}, kShift));
  EXPECT_TRUE(move.toolChanged);
  EXPECT_EQ(ed.CurrentTool(), Tool::Select);
  // With Select as the tool, a press on the background adds nothing and clears the selection.
  EXPECT_TRUE(ed.PictureMouseDown(1, Left({50, 50})).added.empty());
  EXPECT_EQ(ed.List(1).size(), 2u);
  EXPECT_EQ(ed.Selected(), std::nullopt);
}

// A right-button press draws nothing, and neither does a left press once the palette is closed,
// yet both presses still record pane 1 as the clicked camera.
TEST_F(EditorTest, NothingIsDrawnWithoutThePaletteOrTheLeftButton) {
  ed.SetTool(Tool::Frame);
  EXPECT_TRUE(ed.PictureMouseDown(1, {{10, 10}, kRightButton, kRightButton}).added.empty());
  ed.PaletteClosed();
  EXPECT_TRUE(ed.PictureMouseDown(1, Left({10, 10})).added.empty());
  EXPECT_TRUE(ed.List(1).empty());
  EXPECT_EQ(ed.ClickedCamera(), 1);
}

// The picture sits at (5, 7) inside the pane, so the press at picture (10, 20) puts the frame at
// pane (15, 27). The drag to (40, 60) sizes it 40 - 10 + 1 = 31 by 60 - 20 + 1 = 41.
TEST_F(EditorTest, PictureAtAnOffsetInItsPane) {
  layout.panes[0].picture = {5, 7, 640, 480};
  Relayout();
  const auto ref = Draw(Tool::Frame, 1, {10, 20}, {}, 0, false);
  ASSERT_TRUE(ref);
  EXPECT_EQ(Bounds(*ref), (Rect{15, 27, 0, 0}));
  const EditOutcome move = ed.PictureMouseMove(1, Left({40, 60}));
  EXPECT_EQ(Bounds(*ref), (Rect{15, 27, 31, 41}));
  EXPECT_EQ(move.mouseReadout, (Readout{2, "( 40.000, 60.000 )"}));
  // Over the shape the read-out is in picture coordinates again.
  EXPECT_EQ(ed.ShapeMouseMove(*ref, Hover({3, 4})).mouseReadout,
            (Readout{2, "( 13.000, 24.000 )"}));
}

// A new shape becomes the selected one, so drawing b returns a to the draw colour 0x123456 while b
// shows lime.
TEST_F(EditorTest, OnlyTheSelectedShapeIsLime) {
  ed.SetDrawSettings({{2, 1}, 0x123456});
  const ShapeRef a = *Draw(Tool::Frame, 1, {10, 10}, {30, 30});
  const ShapeRef b = *Draw(Tool::Circle, 1, {100, 10}, {130, 30});
  EXPECT_EQ(Pen(a), 0x123456);
  EXPECT_EQ(Pen(b), clLime);
  // A press on the picture's background deselects.
  const EditOutcome bg = ed.PictureMouseDown(1, Left({300, 300}));
  EXPECT_EQ(ed.Selected(), std::nullopt);
  EXPECT_EQ(Pen(b), 0x123456);
  // The deselected shape is reported in `changed` so the window can repaint it.
  EXPECT_EQ(bg.changed, (std::vector<ShapeRef>{b}));
  // A shape selected on pane 2 gives up its colour to a press on pane 1.
  const ShapeRef c = *Draw(Tool::Frame, 2, {10, 10}, {30, 30});
  EXPECT_EQ(Pen(c), clLime);
  // Pressing a on pane 1 makes pane 1 the active camera but leaves the clicked camera at pane 2,
  // where c was drawn.
  Over(a, {20, 20});
  Press(a, {20, 20});
  EXPECT_EQ(ed.Selected(), a);
  EXPECT_EQ(Pen(a), clLime);
  EXPECT_EQ(Pen(c), 0x123456);
  EXPECT_EQ(ed.ActiveCamera(), 1);
  EXPECT_EQ(ed.ClickedCamera(), 2);
}

// The frame from 100 to 119 is 20 by 20. A hover inside it away from the edges gives SizeAll and
// changes nothing, and that cursor makes the press start a move.
TEST_F(EditorTest, FrameMovedWithTheMouse) {
  const ShapeRef f = *Draw(Tool::Frame, 1, {100, 100}, {119, 119});
  ASSERT_EQ(Bounds(f), (Rect{100, 100, 20, 20}));
  EXPECT_EQ(Over(f, {110, 110}).modified, ModifiedChange::None);
  EXPECT_EQ(ed.CursorOf(f), ShapeCursor::SizeAll);
  Press(f, {110, 110});
  EXPECT_EQ(ed.EditMode(), edit_mode::kMove);
  // Dragging from (110, 110) to (210, 160) shifts the frame by (100, 50).
  EXPECT_EQ(DragTo(f, {210, 160}).modified, ModifiedChange::Set);
  EXPECT_EQ(Bounds(f), (Rect{200, 150, 20, 20}));
  // This drag would put the frame at (-5, -5); the move stops it at (0, 0) with its size kept.
  DragTo(f, {5, 5});
  EXPECT_EQ(Bounds(f), (Rect{0, 0, 20, 20}));
  Release(f);
  // After release, hovering no longer moves the frame.
  EXPECT_EQ(ed.EditMode(), edit_mode::kNone);
  EXPECT_EQ(Over(f, {50, 50}).modified, ModifiedChange::None);
  EXPECT_EQ(Bounds(f), (Rect{0, 0, 20, 20}));
}

// A hover two columns inside the left edge gives SizeWE and a left-edge drag. Carried past the
// right edge to 132, the old right edge (120, one past column 119) becomes the left one, and the
// frame runs to column 132: 13 wide.
TEST_F(EditorTest, LeftEdgeDraggedAcrossTheRightOne) {
  const ShapeRef f = *Draw(Tool::Frame, 1, {100, 100}, {119, 119});
  Over(f, {102, 110});
  EXPECT_EQ(ed.CursorOf(f), ShapeCursor::SizeWE);
  Press(f, {102, 110});
  EXPECT_EQ(ed.EditMode(), edit_mode::kLeft);
  DragTo(f, {132, 110});
  EXPECT_EQ(Bounds(f), (Rect{120, 100, 13, 20}));
}

// A hover one pixel inside the bottom-right corner selects that corner. The drag to (150, 160)
// makes 150 - 100 + 1 = 51 by 160 - 100 + 1 = 61, and the shape stays an ellipse.
TEST_F(EditorTest, CircleResizedAtTheBottomRightCorner) {
  const ShapeRef c = *Draw(Tool::Circle, 1, {100, 100}, {119, 119});
  Over(c, {118, 118});
  Press(c, {118, 118});
  EXPECT_EQ(ed.EditMode(), edit_mode::kBottomRight);
  DragTo(c, {150, 160});
  EXPECT_EQ(Bounds(c), (Rect{100, 100, 51, 61}));
  EXPECT_EQ(Style(c), TS::ssEllipse);
  // Past the pane the mouse counts on its last column and above its status
  // line.
  DragTo(c, {2000, 1000});
  // The mouse is held to column 1279 and row 502: 1279 - 100 + 1 = 1180, 502 - 100 + 1 = 403.
  EXPECT_EQ(Bounds(c), (Rect{100, 100, 1180, 403}));
}

// The falling line from (100, 100) to (140, 140) is grabbed at its start end. Dragged to (150,
// 150), that end passes the other one and the box runs from 141 to 150, still falling. Dragged to
// (150, 110), the moved end is now upper right, so the line turns rising with height 141 - 110 + 1
// = 32.
TEST_F(EditorTest, FreeLineEndDraggedPastTheOtherEnd) {
  const ShapeRef l = *Draw(Tool::FreeLine, 1, {100, 100}, {140, 140});
  Over(l, {100, 100});
  EXPECT_EQ(ed.CursorOf(l), ShapeCursor::SizeNWSE);
  Press(l, {100, 100});
  EXPECT_EQ(ed.EditMode(), edit_mode::kTopLeft);
  DragTo(l, {150, 150});
  EXPECT_EQ(Bounds(l), (Rect{141, 141, 10, 10}));
  EXPECT_EQ(Style(l), TS::ssMLine);
  DragTo(l, {150, 110});
  EXPECT_EQ(Bounds(l), (Rect{141, 110, 10, 32}));
  EXPECT_EQ(Style(l), TS::ssPLine);
  Release(l);
  // Moving keeps the figure.
  Over(l, {146, 126});
  Press(l, {146, 126});
  EXPECT_EQ(ed.EditMode(), edit_mode::kMove);
  // A plain move by (10, 10) shifts the box from (141, 110) to (151, 120).
  DragTo(l, {156, 136});
  EXPECT_EQ(Bounds(l), (Rect{151, 120, 10, 32}));
  EXPECT_EQ(Style(l), TS::ssPLine);
}

// The line on column 100 sits in a 3-wide band from 99. Dragged left, the band stops at -1 so the
// line stays on column 0. The clamped move past the edge reports no read-out, while the move onto
// column 0 does. To the right it stops with its line on column 1279.
TEST_F(EditorTest, VerticalLineDraggedToThePaneEdges) {
  const ShapeRef v = *Draw(Tool::VerticalLine, 1, {100, 50}, {100, 50});
  ASSERT_EQ(Bounds(v), (Rect{99, -1, 3, 1026}));
  Over(v, {100, 300});
  Press(v, {100, 300});
  EXPECT_EQ(ed.EditMode(), edit_mode::kLineSideways);
  EditOutcome o = DragTo(v, {-50, 300});
  EXPECT_EQ(Bounds(v).left, -1);  // its line on column 0
  EXPECT_EQ(o.shapeReadout, std::nullopt);
  o = DragTo(v, {0, 300});
  EXPECT_EQ(Bounds(v).left, -1);
  EXPECT_EQ(o.shapeReadout, (Readout{2, "( 0.000,  0 )"}));
  o = DragTo(v, {2000, 300});
  EXPECT_EQ(Bounds(v), (Rect{1278, -1, 3, 1026}));  // its line on the client's last column
  EXPECT_EQ(o.shapeReadout, (Readout{2, "( 1279.000,  0 )"}));
}

// With two monitors, each pane's vertical line stops at its own monitor's last column: 1919 on the
// 1920-wide pane and 1279 on the 1280-wide one. Each pane reports on its own bar.
TEST_F(EditorTest, VerticalLineLimitsOnTwoAndThreeMonitors) {
  layout.monitorWidths = {1920, 1280};
  layout.client = {3200, 1080};
  Relayout();
  for (int pane : {1, 2}) {
    SCOPED_TRACE(pane);
    const ShapeRef v = *Draw(Tool::VerticalLine, pane, {100, 50}, {100, 50});
    Over(v, {100, 300});
    Press(v, {100, 300});
    const EditOutcome o = DragTo(v, {5000, 300});
    EXPECT_EQ(Bounds(v).left, pane == 1 ? 1918 : 1278);
    EXPECT_EQ(o.shapeReadout->bar, pane);  // two monitors: each pane its own bar
    Release(v);
  }
  // With three monitors, a rightward drag does not move the line and reports no read-out, but the
  // left stop still holds.
  layout.monitorWidths = {1920, 1280, 1024};
  Relayout();
  const ShapeRef v = *Draw(Tool::VerticalLine, 1, {100, 50}, {100, 50});
  Over(v, {100, 300});
  Press(v, {100, 300});
  EXPECT_EQ(DragTo(v, {200, 300}).shapeReadout, std::nullopt);
  EXPECT_EQ(Bounds(v).left, 99);
  DragTo(v, {-100, 300});  // the stop at -c still applies
  EXPECT_EQ(Bounds(v).left, -1);
}

// A horizontal line at row 100 on pane 2 has a 3-high band from 99 that runs past both side edges.
// The press picks the up-and-down drag. The read-out gives the line row, one below the band top,
// so 501 reads 502.
TEST_F(EditorTest, HorizontalLineDraggedUpAndDown) {
  const ShapeRef h = *Draw(Tool::HorizontalLine, 2, {50, 100}, {50, 100});
  ASSERT_EQ(Bounds(h), (Rect{-1, 99, 1282, 3}));
  Over(h, {300, 100});
  Press(h, {300, 100});
  EXPECT_EQ(ed.EditMode(), edit_mode::kLineUpAndDown);
  EditOutcome o = DragTo(h, {300, 1000});
  EXPECT_EQ(Bounds(h).top, 501);  // pane height + c - 19 - its height
  EXPECT_EQ(o.shapeReadout, (Readout{2, "(  0, 502.000 )"}));
  o = DragTo(h, {300, 200});
  EXPECT_EQ(Bounds(h).top, 199);
  // Dragged above the pane, the band stops at -1 and the horizontal position never changes.
  DragTo(h, {300, -20});
  EXPECT_EQ(Bounds(h).top, -1);
  EXPECT_EQ(Bounds(h).left, -1);
  Release(h);

  // Two monitors: each pane's own height is the limit.
  layout.monitorWidths = {1920, 1280};
  layout.panes[0].pane = {1920, 1080};
  layout.panes[1].pane = {1280, 1024};
  Relayout();
  // The pane heights 1080 and 1024 give 1080 + 1 - 19 - 3 = 1059 and 1024 + 1 - 19 - 3 = 1003.
  for (int pane : {1, 2}) {
    SCOPED_TRACE(pane);
    const ShapeRef line = *Draw(Tool::HorizontalLine, pane, {50, 100}, {50, 100});
    Over(line, {300, 100});
    Press(line, {300, 100});
    DragTo(line, {300, 5000});
    EXPECT_EQ(Bounds(line).top, pane == 1 ? 1059 : 1003);
    Release(line);
  }
}

// The band is 7 wide and starts 2 before the line, at 98. It also reaches 2 past the pane top,
// which makes it 1028 high against 1026 at width 3.
TEST_F(EditorTest, LineReadoutsWithWiderLines) {
  ed.SetDrawSettings({{4, 3}, clRed});  // c = 2, L = 3: lines 7 wide
  const ShapeRef v = *Draw(Tool::VerticalLine, 1, {100, 50}, {100, 50});
  EXPECT_EQ(Bounds(v), (Rect{98, -2, 7, 1028}));
  EXPECT_EQ(ed.PictureMouseMove(1, Left({120, 60})).shapeReadout, (Readout{2, "( 121.000,  0 )"}));
  Over(v, {120, 300});
  Press(v, {120, 300});
  EXPECT_EQ(DragTo(v, {150, 300}).shapeReadout, (Readout{2, "( 152.000,  0 )"}));
  Release(v);
  // The read-outs show that, with these settings, each arrow press moves the selected line by two
  // pixels: left from 152 to 150, down from 100 to 102.
  EXPECT_EQ(ed.MainKey(Key::Left, 0, {}).shapeReadout, (Readout{2, "( 150.000,  0 )"}));

  const ShapeRef h = *Draw(Tool::HorizontalLine, 1, {100, 60}, {100, 60});
  // The horizontal band starts at 60 - 2 = 58 and is 1284 wide.
  EXPECT_EQ(Bounds(h), (Rect{-2, 58, 1284, 7}));
  Over(h, {300, 60});
  Press(h, {300, 60});
  EXPECT_EQ(DragTo(h, {300, 100}).shapeReadout, (Readout{2, "(  0, 100.000 )"}));
  Release(h);
  EXPECT_EQ(ed.MainKey(Key::Down, 0, {}).shapeReadout, (Readout{2, "(  0, 102.000 )"}));
}

// The press selects the line, but no drag starts without a hover first, so the move changes
// nothing.
TEST_F(EditorTest, LineNeedsTheMoveCursorToBeDragged) {
  const ShapeRef v = *Draw(Tool::VerticalLine, 1, {100, 50}, {100, 50});
  Press(v, {100, 300});  // never hovered with the palette showing
  EXPECT_EQ(ed.Selected(), v);
  EXPECT_EQ(ed.EditMode(), edit_mode::kNone);
  const EditOutcome o = DragTo(v, {200, 300});
  EXPECT_EQ(o.modified, ModifiedChange::None);
  EXPECT_EQ(Bounds(v).left, 99);
}

// With both buttons held, the press makes pane 1 the active camera, but it does not select the
// shape or ask to focus the main window.
TEST_F(EditorTest, PressesOnShapesNeedTheLeftButtonAloneAndThePalette) {
  const ShapeRef f = *Draw(Tool::Frame, 1, {100, 100}, {119, 119});
  ed.PictureMouseDown(2, Left({0, 0}));
  EXPECT_EQ(ed.ActiveCamera(), 2);
  EXPECT_FALSE(
      ed.ShapeMouseDown(f, {{5, 5}, kLeftButton, kLeftButton | kRightButton}).focusMainWindow);
  EXPECT_EQ(ed.ActiveCamera(), 1);
  EXPECT_EQ(ed.Selected(), std::nullopt);
  // With the palette closed, hovering leaves the default cursor and a press selects nothing.
  ed.PaletteClosed();
  Over(f, {110, 110});
  EXPECT_EQ(ed.CursorOf(f), ShapeCursor::Default);
  Press(f, {110, 110});
  EXPECT_EQ(ed.Selected(), std::nullopt);
  EXPECT_EQ(ed.EditMode(), edit_mode::kNone);
}

// The background press first clears the selection that drawing b set. The eraser press then
// removes a from the records and reports the list as modified.
TEST_F(EditorTest, EraserDeletesThePressedShape) {
  const ShapeRef a = *Draw(Tool::Frame, 1, {10, 10}, {30, 30});
  const ShapeRef b = *Draw(Tool::Circle, 1, {100, 10}, {130, 30});
  ed.PictureMouseDown(1, Left({300, 300}));
  ed.SetTool(Tool::Eraser);
  const EditOutcome o = Press(a, {20, 20});
  EXPECT_EQ(o.removed, (std::vector<ShapeRef>{a}));
  EXPECT_EQ(o.modified, ModifiedChange::Set);
  EXPECT_EQ(ed.Selected(), std::nullopt);
  EXPECT_EQ(ed.Record(a), nullptr);
  ASSERT_EQ(ed.List(1).size(), 1u);
  EXPECT_EQ(ed.Ids(1)[0], b.id);
  EXPECT_EQ(ed.EditMode(), edit_mode::kNone);
  // The eraser stays: the next press deletes too.
  Press(b, {110, 20});
  EXPECT_TRUE(ed.List(1).empty());
}

// While the palette shows, the menu is placed at the shape's origin plus the click: (100 + 3, 100
// + 4). Opening it selects the shape, and the inspect item is offered for a frame but not for a
// line.
TEST_F(EditorTest, ShapeMenuWhileThePaletteShows) {
  const ShapeRef f = *Draw(Tool::Frame, 1, {100, 100}, {119, 119});
  const ShapeRef v = *Draw(Tool::VerticalLine, 2, {300, 50}, {300, 50});
  EditOutcome o = ed.ShapeContextPopup(f, {3, 4});
  EXPECT_EQ(o.menu, MenuRequest::ShapeMenu);
  EXPECT_TRUE(o.inspectItemVisible);
  EXPECT_EQ(o.menuPane, 1);
  EXPECT_EQ(o.menuAt, (Point{103, 104}));
  EXPECT_EQ(ed.Selected(), f);
  EXPECT_EQ(Pen(v), clRed);
  o = ed.ShapeContextPopup(v, {1, 200});
  EXPECT_FALSE(o.inspectItemVisible);
  EXPECT_EQ(ed.Selected(), v);
  // With the palette closed, the pane menu opens at the line's band origin plus the click, (299 +
  // 1, -1 + 200), and the selection is cleared.
  ed.PaletteClosed();
  o = ed.ShapeContextPopup(v, {1, 200});
  EXPECT_EQ(o.menu, MenuRequest::PaneMenu);
  EXPECT_EQ(o.menuPane, 2);
  EXPECT_EQ(o.menuAt, (Point{300, 199}));
  EXPECT_EQ(ed.Selected(), std::nullopt);
}

// The requests follow which tool windows the test marks as showing. A background press disables
// Repeat and Settings, while a new frame enables Repeat and asks Settings to inspect it.
TEST_F(EditorTest, ToolWindowsFollowTheSelection) {
  showing[ToolWindow::Repeat] = true;
  showing[ToolWindow::Settings] = true;
  EditOutcome o = ed.PictureMouseDown(1, Left({0, 0}));
  EXPECT_EQ(o.repeat, RepeatRequest::Disable);
  EXPECT_EQ(o.settings, SettingsRequest::Disable);
  ed.SetTool(Tool::Frame);
  o = ed.PictureMouseDown(1, Left({100, 100}));
  EXPECT_EQ(o.repeat, RepeatRequest::Enable);
  EXPECT_EQ(o.settings, SettingsRequest::Inspect);
  EXPECT_EQ(o.inspectFrame, o.added.at(0));
  const ShapeRef f = o.added[0];
  ed.PictureMouseMove(1, Left({119, 119}));
  const ShapeRef c = *Draw(Tool::Circle, 1, {200, 100}, {219, 119});

  ed.SetDrawSettings({{2, 1}, 0x00AA00});
  showing[ToolWindow::Color] = true;
  o = Press(f, {110, 110});
  // The picker takes the pressed shape's colour, red, not the draw colour 0x00AA00 just set.
  EXPECT_EQ(o.pickerColor, clRed);  // the pressed shape's own colour
  EXPECT_EQ(o.settings, SettingsRequest::Inspect);
  EXPECT_EQ(o.inspectFrame, f);
  EXPECT_TRUE(o.focusMainWindow);
  // A circle enables Repeat, but Settings only inspects frames.
  o = Press(c, {210, 110});
  EXPECT_EQ(o.repeat, RepeatRequest::Enable);
  EXPECT_EQ(o.settings, SettingsRequest::Disable);

  // Once the windows are hidden, presses disable them and send no picker colour.
  showing[ToolWindow::Repeat] = showing[ToolWindow::Settings] = showing[ToolWindow::Color] = false;
  o = Press(f, {110, 110});
  EXPECT_EQ(o.repeat, RepeatRequest::Disable);
  EXPECT_EQ(o.settings, SettingsRequest::Disable);
  EXPECT_EQ(o.pickerColor, std::nullopt);
}

// A double click on a frame asks Settings to inspect it even while the window is hidden. On a
// circle, and on a free line even with Settings shown, it disables the window.
TEST_F(EditorTest, DoubleClickOpensTheSettingsForAFrameOnly) {
  const ShapeRef f = *Draw(Tool::Frame, 1, {100, 100}, {119, 119});
  const ShapeRef c = *Draw(Tool::Circle, 1, {200, 100}, {219, 119});
  MouseEvent dbl = Left(In(f, {110, 110}));
  dbl.doubleClick = true;
  EditOutcome o = ed.ShapeMouseDown(f, dbl);
  EXPECT_EQ(o.settings, SettingsRequest::Inspect);  // opens even when hidden
  EXPECT_EQ(o.inspectFrame, f);
  ed.ShapeMouseUp(f, dbl);
  dbl.pos = In(c, {210, 110});
  o = ed.ShapeMouseDown(c, dbl);
  EXPECT_EQ(o.settings, SettingsRequest::Disable);
  ed.ShapeMouseUp(c, dbl);
  showing[ToolWindow::Settings] = true;
  const ShapeRef l = *Draw(Tool::FreeLine, 1, {300, 100}, {340, 140});
  dbl.pos = In(l, {320, 120});
  EXPECT_EQ(ed.ShapeMouseDown(l, dbl).settings, SettingsRequest::Disable);
}

// The move reported for b is ignored because a was pressed. The move for a then shifts it by (20,
// 20).
TEST_F(EditorTest, OnlyThePressedShapeIsDragged) {
  const ShapeRef a = *Draw(Tool::Frame, 1, {100, 100}, {119, 119});
  const ShapeRef b = *Draw(Tool::Frame, 1, {300, 100}, {319, 119});
  Over(a, {110, 110});
  Press(a, {110, 110});
  DragTo(b, {330, 130});  // a move the window passed to another shape
  EXPECT_EQ(Bounds(b), (Rect{300, 100, 20, 20}));
  DragTo(a, {130, 130});
  EXPECT_EQ(Bounds(a), (Rect{120, 120, 20, 20}));
}

// ShapeAt returns the shape last in the stacking order, which starts as the drawing order.
TEST_F(EditorTest, TouchedShapeComesToTheFront) {
  const ShapeRef a = *Draw(Tool::Frame, 1, {100, 100}, {139, 139});
  const ShapeRef b = *Draw(Tool::Frame, 1, {120, 120}, {159, 159});
  EXPECT_EQ(ed.ShapeAt(1, {130, 130}), b);
  EXPECT_TRUE(std::ranges::equal(ed.Stacking(1), std::vector<ShapeId>{a.id, b.id}));
  // Hovering a brings it to the front and reports pane 1 as restacked; a second hover finds it in
  // front already and restacks nothing.
  EXPECT_EQ(Over(a, {130, 130}).restacked, std::vector<int>{1});
  EXPECT_TRUE(std::ranges::equal(ed.Stacking(1), std::vector<ShapeId>{b.id, a.id}));
  EXPECT_EQ(ed.ShapeAt(1, {130, 130}), a);
  EXPECT_TRUE(Over(a, {131, 130}).restacked.empty());
  // The drawing order stays the order of creation.
  EXPECT_TRUE(std::ranges::equal(ed.Ids(1), std::vector<ShapeId>{a.id, b.id}));
  // Column 99 lies left of a, which starts at 100, so nothing is hit there.
  EXPECT_EQ(ed.ShapeAt(1, {99, 130}), std::nullopt);
}

// Coordinates are scaled by 0.0254: x 100 reads 2.540. Row 600 is held to 479, and 479 × 0.0254 =
// 12.1666 reads 12.167.
TEST_F(EditorTest, MouseReadoutsOnTheirBar) {
  ed.SetCoordFormat({0.0254f, '.'});
  EditOutcome o = ed.PictureMouseMove(1, Hover({100, 600}));
  EXPECT_EQ(o.mouseReadout, (Readout{2, "( 2.540, 12.167 )"}));  // row 479
  // In this layout both panes report on bar 2. A single panel, or camera 2 not bound, moves pane
  // 1's read-out to bar 1.
  o = ed.PictureMouseMove(2, Hover({0, 0}));
  EXPECT_EQ(o.mouseReadout, (Readout{2, "( 0.000, 0.000 )"}));
  layout.singlePanel = true;
  Relayout();
  EXPECT_EQ(ed.PictureMouseMove(1, Hover({0, 0})).mouseReadout->bar, 1);
  layout.singlePanel = false;
  layout.camera2Bound = false;
  Relayout();
  EXPECT_EQ(ed.PictureMouseMove(1, Hover({0, 0})).mouseReadout->bar, 1);
}

// Hovering set non-default cursors on both frames. Closing the palette resets them, takes b out of
// the selection so its pen is red again, and reports both shapes as changed.
TEST_F(EditorTest, ClosingThePaletteDeselectsAndResetsCursors) {
  const ShapeRef a = *Draw(Tool::Frame, 1, {100, 100}, {119, 119});
  const ShapeRef b = *Draw(Tool::Frame, 2, {100, 100}, {119, 119});
  Over(a, {110, 110});
  Over(b, {100, 100});
  const EditOutcome o = ed.PaletteClosed();
  EXPECT_FALSE(ed.PaletteShowing());
  EXPECT_EQ(ed.Selected(), std::nullopt);
  EXPECT_EQ(Pen(b), clRed);
  EXPECT_EQ(ed.CursorOf(a), ShapeCursor::Default);
  EXPECT_EQ(ed.CursorOf(b), ShapeCursor::Default);
  EXPECT_EQ(o.changed.size(), 2u);
}

// Clearing pane 1 also drops the selection held on pane 2, restoring f's red pen, and it does not
// mark the list modified.
TEST_F(EditorTest, ClearingOnePaneDeselectsOnTheOther) {
  const ShapeRef a = *Draw(Tool::Frame, 1, {10, 10}, {30, 30});
  const ShapeRef v = *Draw(Tool::VerticalLine, 2, {10, 10}, {10, 10});
  const ShapeRef f = *Draw(Tool::Frame, 2, {100, 100}, {119, 119});
  EditOutcome o = ed.ClearList(1);
  EXPECT_EQ(o.removed, (std::vector<ShapeRef>{a}));
  EXPECT_TRUE(ed.List(1).empty());
  EXPECT_EQ(ed.Selected(), std::nullopt);
  EXPECT_EQ(Pen(f), clRed);
  EXPECT_EQ(ed.List(2).size(), 2u);
  EXPECT_EQ(o.modified, ModifiedChange::None);
  // A selected line gets its colour back into its brush.
  ed.ShapeContextPopup(v, {0, 0});
  ed.ClearList(1);
  EXPECT_EQ(ed.Record(v)->Shape.BrushColor, clRed);
  EXPECT_EQ(ed.Selected(), std::nullopt);
  EXPECT_EQ(ed.ClearList(2).removed.size(), 2u);
}

// Loading replaces the old frame. The list then equals the loaded records, with no selection,
// default cursors, and a stacking order equal to the list order.
TEST_F(EditorTest, LoadedListsTakeTheirOrder) {
  const ShapeRef old = *Draw(Tool::Frame, 1, {10, 10}, {30, 30});
  ShapeList records(3);
  records[0].Kind = skFrame;
  records[1].Kind = skCircle;
  records[2].Kind = skVerticalLine;
  const EditOutcome o = ed.LoadList(1, records);
  EXPECT_EQ(o.removed, (std::vector<ShapeRef>{old}));
  ASSERT_EQ(o.added.size(), 3u);
  EXPECT_EQ(ed.List(1), records);
  EXPECT_EQ(ed.Selected(), std::nullopt);
  EXPECT_TRUE(std::ranges::equal(ed.Stacking(1), ed.Ids(1)));
  for (const ShapeRef& r : o.added) EXPECT_EQ(ed.CursorOf(r), ShapeCursor::Default);
}

}  // namespace
}  // namespace orvanto::shapes
