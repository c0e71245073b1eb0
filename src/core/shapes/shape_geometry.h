#pragma once
// The arithmetic of drawing and editing the overlay shapes of a camera pane:
// where a new shape starts, how the rubber band shapes it while the mouse is
// dragged, which cursor and drag mode a position on a shape gives, and how a
// mouse drag or an arrow key moves and resizes a shape. Pure functions over
// pane coordinates; the shape editor strings them together.
//
// Throughout, c is half the clear width (rounded towards zero) and L the
// line width, the two drawing settings ClearWidth and LineWidth of the set.
// A vertical line is a shape 2c + L pixels wide whose drawn line lies in its
// middle column; a horizontal line likewise across.

#include <optional>

#include "core/base/geometry.h"
#include "core/shapes/shape_record.h"

namespace orvanto::shapes {

struct LineWidths {
  int clearWidth = 2;  // ClearWidth
  int lineWidth = 1;   // LineWidth, L
  // c: the margin on each side of a line's drawn column or row.
  constexpr int margin() const { return clearWidth / 2; }
};

// The pointer a shape shows; a press on the shape picks its drag mode from it.
enum class ShapeCursor { Default, SizeAll, SizeWE, SizeNS, SizeNWSE, SizeNESW };

// Drag modes of a press on a shape, as bits: move, and the edges being
// dragged; a corner drags two edges. A vertical line moves sideways (5), a
// horizontal one up and down (9).
namespace edit_mode {
inline constexpr int kNone = 0;
inline constexpr int kMove = 1;
inline constexpr int kLeft = 2;
inline constexpr int kRight = 4;
inline constexpr int kTop = 8;
inline constexpr int kBottom = 16;
inline constexpr int kTopLeft = kTop | kLeft;          // 10
inline constexpr int kTopRight = kTop | kRight;        // 12
inline constexpr int kBottomLeft = kBottom | kLeft;    // 18
inline constexpr int kBottomRight = kBottom | kRight;  // 20
inline constexpr int kLineSideways = kMove | kRight;   // 5
inline constexpr int kLineUpAndDown = kMove | kTop;    // 9
}  // namespace edit_mode

// Bounds and figure of a shape: what a drag or the rubber band changes.
struct ShapeGeometry {
  Rect bounds;
  TShapeStyle style = TShapeStyle::ssRectangle;
  bool operator==(const ShapeGeometry&) const = default;
};

// Where a press at `press` (pane coordinates) puts a new shape of `kind`
// before the mouse moves. A vertical line starts c pixels above the pane
// and is the window's client height + 2c high, so it always crosses the
// whole pane; a horizontal line likewise across the client width. Frames,
// circles and free lines start as 0 x 0 at the press.
Rect NewShapeRect(int kind, Point press, LineWidths widths, Size client);

// The shape being drawn after a mouse move to `mouse` (pane coordinates),
// with `anchor` the top left of its new-shape rectangle. The mouse is first
// kept within the pane's columns and above the pane's status line (rows 0
// to pane height - 20). A vertical line follows the mouse sideways, a
// horizontal one up and down. A frame or circle spans anchor and mouse and
// is at least 2 x 2. A free line spans them too and turns its diagonal
// towards the mouse; with `shift` it snaps to a horizontal, vertical or
// exactly diagonal line.
ShapeGeometry RubberBand(int kind, const ShapeGeometry& shape, Point anchor, Point mouse, Size pane,
                         LineWidths widths, bool shift);

// The cursor for the mouse at `at` in shape coordinates (during a drag also
// outside the shape) over a shape of `kind` and `size`. Lines always show
// the move cursor. Frames and circles have 5-pixel edge bands: corners size
// diagonally, the sides across, the inside moves. A free line sizes at the
// two corners where its line ends and moves elsewhere, except in the side
// bands between the corners, where `current` stays.
ShapeCursor ShapeCursorAt(int kind, TShapeStyle style, Point at, Size size, ShapeCursor current);

// The drag mode of a left press at `at` (shape coordinates) on a shape
// showing `cursor`: a side or corner by the cursor, with the left or top
// edge for a press up to 4 pixels in. A line moves only when it shows the
// move cursor (sideways when it is narrower than high); else kNone, and the
// press starts no drag.
int EditModeAt(int kind, ShapeCursor cursor, Point at, Size size);

// The mouse in pane coordinates for a drag, from `at` in the coordinates of
// the shape at `bounds`: a column past the pane's width becomes its last
// column, a row is kept above the pane's status line (at most pane height
// - 20).
Point DragMouse(Point at, const Rect& bounds, Size pane);

// A frame, circle or free line moved by a drag: the grab point `grab` (in
// shape coordinates at the press) follows the mouse, and the shape stays
// inside the pane and above its status line (19 rows).
Rect MoveShape(const Rect& bounds, Point mouse, Point grab, Size pane);

// A frame, circle or free line resized by a drag of the edges in `mode`
// (left, right, top, bottom in that order) from its bounds `grabbed` at the
// press: the dragged edge goes to the mouse, and an edge dragged across the
// opposite one flips the shape instead of giving it a negative size. Edges
// not in `mode` keep `bounds`.
Rect ResizeShape(const Rect& bounds, int mode, Point mouse, const Rect& grabbed);

// The diagonal of a free line after a resize to `bounds`: it runs from the
// corner left in place towards the mouse.
TShapeStyle FreeLineStyleAfterResize(Point mouse, const Rect& grabbed, const Rect& bounds);

// A vertical line dragged sideways, or a horizontal one up and down, by
// `delta` pixels from `position` (its Left or Top); `grabbedSize` is its
// width or height at the press. It stops at -c; otherwise its far side
// stops at `limit` (nothing when the screen layout gives no limit: the line
// does not move). `readOut` says whether the new place is shown.
struct LineDrag {
  int position = 0;
  bool readOut = false;
};
std::optional<LineDrag> DragLine(int position, int delta, int grabbedSize, int margin,
                                 std::optional<int> limit);

// The limit for a vertical line dragged on pane 1 or 2: the window's client
// width + c with one monitor; with two, the width of the pane's monitor + c;
// nothing with any other number of monitors.
std::optional<int> VerticalLineLimit(int pane, int monitorCount, int clientWidth, int monitor0Width,
                                     int monitor1Width, int margin);
// The limit for a horizontal line: the pane's height + c - 19, where the
// pane is pane 1 with one monitor and the line's own with two; nothing with
// any other number of monitors.
std::optional<int> HorizontalLineLimit(int monitorCount, int pane1Height, int ownPaneHeight,
                                       int margin);

enum class ArrowKey { Left, Right, Up, Down };

// A shape moved by an arrow key by `step` pixels (1, or 10 with Ctrl) within
// `area`: the pane's width and its height above the status line (19 rows).
// Frames, circles and free lines move only when the whole step fits inside;
// a vertical line moves only sideways and a horizontal one only up and
// down, while its drawn line stays inside. `readOut` says whether the key
// shows the shape's place (lines only for their own direction).
struct ArrowMove {
  Rect bounds;
  bool readOut = false;
};
ArrowMove MoveByArrow(int kind, ArrowKey key, int step, const Rect& bounds, Size area,
                      LineWidths widths);

}  // namespace orvanto::shapes
