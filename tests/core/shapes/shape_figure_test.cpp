// The figures shape controls and snapshots paint, the point list and the
// scaled bounds.

#include "core/shapes/shape_figure.h"

#include <gtest/gtest.h>

#include "core/shapes/new_shape.h"

namespace orvanto::shapes {
namespace {

using TS = TShapeStyle;
using FK = FigureKind;

// Builds the expected two-point line figure for the cases below.
Figure LineFigure(Point from, Point to) {
  Figure f;
  f.kind = FK::Line;
  f.from = from;
  f.to = to;
  return f;
}
// Builds the expected figure drawn in a box.
Figure BoxFigure(FK kind, Rect box) {
  Figure f;
  f.kind = kind;
  f.box = box;
  return f;
}

// Line styles draw through the middle of the control: column 7 / 2 = 3 and row 2 / 2 = 1.
// Diagonals end on the last pixel, (9, 4) for a 10 by 5 control. Arc styles take their box from
// the first two points, (1, 2) to (31, 22), and their end points from the next two. With only
// three points they give an empty figure.
TEST(ShapeFigure, EachStyleAcrossTheControl) {
  const std::vector<Point> four = {{1, 2}, {31, 22}, {5, 6}, {7, 8}};
  Figure polygon;
  polygon.kind = FK::Polygon;
  polygon.points = four;
  Figure arc = BoxFigure(FK::Arc, {1, 2, 30, 20});
  arc.from = {5, 6};
  arc.to = {7, 8};
  struct Case {
    const char* what;
    TS style;
    Size size;
    std::vector<Point> points;
    Figure figure;
  } cases[] = {
      {"a new control's rectangle",
       TS::ssRectangle,
       {65, 65},
       {},
       BoxFigure(FK::Rectangle, {0, 0, 65, 65})},
      {"ellipse", TS::ssEllipse, {30, 20}, {}, BoxFigure(FK::Ellipse, {0, 0, 30, 20})},
      {"vertical line 7 wide: column 3", TS::ssVLine, {7, 40}, {}, LineFigure({3, 0}, {3, 40})},
      {"horizontal line 2 high: row 1", TS::ssHLine, {40, 2}, {}, LineFigure({0, 1}, {40, 1})},
      {"falling diagonal", TS::ssMLine, {10, 5}, {}, LineFigure({0, 0}, {9, 4})},
      {"rising diagonal", TS::ssPLine, {10, 5}, {}, LineFigure({9, 0}, {0, 4})},
      {"polygon", TS::ssPolygon, {40, 40}, four, polygon},
      {"arc", TS::ssRing, {40, 40}, four, arc},
      {"arc short of points", TS::ssPie, {40, 40}, {{1, 2}, {3, 4}, {5, 6}}, Figure{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShapeFigure(c.style, c.size, c.points), c.figure);
  }
  EXPECT_EQ(ShapeFigure(TS::ssPie, {40, 40}, four).kind, FK::Pie);
  EXPECT_EQ(ShapeFigure(TS::ssPolyline, {40, 40}, four).kind, FK::Polyline);
}

// For a 7 by 4 box at (10, 20): the rectangle and falling line run corner to far corner, (17, 24).
// The vertical line sits at x 10 + 7 / 2 = 13 and the horizontal at y 20 + 4 / 2 = 22. The rising
// line swaps the x ends. A polygon has no end points.
TEST(ShapeFigure, EndPointsInTheParent) {
  const Rect b{10, 20, 7, 4};
  using P = std::array<Point, 2>;
  EXPECT_EQ(FigureEndPoints(TS::ssRectangle, b), (P{Point{10, 20}, Point{17, 24}}));
  EXPECT_EQ(FigureEndPoints(TS::ssMLine, b), (P{Point{10, 20}, Point{17, 24}}));
  EXPECT_EQ(FigureEndPoints(TS::ssVLine, b), (P{Point{13, 20}, Point{13, 24}}));
  EXPECT_EQ(FigureEndPoints(TS::ssHLine, b), (P{Point{10, 22}, Point{17, 22}}));
  EXPECT_EQ(FigureEndPoints(TS::ssPLine, b), (P{Point{17, 20}, Point{10, 24}}));
  EXPECT_EQ(FigureEndPoints(TS::ssPolygon, b), std::nullopt);
}

// The edges are scaled, then cut towards zero. (3, 5, 13, 15) × 0.5 = (1.5, 2.5, 6.5, 7.5), giving
// (1, 2, 6, 7). Negative edges go up instead: -1.5 gives -1.
TEST(ShapeFigure, ScaledBoundsTruncateTowardsZero) {
  EXPECT_EQ(ScaledBounds({3, 5, 10, 10}, 0.5f), Rect::FromEdges(1, 2, 6, 7));
  EXPECT_EQ(ScaledBounds({-3, -5, 10, 10}, 0.5f), Rect::FromEdges(-1, -2, 3, 2));
  EXPECT_EQ(ScaledBounds({100, 0, 1, 1}, 0.1f), Rect::FromEdges(10, 0, 10, 0));
}

// Pane positions lose the picture offset (5, 7). A line band keeps its middle column, 104 + 1 - 5
// = 100, and stops one short of the picture: 479 high, or 639 wide. The 11 by 6 free line ends at
// (100 + 10, 100 + 5).
TEST(SnapshotShape, EachKindInPictureCoordinates) {
  const Point offset{5, 7};
  const Size picture{640, 480};
  TShapeRecord falling = NewShapeRecord(skFreeLine, {105, 107, 11, 6}, 0x00FF00);
  falling.Shape.Shape = TS::ssMLine;
  TShapeRecord rising = falling;
  rising.Shape.Shape = TS::ssPLine;
  struct Case {
    const char* what;
    TShapeRecord record;
    SnapshotShape painted;
  } cases[] = {
      {"frame at pane (15, 27) lands on picture (10, 20)",
       NewShapeRecord(skFrame, {15, 27, 30, 40}, clRed),
       {BoxFigure(FK::Rectangle, {10, 20, 30, 40}), clRed, true, false}},
      {"circle",
       NewShapeRecord(skCircle, {15, 27, 30, 40}, 0x123456),
       {BoxFigure(FK::Ellipse, {10, 20, 30, 40}), 0x123456, true, false}},
      {"vertical line: a band of its own column, the last row left out",
       NewShapeRecord(skVerticalLine, {104, 6, 3, 1026}, clRed),
       {BoxFigure(FK::Rectangle, {100, 0, 1, 479}), clRed, false, true}},
      {"horizontal line",
       NewShapeRecord(skHorizontalLine, {4, 56, 1282, 3}, clRed),
       {BoxFigure(FK::Rectangle, {0, 50, 639, 1}), clRed, false, true}},
      {"falling free line", falling, {LineFigure({100, 100}, {110, 105}), 0x00FF00, true, false}},
      {"rising free line", rising, {LineFigure({110, 100}, {100, 105}), 0x00FF00, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SnapshotShapeOf(c.record, offset, picture), c.painted);
  }
  // A vertical line 5 wide (ClearWidth 2, LineWidth 3) covers 3 columns.
  const auto wide =
      SnapshotShapeOf(NewShapeRecord(skVerticalLine, {99, -1, 5, 1026}, clRed), {0, 0}, picture);
  EXPECT_EQ(wide->figure.box, (Rect{100, 0, 3, 479}));
  TShapeRecord unknown = NewShapeRecord(skFrame, {0, 0, 1, 1}, clRed);
  // Kind 3 matches no case here and paints nothing.
  unknown.Kind = 3;
  EXPECT_EQ(SnapshotShapeOf(unknown, {}, picture), std::nullopt);
}

// Add returns the new count. Delete and Exchange ignore an index outside the five points, so the
// list stays unchanged until Exchange(0, 4).
TEST(PointList, EditsAndIgnoredIndexes) {
  PointList list;
  EXPECT_EQ(list.Add(1, 1), 1u);
  for (int i = 2; i <= 5; ++i) list.Add(i, i);
  const std::vector<Point> five = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
  list.Delete(5);
  list.Exchange(1, 1);
  list.Exchange(0, 5);
  EXPECT_EQ(list.points(), five);
  list.Exchange(0, 4);
  EXPECT_EQ(list.points().front(), (Point{5, 5}));
  EXPECT_EQ(list.points().back(), (Point{1, 1}));
  list.Delete(1);
  EXPECT_EQ(list.points(), (std::vector<Point>{{5, 5}, {3, 3}, {4, 4}, {1, 1}}));
  // Shrinking to 2 drops points, and growing back to 3 pads with (0, 0).
  list.SetPointCount(2);
  list.SetPointCount(3);
  EXPECT_EQ(list.points(), (std::vector<Point>{{5, 5}, {3, 3}, {0, 0}}));
  // SetPoints copies at most the current count and overwrites only as many points as it is given.
  list.SetPoints(five);  // as many as the list holds
  EXPECT_EQ(list.points(), (std::vector<Point>{{1, 1}, {2, 2}, {3, 3}}));
  list.SetPoints(std::vector<Point>{{9, 9}});
  EXPECT_EQ(list.points(), (std::vector<Point>{{9, 9}, {2, 2}, {3, 3}}));
  list.Clear();
  EXPECT_EQ(list.size(), 0u);
}

}  // namespace
}  // namespace orvanto::shapes
