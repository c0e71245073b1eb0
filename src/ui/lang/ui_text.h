#pragma once
// The one lookup of on-screen texts: text N of the active table, converted
// from the table's code page for display.

#include <QString>

#include "core/lang/language.h"

namespace orvanto::ui {

QString UiText(const lang::TextTable& table, int n);

}  // namespace orvanto::ui
