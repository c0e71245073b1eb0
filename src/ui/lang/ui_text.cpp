#include "ui/lang/ui_text.h"

#include "core/lang/text_codec.h"

namespace orvanto::ui {

QString UiText(const lang::TextTable& table, int n) {
  return QString::fromStdString(lang::ToUtf8(table.Text(n), table.language()));
}

}  // namespace orvanto::ui
