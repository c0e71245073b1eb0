#pragma once
// What a shape holds when the operator has just drawn it, and what becomes
// of its colours when its list is saved.

#include "core/base/geometry.h"
#include "core/shapes/shape_record.h"

namespace orvanto::shapes {

// The record of a shape of `kind` drawn at `bounds` in `color` (the colour of
// new shapes): the parameter string and check mask of a new frame for kind 2,
// the figure of the kind (a free line stays a rectangle until it is first
// dragged), a clear brush, a solid pen of width 1 in `color`. The shape is
// not selected, so its pen shows its colour.
TShapeRecord NewShapeRecord(int kind, const Rect& bounds, TColor color);

// Puts the record's colour back into the shape before it is saved: into the
// brush of a vertical or horizontal line (which paints with its brush), into
// the pen of a frame or circle. A free line is left as it is, so a selected
// one keeps the selection colour in its pen.
void RestoreColorForSaving(TShapeRecord& record);

}  // namespace orvanto::shapes
