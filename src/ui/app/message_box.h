#pragma once
// The operator's message boxes: a warning with OK and Cancel for questions,
// a plain box for refusals and fatal conditions. Tests put an answering
// function in place of the person.

#include <QString>
#include <functional>

class QWidget;

namespace orvanto::ui {

// True when the operator answers OK.
bool AskOkCancel(QWidget* parent, const QString& text);
void ShowMessage(QWidget* parent, const QString& text);

// question: true for AskOkCancel. Return true for OK.
using MessageBoxHandler = std::function<bool(const QString& text, bool question)>;
// Replaces the boxes (an empty function restores them).
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace orvanto::ui
