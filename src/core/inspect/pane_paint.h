#pragma once
// Draws the result of a pane pass onto a picture without any window
// toolkit: the binary areas, the copy outlines (one-pixel pen) and the
// verdict texts in a small built-in font. The program's windows draw the
// same items with their own painter; this is for pictures written to files.

#include "core/base/image.h"
#include "core/inspect/inspect_pane.h"

namespace orvanto::inspect {

// Paints the items in order onto a 24-bit or 8-bit picture (an 8-bit
// picture gets the binary bytes themselves and, for the verdicts and
// outlines, the palette entry nearest to each colour). Verdict texts have a
// white background until the first outline clears the brush.
void PaintPaneItems(Image& picture, const PaneResult& result);

}  // namespace orvanto::inspect
