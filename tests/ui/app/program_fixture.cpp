/*
 * Gives each window test its own program environment. The constructor creates a unique temporary
 * folder with home/Desktop inside it, points ORVANTO_PROGRAM_DIR and HOME at that folder, and
 * sends every message box to the messages list. Start and HandleModal both use a 10 ms timer that
 * keeps firing inside a blocking call: Start uses it to answer the first-run language chooser, and
 * HandleModal uses it to act on a named modal window. Stop closes the main window before it
 * destroys the program. The destructor calls Stop and then removes the message box handler.
 */
#include "program_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/app/language_form.h"
#include "ui/app/message_box.h"
#include "ui/app/pane_image.h"

namespace orvanto::test {

// The XXXXXX suffix makes QTemporaryDir pick a unique name. Both environment variables are set
// here, before Start can create the program.
ProgramFixture::ProgramFixture() : dir_(QDir::tempPath() + QStringLiteral("/orvanto-ui-XXXXXX")) {
  qputenv("ORVANTO_PROGRAM_DIR", dir_.path().toUtf8());
  QDir(dir_.path()).mkpath(QStringLiteral("home/Desktop"));
  qputenv("HOME", QDir(dir_.path()).filePath(QStringLiteral("home")).toUtf8());
  // Every text is recorded in the order shown. A question gets the current answerOk, and a plain
  // message always gets true.
  ui::SetMessageBoxHandler([this](const QString& text, bool question) {
    messages << text;
    return question ? answerOk : true;
  });
}

ProgramFixture::~ProgramFixture() {
  Stop();
  // The handler is cleared after Stop, so no later message box can reach a lambda that captures
  // this destroyed fixture.
  ui::SetMessageBoxHandler({});
}

bool ProgramFixture::Start(int chooserItem) {
  // The chooser runs modally inside the start; answer it from the loop.
  auto* answer = new QTimer;
  answer->setInterval(10);
  QObject::connect(answer, &QTimer::timeout, [this, answer, chooserItem] {
    ui::TLanguageForm* form = ui::LanguageForm;
    // Ticks that come before the chooser exists, or while it is hidden, do nothing.
    if (form == nullptr || !form->isVisible()) return;
    chooserShown = true;
    form->ComboBox->setCurrentIndex(chooserItem);
    form->Btn_Ok->click();
    answer->stop();
  });
  answer->start();
  program_ = std::make_unique<ui::Program>();
  // This call blocks while the modal chooser runs, so the timer fires from inside that nested
  // event loop.
  const bool started = program_->Start();
  answer->stop();
  answer->deleteLater();
  return started;
}

void ProgramFixture::Stop() {
  if (!program_) return;
  if (ui::MainForm != nullptr && ui::MainForm->isVisible()) ui::MainForm->close();
  program_.reset();
}

QByteArray ProgramFixture::read(const QString& relative) const {
  QFile f(file(relative));
  // A missing or unreadable file gives an empty array, which cannot be told apart from an empty
  // file.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void ProgramFixture::write(const QString& relative, const QByteArray& bytes) const {
  const QString path = file(relative);
  // The parent folders are created first, so that nested relative paths can be written.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

bool ProgramFixture::HandleModal(const QString& objectName, std::function<void(QWidget*)> act,
                                 std::function<void()> open) {
  bool shown = false;
  // A timer on the stack is enough here, because open() only returns after the modal window has
  // closed. The lambda captures shown and poll by reference.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->objectName() != objectName) return;
    shown = true;
    poll.stop();
    act(modal);
    // If act left the window open, it is closed here so that open() can return.
    if (modal->isVisible()) modal->close();
  });
  poll.start();
  open();  // returns when the modal window has closed
  poll.stop();
  return shown;
}

bool ProgramFixture::WaitForPicture(int digit) const {
  ui::PaneImage* image = main().PaneAt(PaneNumber(digit)).CCD;
  // Returns false if no picture has arrived after 5000 ms.
  return QTest::qWaitFor([image] { return !image->picture().isNull(); }, 5000);
}

}  // namespace orvanto::test
