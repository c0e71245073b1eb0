// The drawing and editing arithmetic, with the numbers of the panes.

#include "core/shapes/shape_geometry.h"

#include <gtest/gtest.h>

namespace orvanto::shapes {
namespace {

using TS = TShapeStyle;
using C = ShapeCursor;
namespace em = edit_mode;

// ClearWidth 2 halves to a clearance c of 1 on each side of the 1-pixel line, so a line's
// rectangle is 2c + L = 3 thick and starts c pixels before the line itself.
constexpr LineWidths kDefaults{2, 1};  // c = 1, L = 1
// With 522 rows and drawing ending at row 502, every clamp expected below keeps a shape's last row
// at 502 and its last column at 639.
constexpr Size kPane{640, 522};        // drawing stops at row 502

// Lines reach across the whole client and c past each end. With kDefaults and a press at (100,
// 50), a vertical line gets Left 100 - 1 = 99, Top -1 and height 1024 + 2 = 1026. A horizontal
// line gets Top 49 and width 1280 + 2 = 1282. Frames, circles and free lines start as an empty
// rectangle on the press point and only grow in RubberBand.
TEST(NewShapeRect, EachKindFromThePress) {
  const Size client{1280, 1024};
  struct Case {
    const char* what;
    int kind;
    LineWidths widths;
    Rect rect;
  } cases[] = {
      {"vertical line: 2c + L wide, its line on the press column", 0, kDefaults, {99, -1, 3, 1026}},
      {"vertical line, ClearWidth 2 and LineWidth 3", 0, {2, 3}, {99, -1, 5, 1026}},
      {"vertical line, odd ClearWidth halves down", 0, {5, 1}, {98, -2, 5, 1028}},
      {"horizontal line", 1, kDefaults, {-1, 49, 1282, 3}},
      {"horizontal line, ClearWidth 0", 1, {0, 2}, {0, 50, 1280, 2}},
      {"frame: 0 x 0 at the press", 2, kDefaults, {100, 50, 0, 0}},
      {"circle", 4, kDefaults, {100, 50, 0, 0}},
      {"free line", 8, kDefaults, {100, 50, 0, 0}},
  };
  // For ClearWidth 5 the clearance is 5 / 2 = 2, which gives Left 100 - 2 = 98, Top -2, width 2 *
  // 2 + 1 = 5 and height 1024 + 4 = 1028. With ClearWidth 0 the horizontal line is exactly the
  // client width and starts at column 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NewShapeRect(c.kind, {100, 50}, c.widths, client), c.rect);
  }
}

// The anchor is the press point. The mouse is first held to columns 0..639 and rows 0..502. A
// frame then spans both ends, so its width is |mouse.x - anchor.x| + 1. A mouse at (102, 103)
// gives 3 x 4. A mouse at (-5, 2000) is held to (0, 502), which gives Left 0, width 101 and height
// 502 - 100 + 1 = 403.
TEST(RubberBand, EachKindFollowsTheMouse) {
  const Point anchor{100, 100};
  struct Case {
    const char* what;
    int kind;
    ShapeGeometry start;
    Point mouse;
    bool shift;
    ShapeGeometry result;
  } cases[] = {
      {"vertical line follows sideways",
       0,
       {{99, -1, 3, 1026}, TS::ssVLine},
       {200, 10},
       false,
       {{199, -1, 3, 1026}, TS::ssVLine}},
      {"vertical line stops at column 0",
       0,
       {{99, -1, 3, 1026}, TS::ssVLine},
       {-50, 10},
       false,
       {{-1, -1, 3, 1026}, TS::ssVLine}},
      {"vertical line stops at the last column",
       0,
       {{99, -1, 3, 1026}, TS::ssVLine},
       {700, 10},
       false,
       {{638, -1, 3, 1026}, TS::ssVLine}},
      {"horizontal line follows up and down",
       1,
       {{-1, 99, 1282, 3}, TS::ssHLine},
       {5, 300},
       false,
       {{-1, 299, 1282, 3}, TS::ssHLine}},
      {"horizontal line stays above the status line",
       1,
       {{-1, 99, 1282, 3}, TS::ssHLine},
       {5, 503},
       false,
       {{-1, 501, 1282, 3}, TS::ssHLine}},
      {"frame without a move of the mouse is 2 x 2",
       2,
       {{100, 100, 0, 0}, TS::ssRectangle},
       anchor,
       false,
       {{100, 100, 2, 2}, TS::ssRectangle}},
      {"frame one pixel wide becomes 2",
       2,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {101, 100},
       false,
       {{100, 100, 2, 2}, TS::ssRectangle}},
      {"frame 3 x 4",
       2,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {102, 103},
       false,
       {{100, 100, 3, 4}, TS::ssRectangle}},
      {"frame up and left of the anchor",
       2,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {90, 80},
       false,
       {{90, 80, 11, 21}, TS::ssRectangle}},
      {"frame with the mouse outside the pane",
       2,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {-5, 2000},
       false,
       {{0, 100, 101, 403}, TS::ssRectangle}},
      {"circle keeps its figure",
       4,
       {{100, 100, 0, 0}, TS::ssEllipse},
       {110, 105},
       false,
       {{100, 100, 11, 6}, TS::ssEllipse}},
      {"free line down and right",
       8,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {140, 140},
       false,
       {{100, 100, 41, 41}, TS::ssMLine}},
      {"free line up and right",
       8,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {140, 90},
       false,
       {{100, 90, 41, 11}, TS::ssPLine}},
      {"free line down and left",
       8,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {60, 110},
       false,
       {{60, 100, 41, 11}, TS::ssPLine}},
      {"free line up and left",
       8,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {60, 90},
       false,
       {{60, 90, 41, 11}, TS::ssMLine}},
      {"free line on the anchor: 1 x 1, no minimum",
       8,
       {{100, 100, 0, 0}, TS::ssRectangle},
       anchor,
       false,
       {{100, 100, 1, 1}, TS::ssMLine}},
      {"Shift: closer to horizontal snaps horizontal",
       8,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {140, 110},
       true,
       {{100, 100, 41, 1}, TS::ssMLine}},
      {"Shift: horizontal to the left",
       8,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {60, 110},
       true,
       {{60, 100, 41, 1}, TS::ssPLine}},
      {"Shift: closer to vertical snaps vertical",
       8,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {110, 140},
       true,
       {{100, 100, 1, 41}, TS::ssMLine}},
      {"Shift: vertical upwards",
       8,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {105, 50},
       true,
       {{100, 50, 1, 51}, TS::ssPLine}},
      {"Shift: equal distances give the diagonal",
       8,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {110, 110},
       true,
       {{100, 100, 11, 11}, TS::ssMLine}},
      {"Shift: a diagonal keeps the anchor's column",
       8,
       {{100, 100, 0, 0}, TS::ssRectangle},
       {90, 90},
       true,
       {{100, 90, 11, 11}, TS::ssMLine}},
  };
  // A vertical line's Left is the held mouse column minus c: -50 becomes column 0 and Left -1, and
  // 700 becomes column 639 and Left 638. A free line takes ssMLine when dx and dy have the same
  // sign and ssPLine when they differ, whatever style it started with. A frame is at least 2 x 2,
  // but a free line on the anchor stays 1 x 1. With Shift, |dx| is compared with |dy|: (140, 110)
  // has 40 > 10 and gives height 1, while equal distances keep the diagonal. For (90, 90) the
  // expected diagonal has Left 100 and Top 90.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RubberBand(c.kind, c.start, anchor, c.mouse, kPane, kDefaults, c.shift), c.result);
  }
}

