/*
 * Gives the program folder: ORVANTO_PROGRAM_DIR when set and non-empty, otherwise the executable's
 * folder.
 */
#include "ui/app/program_dir.h"

#include <QCoreApplication>

namespace orvanto::ui {

QString ProgramDir() {
  const QString overridden = qEnvironmentVariable("ORVANTO_PROGRAM_DIR");
  if (!overridden.isEmpty()) return overridden;
  return QCoreApplication::applicationDirPath();
}

}  // namespace orvanto::ui
