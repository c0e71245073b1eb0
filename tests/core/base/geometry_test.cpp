// Rectangles: built from corners or edges, cut, moved, kept inside, and the
// edge bands a shape editor resizes by.

#include "core/base/geometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvanto {

// Google Test finds this PrintTo by argument lookup in namespace orvanto. It uses it to show a
// failing Rect as {left, top, width, height}.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

namespace {

// Twice this value is 2^29, which still fits in a 32-bit int, so the extreme cases check sizes of
// that span.
constexpr int kFar = 1 << 28;  // the inspection's coordinate limit

// FromCorners takes the smaller x and y as left and top and the differences as the size. For
// example, (7, 3) and (2, 9) give left 2, top 3, width 5 and height 6.
TEST(Rect, FromCornersInAnyOrder) {
  struct Case {
    const char* name;
    Point a, b;
    Rect expected;
  } cases[] = {
      {"top left, bottom right", {2, 3}, {7, 9}, {2, 3, 5, 6}},
      {"bottom right, top left", {7, 9}, {2, 3}, {2, 3, 5, 6}},
      {"top right, bottom left", {7, 3}, {2, 9}, {2, 3, 5, 6}},
      {"bottom left, top right", {2, 9}, {7, 3}, {2, 3, 5, 6}},
      {"negative coordinates", {-1, 2}, {-5, -5}, {-5, -5, 4, 7}},
      {"one corner twice", {4, 4}, {4, 4}, {4, 4, 0, 0}},
      {"no width", {4, 8}, {4, 1}, {4, 1, 0, 7}},
      {"the inspection's extremes",
       {kFar, kFar},
       {-kFar, -kFar},
       {-kFar, -kFar, 2 * kFar, 2 * kFar}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect r = Rect::FromCorners(c.a, c.b);
    EXPECT_EQ(r, c.expected);
    // The larger corner is the exclusive right and bottom.
    EXPECT_EQ(r.right(), std::max(c.a.x, c.b.x));
    EXPECT_EQ(r.bottom(), std::max(c.a.y, c.b.y));
    // The result is empty exactly when the two corners share an x or a y, as in the cases one
    // corner twice and no width.
    EXPECT_EQ(r.empty(), c.a.x == c.b.x || c.a.y == c.b.y);
  }
}

// Unlike FromCorners, FromEdges does not sort. Width is right - left even when negative, so (0,
// 10, -10, 30) gives width -10 and right() returns -10 again. Any width or height of zero or below
// makes it empty.
TEST(Rect, FromEdgesKeepsEdgesThatCrossed) {
  struct Case {
    int left, top, right, bottom;
    Rect expected;
    bool empty;
  } cases[] = {
      {10, 20, 50, 60, {10, 20, 40, 40}, false},
      {100, 10, 100, 60, {100, 10, 0, 50}, true},
      {0, 10, -10, 30, {0, 10, -10, 20}, true},  // right before left
      {5, 9, 6, 1, {5, 9, 1, -8}, true},         // bottom above top
      {-kFar, -kFar, kFar, kFar, {-kFar, -kFar, 2 * kFar, 2 * kFar}, false},
  };
  for (const Case& c : cases) {
    const Rect r = Rect::FromEdges(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(r, c.expected) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    EXPECT_EQ(r.right(), c.right);
    EXPECT_EQ(r.bottom(), c.bottom);
    EXPECT_EQ(r.empty(), c.empty);
  }
}

// The overlap takes the larger left and top and the smaller right and bottom, and a size that
// would turn negative becomes 0. In the disjoint case left is 20 and right is min(10, 25) = 10, so
// the width is 0. Each case is checked in both orders.
TEST(Rect, BoundedToIsTheCommonPart) {
  struct Case {
    const char* name;
    Rect rect, bound, expected;
  } cases[] = {
      {"overlap at the bottom right", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {"overlap at the top left", {5, 5, 10, 10}, {0, 0, 10, 10}, {5, 5, 5, 5}},
      {"contained", {2, 3, 4, 5}, {0, 0, 10, 10}, {2, 3, 4, 5}},
      {"containing", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {"disjoint", {0, 0, 10, 10}, {20, 0, 5, 5}, {20, 0, 0, 5}},
      {"disjoint below", {0, 0, 10, 10}, {0, 30, 10, 5}, {0, 30, 10, 0}},
      {"touching at the right edge", {0, 0, 10, 10}, {10, 0, 5, 10}, {10, 0, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect r = c.rect.BoundedTo(c.bound);
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(c.bound.BoundedTo(c.rect), c.expected);
  }
}

// A rectangle keeps its size and is shifted back inside the boundary. On an axis where it is
// larger than the boundary, it takes the boundary's extent. For out on the right, 90 + 20 passes
// 100, so left becomes 100 - 20 = 80.
TEST(Rect, EnclosedInMovesAndShrinksOnlyWhenLarger) {
  const Rect boundary{0, 0, 100, 50};
  struct Case {
    const char* name;
    Rect rect, expected;
  } cases[] = {
      {"inside", {10, 10, 20, 20}, {10, 10, 20, 20}},
      {"filling it", {0, 0, 100, 50}, {0, 0, 100, 50}},
      {"out on the left", {-15, 10, 20, 20}, {0, 10, 20, 20}},
      {"out on the right", {90, 10, 20, 20}, {80, 10, 20, 20}},
      {"out at the top", {10, -3, 20, 20}, {10, 0, 20, 20}},
      {"out at the bottom", {10, 45, 20, 20}, {10, 30, 20, 20}},
      {"far out at the bottom right", {500, 900, 20, 20}, {80, 30, 20, 20}},
      {"wider than the boundary", {-10, 5, 150, 20}, {0, 5, 100, 20}},
      {"taller than the boundary", {95, 40, 10, 80}, {90, 0, 10, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rect.EnclosedIn(boundary), c.expected);
  }
  // A boundary away from the origin.
  EXPECT_EQ((Rect{0, 0, 5, 5}).EnclosedIn({10, 20, 30, 40}), (Rect{10, 20, 5, 5}));
  // The far corner is pulled in so that right and bottom meet the boundary's: 10 + 30 - 5 = 35 and
  // 20 + 40 - 5 = 55.
  EXPECT_EQ((Rect{50, 70, 5, 5}).EnclosedIn({10, 20, 30, 40}), (Rect{35, 55, 5, 5}));
}

TEST(Rect, TranslatedByAndContains) {
  // The offset moves left and top, and width and height stay.
  EXPECT_EQ((Rect{1, 2, 3, 4}).TranslatedBy({5, -6}), (Rect{6, -4, 3, 4}));
  EXPECT_EQ((Rect{1, 2, 3, 4}).TranslatedBy({0, 0}), (Rect{1, 2, 3, 4}));

  // Left and top are inside while right() and bottom() are outside, so for r the x values 10 to 14
  // and the y values 20 to 23 count.
  const Rect r{10, 20, 5, 4};
  struct Case {
    Point p;
    bool inside;
  } cases[] = {
      {{10, 20}, true}, {{14, 23}, true},  {{15, 20}, false}, {{10, 24}, false},
      {{9, 21}, false}, {{12, 19}, false}, {{12, 22}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
  // A rectangle with negative width contains no point, even -5, which lies between its edges 0 and
  // -10.
  EXPECT_FALSE(Rect::FromEdges(0, 10, -10, 30).Contains({-5, 15}));
}

TEST(Rect, EdgeBandsOfAShape) {
  // A shape 40 x 30 at (10, 20) with bands 5 deep: a point at x - left < 5
  // is on the left edge, at x - left > 40 - 5 on the right one.
  const Rect shape{10, 20, 40, 30};
  using enum Edges;
  struct Case {
    const char* name;
    Point p;
    Edges edges;
  } cases[] = {
      {"middle", {30, 35}, kNone},
      {"left column", {10, 35}, kLeft},
      {"last of the left band", {14, 35}, kLeft},
      {"just right of the left band", {15, 35}, kNone},
      {"just left of the right band", {45, 35}, kNone},
      {"first of the right band", {46, 35}, kRight},
      {"right column", {49, 35}, kRight},
      {"top row", {30, 20}, kTop},
      {"last of the top band", {30, 24}, kTop},
      {"just below the top band", {30, 25}, kNone},
      {"just above the bottom band", {30, 45}, kNone},
      {"first of the bottom band", {30, 46}, kBottom},
      {"bottom row", {30, 49}, kBottom},
      {"top left corner", {10, 20}, kLeft | kTop},
      {"top right corner", {49, 20}, kRight | kTop},
      {"bottom left corner", {10, 49}, kLeft | kBottom},
      {"bottom right corner", {49, 49}, kRight | kBottom},
      {"left of the shape", {9, 35}, kNone},
      {"at right()", {50, 35}, kNone},
      {"above the shape", {30, 19}, kNone},
      {"at bottom()", {30, 50}, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shape.EdgesAt(c.p, 5), c.edges);
  }
  // A shape narrower than two bands: its middle is on all four edges.
  EXPECT_EQ((Rect{0, 0, 6, 6}).EdgesAt({3, 3}, 5), kLeft | kRight | kTop | kBottom);
  // A band depth of 6 widens the left band to x - left < 6, so 15 (15 - 10 = 5) is on the left
  // edge as well.
  EXPECT_EQ(shape.EdgesAt({14, 35}, 6), kLeft);
  EXPECT_EQ(shape.EdgesAt({15, 35}, 6), kLeft);

  // HasEdges is true when the first argument includes every edge of the second. An empty second
  // argument, kNone, gives false.
  EXPECT_TRUE(HasEdges(kLeft | kTop, kLeft));
  EXPECT_TRUE(HasEdges(kLeft | kTop, kLeft | kTop));
  EXPECT_FALSE(HasEdges(kLeft, kLeft | kTop));
  EXPECT_FALSE(HasEdges(kRight | kBottom, kLeft));
  EXPECT_FALSE(HasEdges(kLeft, kNone));
}

TEST(Rect, EdgeBandsReachOutside) {
  // The mouse held by a shape during a drag may leave it: outside, the
  // bands go on, so left of the shape is the left edge.
  const Rect shape{10, 20, 40, 30};
  using enum Edges;
  // Outside the shape the bands are not cut off: x = -100 still reports the left edge, and (200,
  // 1000) reports the right and the bottom.
  EXPECT_EQ(shape.EdgeBandsAt({-100, 35}, 5), kLeft);
  EXPECT_EQ(shape.EdgeBandsAt({50, 35}, 5), kRight);
  EXPECT_EQ(shape.EdgeBandsAt({200, 1000}, 5), kRight | kBottom);
  EXPECT_EQ(shape.EdgeBandsAt({30, 19}, 5), kTop);
  EXPECT_EQ(shape.EdgeBandsAt({30, 35}, 5), kNone);
  // Inside the shape the result agrees with EdgesAt, here at (14, 24) in the top left corner.
  EXPECT_EQ(shape.EdgeBandsAt({14, 24}, 5), shape.EdgesAt({14, 24}, 5));
}

}  // namespace
}  // namespace orvanto