// In a 20 x 20 shape the side bands are 5 pixels deep: columns 0..4 and 16..19, and rows 0..4 and
// 16..19. Where two bands meet is a corner. Frames and circles get a sizing cursor in any band, so
// a point at x = -3 still counts as the left band. Lines give SizeAll everywhere.
TEST(ShapeCursor, ByPositionAndKind) {
  const Size s{20, 20};
  struct Case {
    const char* what;
    int kind;
    TS style;
    Point at;
    C cursor;
  } cases[] = {
      {"frame top left", 2, TS::ssRectangle, {0, 0}, C::SizeNWSE},
      {"frame bottom right", 2, TS::ssRectangle, {19, 19}, C::SizeNWSE},
      {"frame top right", 2, TS::ssRectangle, {19, 0}, C::SizeNESW},
      {"frame bottom left", 2, TS::ssRectangle, {4, 16}, C::SizeNESW},
      {"frame left side", 2, TS::ssRectangle, {4, 10}, C::SizeWE},
      {"frame right side", 2, TS::ssRectangle, {16, 10}, C::SizeWE},
      {"frame top side", 2, TS::ssRectangle, {10, 4}, C::SizeNS},
      {"frame bottom side", 2, TS::ssRectangle, {10, 16}, C::SizeNS},
      {"frame inside", 2, TS::ssRectangle, {5, 15}, C::SizeAll},
      {"frame inside near the right", 2, TS::ssRectangle, {15, 10}, C::SizeAll},
      {"frame: left of it during a drag", 2, TS::ssRectangle, {-3, 10}, C::SizeWE},
      {"circle like a frame", 4, TS::ssEllipse, {0, 19}, C::SizeNESW},
      {"vertical line anywhere", 0, TS::ssVLine, {1, 500}, C::SizeAll},
      {"horizontal line anywhere", 1, TS::ssHLine, {0, 0}, C::SizeAll},
      {"falling line, its top end", 8, TS::ssMLine, {0, 0}, C::SizeNWSE},
      {"falling line, its bottom end", 8, TS::ssMLine, {19, 19}, C::SizeNWSE},
      {"falling line, an empty corner", 8, TS::ssMLine, {19, 0}, C::SizeAll},
      {"rising line, its ends", 8, TS::ssPLine, {0, 19}, C::SizeNESW},
      {"rising line, an empty corner", 8, TS::ssPLine, {0, 0}, C::SizeAll},
      {"free line between the side bands", 8, TS::ssMLine, {10, 0}, C::SizeAll},
      {"free line, left band: unchanged", 8, TS::ssMLine, {0, 10}, C::Default},
      {"free line, right band: unchanged", 8, TS::ssPLine, {19, 10}, C::Default},
  };
  // A free line sizes only at its two ends, which are the corners that match its style. Elsewhere
  // in its top or bottom band it gives SizeAll. In a side band it returns the cursor passed as the
  // last argument, here Default.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShapeCursorAt(c.kind, c.style, c.at, s, C::Default), c.cursor);
  }
  // That passed-in cursor comes back unchanged: SizeNWSE in, SizeNWSE out at (0, 10).
  EXPECT_EQ(ShapeCursorAt(8, TS::ssMLine, {0, 10}, s, C::SizeNWSE), C::SizeNWSE);
  // A snapped vertical free line is inside both side bands: its ends size
  // it, its middle keeps the cursor.
  EXPECT_EQ(ShapeCursorAt(8, TS::ssMLine, {0, 0}, {1, 41}, C::Default), C::SizeNWSE);
  // Row 40 is the bottom end of a rising 1 x 41 line, so it gives the rising diagonal's cursor.
  EXPECT_EQ(ShapeCursorAt(8, TS::ssPLine, {0, 40}, {1, 41}, C::Default), C::SizeNESW);
  EXPECT_EQ(ShapeCursorAt(8, TS::ssMLine, {0, 20}, {1, 41}, C::SizeAll), C::SizeAll);
}

