#pragma once
// The camera's property pages as modal dialogs built from what the device
// reports: the controls page (filter command) and the capture format page
// (resolution command).

#include <QString>
#include <QWidget>

#include "core/lang/language.h"
#include "core/lang/text_ids.h"
#include "platform/camera/capture_graph.h"

namespace orvanto::ui {

// "CCD Filter (&F)" -> "CCD Filter": a menu caption as a window title.
QString CaptionWithoutAccelerator(const QString& caption);

// Shows the device's controls page modally; values apply as they change.
// Does nothing when the filter's device is not open.
void ShowFilterPropertyPages(QWidget* owner, platform::TFilter& filter,
                             const lang::TextTable& texts);

// Shows the capture format page modally. Returns true when the operator
// applied a format the device took (accepted or adjusted); the graph is put
// back in its previous state. Does nothing when the device is not open.
bool ShowPinPropertyPages(QWidget* owner, platform::TFilter& filter, const lang::TextTable& texts);

}  // namespace orvanto::ui
