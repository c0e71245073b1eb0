#pragma once

#include <QString>

namespace orvanto::ui {

// The program's own folder, where Set and Language live: the folder of the
// executable, or ORVANTO_PROGRAM_DIR when it is set (tests and portable
// installs use it).
QString ProgramDir();

}  // namespace orvanto::ui