// A side cursor picks the edge by where the press lies. In a 20-wide frame, SizeWE at x 4 gives
// kLeft and at x 5 gives kRight, and rows 4 and 5 split top from bottom the same way. A corner
// cursor picks one of the two corners on its diagonal. SizeAll or Default moves a frame. A free
// line resizes only from a corner cursor and otherwise moves. A line moves along its single axis,
// and only after a hover: Default gives kNone.
TEST(EditMode, FromTheCursorAtThePress) {
  struct Case {
    const char* what;
    int kind;
    C cursor;
    Point at;
    Size size;
    int mode;
  } cases[] = {
      {"frame side, 4 pixels in: left", 2, C::SizeWE, {4, 10}, {20, 20}, em::kLeft},
      {"frame side, 5 pixels in: right", 2, C::SizeWE, {5, 10}, {20, 20}, em::kRight},
      {"frame top", 2, C::SizeNS, {10, 4}, {20, 20}, em::kTop},
      {"frame bottom", 2, C::SizeNS, {10, 5}, {20, 20}, em::kBottom},
      {"frame top left", 2, C::SizeNWSE, {2, 2}, {20, 20}, em::kTopLeft},
      {"frame bottom right", 2, C::SizeNWSE, {18, 18}, {20, 20}, em::kBottomRight},
      {"frame top right", 2, C::SizeNESW, {18, 1}, {20, 20}, em::kTopRight},
      {"frame bottom left", 2, C::SizeNESW, {1, 18}, {20, 20}, em::kBottomLeft},
      {"frame inside", 2, C::SizeAll, {10, 10}, {20, 20}, em::kMove},
      {"frame never hovered", 2, C::Default, {10, 10}, {20, 20}, em::kMove},
      {"circle side", 4, C::SizeWE, {0, 10}, {20, 20}, em::kLeft},
      {"free line end", 8, C::SizeNWSE, {1, 1}, {20, 20}, em::kTopLeft},
      {"free line other end", 8, C::SizeNESW, {1, 18}, {20, 20}, em::kBottomLeft},
      {"free line with a side cursor moves", 8, C::SizeWE, {1, 10}, {20, 20}, em::kMove},
      {"vertical line moves sideways", 0, C::SizeAll, {1, 300}, {3, 1026}, em::kLineSideways},
      {"horizontal line moves up and down", 1, C::SizeAll, {300, 1}, {1282, 3}, em::kLineUpAndDown},
      {"line never hovered: no drag", 0, C::Default, {1, 300}, {3, 1026}, em::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EditModeAt(c.kind, c.cursor, c.at, c.size), c.mode);
  }
}

