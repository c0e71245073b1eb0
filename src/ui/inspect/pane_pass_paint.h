#pragma once
// Draws the result of a pane's inspection pass into the picture the pane
// shows: the frames' black-and-white content, the outlines of repeated
// copies and the verdict texts, in the order the pass produced them.

#include <QImage>

#include "core/inspect/inspect_pane.h"

namespace orvanto::ui {

// `shown` is a 24-bit picture (Format_BGR888); the analysed frame is a
// different picture and stays as it was.
// The verdict texts are in the code page of `language`'s table.
void PaintPanePass(QImage& shown, const inspect::PaneResult& pass, int language);

}  // namespace orvanto::ui
