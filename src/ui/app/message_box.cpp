/*
 * Routes the operator's message boxes through an optional handler kept in a function-local static.
 * When a handler is set it answers instead of a QMessageBox, so tests run without a person.
 */
#include "ui/app/message_box.h"

#include <QMessageBox>

namespace orvanto::ui {

namespace {
MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}
}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

bool AskOkCancel(QWidget* parent, const QString& text) {
  if (Handler()) return Handler()(text, true);
  return QMessageBox::warning(parent, QStringLiteral("Orvanto"), text,
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void ShowMessage(QWidget* parent, const QString& text) {
  if (Handler()) {
    Handler()(text, false);
    return;
  }
  QMessageBox::information(parent, QStringLiteral("Orvanto"), text);
}

}  // namespace orvanto::ui