// DragMouse adds the point, given in shape coordinates, to the shape's Left and Top. 630 + 10 =
// 640 is kept because it equals the pane width, but 641 drops to 639. Negative sums such as (-40,
// -5) are not raised. Rows are held at 502, so 500 + 3 gives 502.
TEST(Drag, MouseInThePane) {
  // Past the pane's width the last column; the width itself stays.
  EXPECT_EQ(DragMouse({10, 10}, {630, 0, 20, 20}, kPane), (Point{640, 10}));
  EXPECT_EQ(DragMouse({11, 10}, {630, 0, 20, 20}, kPane), (Point{639, 10}));
  EXPECT_EQ(DragMouse({-50, -5}, {10, 0, 20, 20}, kPane), (Point{-40, -5}));
  EXPECT_EQ(DragMouse({0, 3}, {0, 500, 20, 20}, kPane), (Point{0, 502}));
}

// MoveShape places Left and Top at mouse - grab and then keeps the whole 20 x 20 frame inside.
// Left is at most 640 - 20 = 620. Top is at most 503 - 20 = 483, so the bottom row is 502.
TEST(Drag, MoveStaysInThePane) {
  const Rect frame{100, 100, 20, 20};
  struct Case {
    const char* what;
    Point mouse, grab;
    Rect result;
  } cases[] = {
      {"follows the grab point", {210, 160}, {10, 10}, {200, 150, 20, 20}},
      {"stops at the left and top", {2, 3}, {5, 5}, {0, 0, 20, 20}},
      {"stops at the right", {700, 110}, {5, 5}, {620, 105, 20, 20}},
      {"stays above the status line", {300, 600}, {5, 5}, {295, 483, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MoveShape(frame, c.mouse, c.grab, kPane), c.result);
  }
}

// Sizes count both end pixels. The edge that is not dragged stays fixed: 120 when the left or top
// edge moves, 100 when the right or bottom edge moves. The new size is |mouse - fixed| + 1, and
// Left or Top becomes the smaller of the two. kLeft to 132 gives Left 120 and width 132 - 120 + 1
// = 13. kRight to 80 gives Left 80 and width 21.
TEST(Drag, ResizeFlipsAcrossTheOppositeEdge) {
  const Rect grabbed{100, 100, 20, 20};
  struct Case {
    const char* what;
    int mode;
    Point mouse;
    Rect result;
  } cases[] = {
      {"left edge in", em::kLeft, {110, 0}, {110, 100, 11, 20}},
      {"left edge across the right one", em::kLeft, {132, 0}, {120, 100, 13, 20}},
      {"right edge out", em::kRight, {130, 0}, {100, 100, 31, 20}},
      {"right edge across the left one", em::kRight, {80, 0}, {80, 100, 21, 20}},
      {"top edge across the bottom one", em::kTop, {0, 125}, {100, 120, 20, 6}},
      {"bottom edge", em::kBottom, {0, 140}, {100, 100, 20, 41}},
      {"bottom edge across the top one", em::kBottom, {0, 90}, {100, 90, 20, 11}},
      {"bottom right corner", em::kBottomRight, {130, 140}, {100, 100, 31, 41}},
      {"top left corner", em::kTopLeft, {90, 95}, {90, 95, 31, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ResizeShape(grabbed, c.mode, c.mouse, grabbed), c.result);
  }
}

// Dragging an end past the fixed edge (column or row 30 here) on exactly one axis turns a falling
// line into a rising one. Crossing on both axes, or on neither, keeps ssMLine. (40, 15) crosses
// only column 30, so the result is ssPLine.
TEST(Drag, FreeLineTurnsTowardsTheMouse) {
  const Rect grabbed{10, 10, 20, 20};  // a falling line from (10, 10) to (29, 29)
  struct Case {
    const char* what;
    int mode;
    Point mouse;
    TS style;
  } cases[] = {
      {"top end down and right past the other end", em::kTopLeft, {40, 40}, TS::ssMLine},
      {"top end only to the right past the other end", em::kTopLeft, {40, 15}, TS::ssPLine},
      {"top end only down past the other end", em::kTopLeft, {15, 40}, TS::ssPLine},
      {"top end moved within the line", em::kTopLeft, {15, 15}, TS::ssMLine},
      {"bottom end up and left past the other end", em::kBottomRight, {5, 5}, TS::ssMLine},
      {"bottom end up past the other end", em::kBottomRight, {25, 5}, TS::ssPLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // FreeLineStyleAfterResize gets the same mouse, the rectangle grabbed at the press and the
    // bounds ResizeShape produced from them.
    const Rect bounds = ResizeShape(grabbed, c.mode, c.mouse, grabbed);
    EXPECT_EQ(FreeLineStyleAfterResize(c.mouse, grabbed, bounds), c.style);
  }
}

TEST(Drag, LinesStopAtTheirLimits) {
  // c = 1: a vertical line 3 wide stops with its Left at -1, its line on
  // column 0.
  EXPECT_EQ(DragLine(10, -20, 3, 1, 1281)->position, -1);
  // Clamping shows in readOut. A move of -20 from 10 would reach -10, is held at -1 and reports
  // false. A move of -11 lands exactly on -1 and reports true.
  EXPECT_FALSE(DragLine(10, -20, 3, 1, 1281)->readOut);
  EXPECT_EQ(DragLine(10, -11, 3, 1, 1281)->position, -1);
  EXPECT_TRUE(DragLine(10, -11, 3, 1, 1281)->readOut);
  // With limit 1281 and width 3 the largest Left is 1278. +8 from 1270 reaches it, +20 stops there
  // and +7 gives 1277.
  EXPECT_EQ(DragLine(1270, 20, 3, 1, 1281)->position, 1278);
  EXPECT_EQ(DragLine(1270, 8, 3, 1, 1281)->position, 1278);
  EXPECT_EQ(DragLine(1270, 7, 3, 1, 1281)->position, 1277);
  // Without a limit a rightward move returns no result at all. The next line shows that a leftward
  // move still stops at Left -1.
  EXPECT_FALSE(DragLine(100, 5, 3, 1, std::nullopt));  // no limit: no move
  EXPECT_EQ(DragLine(100, -200, 3, 1, std::nullopt)->position, -1);

  EXPECT_EQ(VerticalLineLimit(1, 1, 1280, 0, 0, 1), 1281);
  EXPECT_EQ(VerticalLineLimit(2, 1, 1280, 0, 0, 1), 1281);
  EXPECT_EQ(VerticalLineLimit(1, 2, 3200, 1920, 1280, 1), 1921);
  EXPECT_EQ(VerticalLineLimit(2, 2, 3200, 1920, 1280, 1), 1281);
  // An empty limit here is the kind of value that makes DragLine refuse a rightward move.
  EXPECT_EQ(VerticalLineLimit(1, 3, 3200, 1920, 1280, 1), std::nullopt);
  EXPECT_EQ(HorizontalLineLimit(1, 522, 300, 1), 504);
  EXPECT_EQ(HorizontalLineLimit(2, 522, 300, 1), 282);
  EXPECT_EQ(HorizontalLineLimit(0, 522, 300, 1), std::nullopt);
}

// The area is the pane above its status line, 503 rows, so a 20-high frame's Top can reach 483. A
// step either fits whole or nothing moves: Ctrl+Right by 10 from 611 would put the right edge at
// 641, past 640, so Left stays 611. readOut is false only for a key across a line's axis. A
// blocked move still reports true.
TEST(ArrowKeys, MoveWhenTheStepFits) {
  const Size area{640, 503};  // pane 640 x 522 above its status line
  using K = ArrowKey;
  struct Case {
    const char* what;
    int kind;
    K key;
    int step;
    Rect bounds;
    Rect result;
    bool readOut;
  } cases[] = {
      {"Ctrl+Right with room", 2, K::Right, 10, {610, 100, 20, 20}, {620, 100, 20, 20}, true},
      {"Ctrl+Right 9 pixels from the edge: no move",
       2,
       K::Right,
       10,
       {611, 100, 20, 20},
       {611, 100, 20, 20},
       true},
      {"Right to the edge", 2, K::Right, 1, {619, 100, 20, 20}, {620, 100, 20, 20}, true},
      {"Left to column 0", 4, K::Left, 10, {10, 100, 20, 20}, {0, 100, 20, 20}, true},
      {"Left short of room", 4, K::Left, 10, {9, 100, 20, 20}, {9, 100, 20, 20}, true},
      {"Up", 8, K::Up, 1, {10, 1, 20, 20}, {10, 0, 20, 20}, true},
      {"Down to the status line", 2, K::Down, 1, {10, 482, 20, 20}, {10, 483, 20, 20}, true},
      {"Down at the status line", 2, K::Down, 1, {10, 483, 20, 20}, {10, 483, 20, 20}, true},
      {"vertical line left until its line is on column 0",
       0,
       K::Left,
       1,
       {0, -1, 3, 1026},
       {-1, -1, 3, 1026},
       true},
      {"vertical line at column 0", 0, K::Left, 1, {-1, -1, 3, 1026}, {-1, -1, 3, 1026}, true},
      {"vertical line right to the last column",
       0,
       K::Right,
       1,
       {637, -1, 3, 1026},
       {638, -1, 3, 1026},
       true},
      {"vertical line at the last column",
       0,
       K::Right,
       1,
       {638, -1, 3, 1026},
       {638, -1, 3, 1026},
       true},
      {"vertical line: Up does nothing",
       0,
       K::Up,
       1,
       {100, -1, 3, 1026},
       {100, -1, 3, 1026},
       false},
      {"horizontal line up", 1, K::Up, 10, {-1, 20, 1282, 3}, {-1, 10, 1282, 3}, true},
      {"horizontal line up short of room", 1, K::Up, 10, {-1, 8, 1282, 3}, {-1, 8, 1282, 3}, true},
      {"horizontal line down to the status line",
       1,
       K::Down,
       1,
       {-1, 500, 1282, 3},
       {-1, 501, 1282, 3},
       true},
      {"horizontal line: Left does nothing",
       1,
       K::Left,
       1,
       {-1, 20, 1282, 3},
       {-1, 20, 1282, 3},
       false},
      {"a vertical line wider than high stays",
       0,
       K::Left,
       1,
       {100, 0, 30, 3},
       {100, 0, 30, 3},
       true},
  };
  // Lines may go to Left or Top -c = -1, which puts their line on column or row 0. At the far end
  // they stop at Left 638, putting the line on column 639, or at Top 501, putting it on row 502. A
  // kind-0 rectangle that is 30 wide and 3 high is not moved by Left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ArrowMove m = MoveByArrow(c.kind, c.key, c.step, c.bounds, area, kDefaults);
    EXPECT_EQ(m.bounds, c.result);
    EXPECT_EQ(m.readOut, c.readOut);
  }
}

}  // namespace
}  // namespace orvanto::shapes
