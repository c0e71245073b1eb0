#pragma once
// Points, sizes and rectangles in pixels: the places of windows, pictures,
// shapes and inspection frames. Pure arithmetic, nothing drawn.

#include <algorithm>

namespace orvanto {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// The edges of a rectangle near a point, as bits; near a corner two are set.
// A shape editor picks its resize cursor and drag mode from them.
enum class Edges : unsigned {
  kNone = 0,
  kLeft = 1,
  kRight = 2,
  kTop = 4,
  kBottom = 8,
};
constexpr Edges operator|(Edges a, Edges b) {
  return static_cast<Edges>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr Edges operator&(Edges a, Edges b) {
  return static_cast<Edges>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr Edges& operator|=(Edges& a, Edges b) { return a = a | b; }
// True when every bit of `edge` is in `set` (and `edge` names at least one).
constexpr bool HasEdges(Edges set, Edges edge) {
  return edge != Edges::kNone && (set & edge) == edge;
}

// Left, top, width and height. right() and bottom() are exclusive: the
// rectangle covers the columns left to right() - 1 and the rows top to
// bottom() - 1. A width or height of 0 or less makes it empty; clipping in
// the inspection can leave right() before left, and such a rectangle keeps
// its edges so that what is placed at it does not move.
//
// right() and bottom() are plain int sums: callers keep them in range. The
// inspection holds every coordinate within +-2^28, windows and maps are
// smaller still.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  // The rectangle spanned by two corners in any order; the larger corner is
  // exclusive, so equal corners give an empty rectangle.
  static constexpr Rect FromCorners(Point a, Point b) {
    const int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.x, b.x) - l, std::max(a.y, b.y) - t};
  }
  // The rectangle with these edges as they are: a right before left (or a
  // bottom above top) gives an empty rectangle that keeps them.
  static constexpr Rect FromEdges(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
  }

  constexpr int right() const { return left + width; }
  constexpr int bottom() const { return top + height; }
  constexpr bool empty() const { return width <= 0 || height <= 0; }

  constexpr bool Contains(Point p) const {
    return p.x >= left && p.x < right() && p.y >= top && p.y < bottom();
  }

  // The part that also lies in `bound`; empty (size 0) when they do not meet.
  [[nodiscard]] constexpr Rect BoundedTo(const Rect& bound) const {
    const int l = std::max(left, bound.left), t = std::max(top, bound.top);
    const int r = std::min(right(), bound.right()), b = std::min(bottom(), bound.bottom());
    return {l, t, std::max(r - l, 0), std::max(b - t, 0)};
  }

  // Moved the least distance to lie inside `boundary`; a side longer than
  // the boundary's is first cut to it (keeping left or top).
  [[nodiscard]] constexpr Rect EnclosedIn(const Rect& boundary) const {
    const int w = std::min(width, boundary.width), h = std::min(height, boundary.height);
    return {std::max(boundary.left, std::min(left, boundary.right() - w)),
            std::max(boundary.top, std::min(top, boundary.bottom() - h)), w, h};
  }

  [[nodiscard]] constexpr Rect TranslatedBy(Point offset) const {
    return {left + offset.x, top + offset.y, width, height};
  }

  // The edges within `band` pixels of a point inside the rectangle, measured
  // from left and top: x - left < band is the left edge, x - left > width -
  // band the right one, so the right and bottom bands are a pixel narrower.
  // A point outside lies on no edge.
  constexpr Edges EdgesAt(Point p, int band) const {
    if (!Contains(p)) return Edges::kNone;
    return EdgeBandsAt(p, band);
  }
  // The same bands without the test that the point lies inside: a point
  // left of the rectangle is in the left band, one below it in the bottom
  // band. The mouse held by a shape during a drag is measured so.
  constexpr Edges EdgeBandsAt(Point p, int band) const {
    const int x = p.x - left, y = p.y - top;
    Edges e = Edges::kNone;
    if (x < band) e |= Edges::kLeft;
    if (x > width - band) e |= Edges::kRight;
    if (y < band) e |= Edges::kTop;
    if (y > height - band) e |= Edges::kBottom;
    return e;
  }

  bool operator==(const Rect&) const = default;
};

}  // namespace orvanto
