/*
 * UiText converts text n from the table's code page to UTF-8 for Qt. ProgramUiText reads the
 * program's own UTF-8 texts in the table's language.
 */
#include "ui/lang/ui_text.h"

#include "core/lang/text_codec.h"

namespace orvanto::ui {

QString UiText(const lang::TextTable& table, int n) {
  return QString::fromStdString(lang::ToUtf8(table.Text(n), table.language()));
}

QString ProgramUiText(const lang::TextTable& table, lang::ProgramText text) {
  const std::string_view s = lang::ProgramTextOf(text, table.language());
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace orvanto::ui
