#pragma once
// How the program's dialogs sit on the desktop: a title bar with the close
// button only, and centred on the screen with their frame.

#include <QObject>
#include <QWidget>

namespace orvanto::ui {

// A dialog with a title bar and its close button, no minimise or maximise.
inline constexpr Qt::WindowFlags kDialogWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
// The same for tool windows that stay above the main window.
inline constexpr Qt::WindowFlags kToolWindowFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The top-left corner of the frame (what QWidget::move places) that centres
// a window of that client size and frame on the screen area.
QPoint CentredPosition(const QRect& screenArea, const QSize& client, const QMargins& frame);

// Keeps `window` centred on the screen of the main window (or the primary
// screen) each time it is shown. The window manager adds the frame only after
// the window appears, so the position is corrected once when the frame
// becomes known; a window the operator moved stays where it is.
void CentreOnScreen(QWidget* window);

}  // namespace orvanto::ui
