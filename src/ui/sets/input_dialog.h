#pragma once
// The name input dialog of the set commands: a prompt, a one-line field and
// OK and Cancel, laid out in units of the font's average letter width and
// height as the dialog has always been.

#include <QRect>
#include <QString>

class QFont;
class QWidget;

namespace orvanto::ui {

// Where the dialog's parts go for a font whose 52 letters A-Z a-z are
// `lettersWidth` wide and `lettersHeight` high, with a prompt label of
// `labelHeight` (after word wrapping).
struct InputDialogLayout {
  int clientWidth = 0, clientHeight = 0;
  QRect label, edit, okButton, cancelButton;
};
InputDialogLayout LayoutInputDialog(int lettersWidth, int lettersHeight, int labelHeight,
                                    int editHeight);

// Shows the dialog (object name "InputDialog") and waits; the field's text
// when closed with OK, else the initial value.
QString InputDialog(QWidget* parent, const QString& caption, const QString& prompt,
                    const QString& initial, const QString& okCaption, const QString& cancelCaption);

}  // namespace orvanto::ui
