// The program's entry: the windows, then the message loop. The program reads
// no command line.

#include <QApplication>

#include "ui/app/program_start.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orvanto::ui::Program program;
  if (!program.Start()) return 0;
  return QApplication::exec();
}
