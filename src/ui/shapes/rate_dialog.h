#pragma once
// The rate question of the coordinate menus: a plain one-line input box
// with a caption, a prompt and an empty start value.

#include <QString>
#include <optional>

class QWidget;

namespace orvanto::ui {

// The text entered, or nothing when the operator cancelled. The box's
// object name is "RateDialog".
std::optional<QString> AskRate(QWidget* parent, const QString& caption, const QString& prompt);

}  // namespace orvanto::ui
