// How the program starts and ends when something is wrong: a second start,
// an unreadable set or language file, the main window closed while another
// window of the program is open.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "program_fixture.h"
#include "ui/app/version_form.h"

using orvanto::test::Item;
using orvanto::test::ProgramFixture;

class ProgramLifetimeTest : public QObject {
  Q_OBJECT

 private slots:
  void secondStartTouchesNoFile() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    // What a start would create or rewrite: a missing language file, the set.
    QVERIFY(QFile::remove(f.file(QStringLiteral("Language/Cht.txt"))));
    const QByteArray set = f.read(QStringLiteral("Set/_default_.ini"));
    QProcess second;
    second.start(QStringLiteral(ORVANTO_BINARY), {});
    QVERIFY(second.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!QFile::exists(f.file(QStringLiteral("Language/Cht.txt"))));
    QCOMPARE(f.read(QStringLiteral("Set/_default_.ini")), set);
  }

  void closingTheMainWindowClosesTheOtherWindows() {
    ProgramFixture f;
    QVERIFY(f.Start());
    Item(f.main(), "Menu_Version1")->trigger();
    QVERIFY(orvanto::ui::VersionForm->isVisible());
    f.main().close();
    // With no window left open the message loop ends the process.
    for (const QWidget* w : QApplication::topLevelWidgets())
      QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
  }

  void unreadableSelectedSetStartsWithDefaultsAndIsKept() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\nSelectedSetFile=Line7\r\n");
    // A folder where the set file belongs cannot be read as a file.
    QVERIFY(QDir().mkpath(f.file(QStringLiteral("Set/Line7.ini"))));
    QVERIFY(f.Start());
    QVERIFY(f.main().isVisible());
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages[0].startsWith(QStringLiteral("Orvanto cannot read the project file")));
    QVERIFY(f.messages[0].contains(QStringLiteral("Line7.ini")));
    QCOMPARE(Item(f.main(), "Menu_Exit1")->text(), QStringLiteral("Exit (&X)"));
    // Saving does not replace what could not be read.
    Item(f.main(), "Menu_SaveSet1")->trigger();
    QCOMPARE(f.messages.size(), 2);
    QVERIFY(f.messages[1].startsWith(QStringLiteral("Cannot save the project")));
    QVERIFY(QFileInfo(f.file(QStringLiteral("Set/Line7.ini"))).isDir());
  }

  void unreadableLanguageFileShowsTheBuiltinTexts() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=2\r\n");
    QFile::remove(f.file(QStringLiteral("Language/Chs.txt")));
    QVERIFY(QDir().mkpath(f.file(QStringLiteral("Language/Chs.txt"))));
    QVERIFY(f.Start());
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages[0].contains(QStringLiteral("Chs.txt")));
    QCOMPARE(Item(f.main(), "Menu_Exit1")->text(), QStringLiteral("退出(&X)"));
  }

  void languageNumberOutOfRangeShowsEnglishAndIsKept() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=7\r\n");
    QVERIFY(f.Start());
    QCOMPARE(Item(f.main(), "Menu_Exit1")->text(), QStringLiteral("Exit (&X)"));
    QCOMPARE(f.main().FSetIni.ReadInteger("Set", "Language", 0), 7);
    QVERIFY(f.messages.isEmpty());
  }
};

QTEST_MAIN(ProgramLifetimeTest)
#include "program_lifetime_test.moc"
