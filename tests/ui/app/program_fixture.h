#pragma once
// A program start for window tests: a fresh program folder (and home folder)
// under /tmp, message boxes answered by the test, the first-run chooser
// answered with a chosen language.

#include <QAction>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "ui/app/main_form.h"
#include "ui/app/program_start.h"

namespace orvanto::test {

class ProgramFixture {
 public:
  ProgramFixture();
  ~ProgramFixture();

  // Starts the program as its entry does. chooserItem: the item the first-run
  // chooser gets (0 Traditional, 1 Simplified, 2 English).
  bool Start(int chooserItem = 2);
  // Closes the main window as the operator would and destroys the windows.
  void Stop();

  ui::TMainForm& main() const { return *ui::MainForm; }
  QString programDir() const { return dir_.path(); }
  QString file(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }
  QString desktopDir() const { return QDir(dir_.path()).filePath(QStringLiteral("home/Desktop")); }
  QByteArray read(const QString& relative) const;
  // Writes a file of the program folder, creating its folder.
  void write(const QString& relative, const QByteArray& bytes) const;
  // The default set file.
  void writeSet(const QByteArray& ini) const { write(QStringLiteral("Set/_default_.ini"), ini); }

  // Message boxes shown so far, and the answer given to questions.
  QStringList messages;
  bool answerOk = true;
  bool chooserShown = false;

  // When a modal window of that object name shows, runs `act` on it (which
  // must close it); returns whether it showed within the wait.
  static bool HandleModal(const QString& objectName, std::function<void(QWidget*)> act,
                          std::function<void()> open);

  // Waits (processing events) until pane `digit` shows a picture.
  bool WaitForPicture(int digit) const;

 private:
  QTemporaryDir dir_;
  std::unique_ptr<ui::Program> program_;
};

// A menu item of the main window by its object name ("Menu_Save1").
inline QAction* Item(const ui::TMainForm& main, const char* name) {
  return main.findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace orvanto::test
