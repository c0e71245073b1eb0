// The drag mode's companion rectangle: handles, cursors, and moving and
// resizing within the limit.

#include "core/shapes/drag_rect.h"

#include <gtest/gtest.h>

namespace orvanto::shapes {
namespace {

using TS = TShapeStyle;
using C = ShapeCursor;

// Rect is left, top, width, height; the companion reaches 2 pixels past the shape on each side.
const Rect kShape{10, 10, 20, 20};  // the companion is 24 x 24 at 8, 8
const Rect kLimit{0, 0, 200, 300};

// The mouse at `parent` (the parent's coordinates) over the companion.
Point At(const DragRect& d, Point parent) {
  // Uses the companion's current bounds, which after a press are the shape's own, so targets stay
  // in parent coordinates while the companion changes.
  return {parent.x - d.Bounds().left, parent.y - d.Bounds().top};
}

// Hover, press and drag to `to` in the parent's coordinates.
void Drag(DragRect& d, Point pressAt, Point to) {
  // pressAt is in the companion's coordinates; the hover sets the cursor, and the press picks what
  // to drag from that cursor.
  d.MouseMove(pressAt);
  d.MouseDown(true, pressAt);
  d.MouseMove(At(d, to));
}

TEST(DragRect, LiesAroundTheShapeWithItsHandles) {
  DragRect d(kShape, TS::ssRectangle, kLimit);
  // Handle centres sit 2 in from each side (2 and 24 − 3 = 21) and at the middle, 24 / 2 = 12;
  // each handle is a 5 × 5 square about its centre.
  EXPECT_EQ(d.Bounds(), (Rect{8, 8, 24, 24}));
  EXPECT_EQ(d.Sizing(), DragRect::kIdle);
  EXPECT_EQ(d.HandleCentres(),
            (std::vector<Point>{
                {2, 2}, {21, 2}, {2, 21}, {21, 21}, {12, 2}, {12, 21}, {2, 12}, {21, 12}}));
  EXPECT_EQ(DragRect::HandleRect({2, 2}), (Rect{0, 0, 5, 5}));
  // Ellipses get edge middles only, straight lines their two ends (a falling line top left and
  // bottom right, a rising one top right and bottom left), and a polyline none.
  struct Case {
    TS style;
    std::vector<Point> handles;
  } cases[] = {
      {TS::ssEllipse, {{12, 2}, {12, 21}, {2, 12}, {21, 12}}},
      {TS::ssVLine, {{12, 2}, {12, 21}}},
      {TS::ssHLine, {{2, 12}, {21, 12}}},
      {TS::ssMLine, {{2, 2}, {21, 21}}},
      {TS::ssPLine, {{21, 2}, {2, 21}}},
      {TS::ssPolyline, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    EXPECT_EQ(DragRect(kShape, c.style, kLimit).HandleCentres(), c.handles);
  }
  DragRect pie(kShape, TS::ssPie, kLimit);
  for (int i = 0; i < 5; ++i) pie.Points().Add(i, i);
  // With five points a pie shows 4 handles and a polygon one per point.
  EXPECT_EQ(pie.HandleCentres().size(), 4u);
  DragRect polygon(kShape, TS::ssPolygon, kLimit);
  for (int i = 0; i < 5; ++i) polygon.Points().Add(i, i);
  EXPECT_EQ(polygon.HandleCentres().size(), 5u);
}

// A rectangle sizes from its handles and from zones along the edges, such as x 19 on the right,
// and moves from elsewhere; an ellipse's right zone starts a pixel further out, at 20, and its
// corners move it; a polygon shows the default cursor.
TEST(DragRect, CursorByPosition) {
  struct Case {
    const char* what;
    TS style;
    Point at;
    C cursor;
  } cases[] = {
      {"rectangle top left", TS::ssRectangle, {0, 0}, C::SizeNWSE},
      {"rectangle bottom right", TS::ssRectangle, {23, 23}, C::SizeNWSE},
      {"rectangle top right", TS::ssRectangle, {23, 0}, C::SizeNESW},
      {"rectangle left handle", TS::ssRectangle, {0, 12}, C::SizeWE},
      {"rectangle right zone", TS::ssRectangle, {19, 9}, C::SizeWE},
      {"rectangle left, off the handle", TS::ssRectangle, {0, 8}, C::SizeAll},
      {"rectangle top handle", TS::ssRectangle, {12, 0}, C::SizeNS},
      {"rectangle top, off the handle", TS::ssRectangle, {8, 0}, C::SizeAll},
      {"rectangle inside", TS::ssRectangle, {12, 12}, C::SizeAll},
      {"ellipse left handle", TS::ssEllipse, {0, 12}, C::SizeWE},
      {"ellipse right zone is a pixel narrower", TS::ssEllipse, {19, 12}, C::Default},
      {"ellipse right handle", TS::ssEllipse, {20, 12}, C::SizeWE},
      {"ellipse bottom handle", TS::ssEllipse, {12, 23}, C::SizeNS},
      {"ellipse corner", TS::ssEllipse, {0, 0}, C::SizeAll},
      {"ellipse centre", TS::ssEllipse, {12, 12}, C::Default},
      {"falling line, its end", TS::ssMLine, {23, 23}, C::SizeNWSE},
      {"falling line, elsewhere", TS::ssMLine, {23, 0}, C::SizeAll},
      {"rising line, its end", TS::ssPLine, {0, 23}, C::SizeNESW},
      {"rising line, elsewhere", TS::ssPLine, {0, 0}, C::SizeAll},
      {"vertical line", TS::ssVLine, {0, 0}, C::SizeAll},
      {"polygon", TS::ssPolygon, {0, 0}, C::Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh companion per case, so no earlier hover sets the cursor.
    DragRect d(kShape, c.style, kLimit);
    d.MouseMove(c.at);
    EXPECT_EQ(d.Cursor(), c.cursor);
  }
}

// The press turns the hovered zone into sizing flags, edges combining for corners, kMove inside
// and kIdle where the cursor is the default.
TEST(DragRect, PressPicksWhatToDrag) {
  struct Case {
    const char* what;
    TS style;
    Point at;
    int sizing;
  } cases[] = {
      {"left", TS::ssRectangle, {0, 12}, DragRect::kLeft},
      {"right", TS::ssRectangle, {23, 12}, DragRect::kRight},
      {"top", TS::ssRectangle, {12, 0}, DragRect::kTop},
      {"bottom", TS::ssRectangle, {12, 23}, DragRect::kBottom},
      {"top left", TS::ssRectangle, {0, 0}, DragRect::kTop | DragRect::kLeft},
      {"bottom right", TS::ssRectangle, {23, 23}, DragRect::kBottom | DragRect::kRight},
      {"top right", TS::ssRectangle, {23, 0}, DragRect::kTop | DragRect::kRight},
      {"bottom left", TS::ssRectangle, {0, 23}, DragRect::kBottom | DragRect::kLeft},
      {"inside", TS::ssRectangle, {12, 12}, DragRect::kMove},
      {"no cursor yet", TS::ssEllipse, {12, 12}, DragRect::kIdle},
      {"polygon", TS::ssPolygon, {12, 12}, DragRect::kIdle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragRect d(kShape, c.style, kLimit);
    d.MouseMove(c.at);
    d.MouseDown(true, c.at);
    EXPECT_EQ(d.Sizing(), c.sizing);
    // Sizing covers the shape exactly; with nothing to drag it grows back
    // (a polygon, which has no sizing, stays on the shape).
    const bool grownBack = c.sizing == DragRect::kIdle && c.style != TS::ssPolygon;
    EXPECT_EQ(d.Bounds(), (grownBack ? Rect{8, 8, 24, 24} : kShape));
  }
  DragRect d(kShape, TS::ssRectangle, kLimit);
  d.MouseMove({12, 12});
  // With false as its first argument the press starts nothing, even inside.
  d.MouseDown(false, {12, 12});
  EXPECT_EQ(d.Sizing(), DragRect::kIdle);
  EXPECT_EQ(d.Bounds(), (Rect{8, 8, 24, 24}));
}

TEST(DragRect, EdgeDraggedAcrossTheOppositeOneFlips) {
  DragRect d(kShape, TS::ssRectangle, kLimit);
  Drag(d, {0, 12}, {50, 20});
  // After the press the shape spans columns 10 to 29; the left edge carried to 50 flips, so the
  // old last column 29 becomes the left and the box is 50 − 29 = 21 wide.
  EXPECT_EQ(d.Bounds(), (Rect{29, 10, 21, 20}));  // grows right of the old right edge
  EXPECT_TRUE(d.HandleCentres().empty());
  // During sizing no handles show, and the figure box is relative to the companion.
  EXPECT_EQ(d.SizingFigure().box, (Rect{0, 0, 21, 20}));
  d.MouseMove(At(d, {30, 20}));
  EXPECT_EQ(d.Bounds().width, 1);
  d.MouseMove(At(d, {5, 20}));
  EXPECT_EQ(d.Bounds(), (Rect{5, 10, 25, 20}));
  // Release returns the geometry and puts the 2-pixel margin back.
  const auto released = d.MouseUp();
  ASSERT_TRUE(released);
  EXPECT_EQ(released->bounds, (Rect{5, 10, 25, 20}));
  EXPECT_EQ(d.Bounds(), (Rect{3, 8, 29, 24}));

  DragRect r(kShape, TS::ssRectangle, kLimit);
  Drag(r, {23, 23}, {2, 5});  // bottom right past the top left
  // The shape's top left pixel (10, 10) becomes the far corner: 2 + 9 = 5 + 6 = 11.
  EXPECT_EQ(r.Bounds(), (Rect{2, 5, 9, 6}));
  // An edge stops at the limit.
  DragRect wide(kShape, TS::ssRectangle, kLimit);
  Drag(wide, {23, 12}, {1000, 20});
  // The right edge stops at the limit's width: 10 + 190 = 200.
  EXPECT_EQ(wide.Bounds(), (Rect{10, 10, 190, 20}));
}

TEST(DragRect, DiagonalFollowsTheMouse) {
  DragRect both(kShape, TS::ssMLine, kLimit);
  // Both coordinates flip past the end at (29, 29), so the line still falls.
  Drag(both, {0, 0}, {40, 40});  // down and right past the other end
  EXPECT_EQ(both.Style(), TS::ssMLine);
  EXPECT_EQ(both.Bounds(), (Rect{29, 29, 11, 11}));
  DragRect right(kShape, TS::ssMLine, kLimit);
  // Flipping x alone turns a falling line into a rising one.
  Drag(right, {0, 0}, {40, 15});  // only to the right past the other end
  EXPECT_EQ(right.Style(), TS::ssPLine);
  const auto released = right.MouseUp();
  ASSERT_TRUE(released);
  EXPECT_EQ(*released, (ShapeGeometry{{29, 15, 11, 15}, TS::ssPLine}));
  EXPECT_EQ(right.Cursor(), C::Default);  // a new companion for the new figure
  DragRect down(kShape, TS::ssMLine, kLimit);
  Drag(down, {0, 0}, {15, 40});  // only down past the other end
  EXPECT_EQ(down.Style(), TS::ssPLine);
  EXPECT_EQ(down.Bounds(), (Rect{15, 29, 15, 11}));
}

TEST(DragRect, MovesStayInTheLimit) {
  // A vertical line's drawn column reaches 0 and the limit's last column.
  DragRect v({50, 0, 7, 100}, TS::ssVLine, kLimit);
  Drag(v, {3, 50}, {-500, 50});
  // The drawn column is left + 7 / 2; it stops at column 0 and, below, at 199, the last of the
  // limit's 200.
  EXPECT_EQ(v.Bounds().left + 7 / 2, 0);
  v.MouseMove(At(v, {1000, 50}));
  EXPECT_EQ(v.Bounds().left + 7 / 2, 199);
  EXPECT_EQ(v.Bounds().top, 0);  // sideways only

  DragRect h({0, 50, 100, 7}, TS::ssHLine, kLimit);
  Drag(h, {50, 3}, {400, 1000});
  // A horizontal line moves only up and down, its box stopping at the limit's bottom: 293 + 7 =
  // 300.
  EXPECT_EQ(h.Bounds(), (Rect{0, 293, 100, 7}));

  DragRect r(kShape, TS::ssRectangle, kLimit);
  Drag(r, {12, 12}, {1000, 1000});
  // The whole box stays inside: 200 − 20 = 180 and 300 − 20 = 280.
  EXPECT_EQ(r.Bounds(), (Rect{180, 280, 20, 20}));
  r.MouseMove(At(r, {-50, -50}));
  EXPECT_EQ(r.Bounds(), (Rect{0, 0, 20, 20}));
  EXPECT_EQ(r.MouseUp()->bounds, (Rect{0, 0, 20, 20}));
}

TEST(DragRect, ReleaseWithoutSizingPutsItBackAroundTheShape) {
  // A polygon starts no sizing, yet the press still shrinks the companion onto the shape; release
  // then returns nullopt and restores the margin.
  DragRect d(kShape, TS::ssPolygon, kLimit);
  d.MouseDown(true, {5, 5});
  EXPECT_EQ(d.Bounds(), kShape);
  EXPECT_EQ(d.MouseUp(), std::nullopt);
  EXPECT_EQ(d.Bounds(), (Rect{8, 8, 24, 24}));
}

}  // namespace
}  // namespace orvanto::shapes
