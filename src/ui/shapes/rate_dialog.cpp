/*
 * Shows a modal text input box and returns its text when accepted, or nothing when the box is
 * closed any other way.
 */
#include "ui/shapes/rate_dialog.h"

#include <QInputDialog>

namespace orvanto::ui {

std::optional<QString> AskRate(QWidget* parent, const QString& caption, const QString& prompt) {
  QInputDialog box(parent);
  box.setObjectName(QStringLiteral("RateDialog"));
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(caption);
  box.setLabelText(prompt);
  box.setTextValue(QString());
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.textValue();
}

}  // namespace orvanto::ui
