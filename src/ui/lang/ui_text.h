#pragma once
// The one lookup of on-screen texts: text N of the active table, converted
// from the table's code page for display.

#include <QString>

#include "core/lang/language.h"
#include "core/lang/program_texts.h"

namespace orvanto::ui {

QString UiText(const lang::TextTable& table, int n);

// One of the program's own texts in the table's language.
QString ProgramUiText(const lang::TextTable& table, lang::ProgramText text);

}  // namespace orvanto::ui
