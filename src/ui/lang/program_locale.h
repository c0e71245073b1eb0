#pragma once
// What follows the interface language besides the tables: the program's font
// (8 pt sans, the Chinese variant of the language) and Qt's own translations
// for the buttons of standard dialogs ("OK", "Cancel").

#include <QFont>

namespace orvanto::ui {

// The font of the main window and the program's windows for language n.
QFont ProgramFont(int language);

// Makes the font and Qt's translations of language n the application's.
void ApplyProgramLocale(int language);

}  // namespace orvanto::ui
