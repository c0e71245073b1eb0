#include "ui/camera/property_pages.h"

namespace orvanto::ui {

void ShowFilterPropertyPages(QWidget*, platform::TFilter&, const lang::TextTable&) {}

bool ShowPinPropertyPages(QWidget*, platform::TFilter&, const lang::TextTable&) { return false; }

}  // namespace orvanto::ui
