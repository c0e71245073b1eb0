// The main window on one 1280 x 1024 screen with two virtual cameras.

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "core/base/ini_file.h"
#include "core/lang/language.h"
#include "core/lang/text_codec.h"
#include "platform/camera/dev_enum.h"
#include "program_fixture.h"
#include "ui/app/pane_image.h"
#include "ui/app/pane_view.h"
#include "ui/app/status_bar.h"

using orvanto::test::Item;
using orvanto::test::ProgramFixture;
using orvanto::ui::TMainForm;

namespace {

// Takes entry n of the built-in table for a language and converts it through ToUtf8 with that same
// language, giving the text the menus are expected to show.
QString BuiltinText(int language, int n) {
  return QString::fromStdString(orvanto::lang::ToUtf8(
      orvanto::lang::BuiltinTable(language)[static_cast<size_t>(n)], language));
}

// Counts CRLF pairs only, so a final line without an ending or a bare LF is not counted; 201 means
// 201 CRLF-ended lines.
int LineCount(const QByteArray& bytes) { return static_cast<int>(bytes.count("\r\n")); }

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT

 private slots:
  void firstStartInAnEmptyFolderAsksForTheLanguage() {
    ProgramFixture f;
    // Start is given the chooser's answer; the set checked below shows that this answer is stored
    // as Language=2.
    QVERIFY(f.Start(1));  // Simplified Chinese
    QVERIFY(f.chooserShown);
    QVERIFY(QDir(f.file("Set")).exists());
    QCOMPARE(LineCount(f.read("Language/Eng.txt")), 201);
    QCOMPARE(LineCount(f.read("Language/Chs.txt")), 201);
    // Only the English file and the chosen language's file get text; the traditional Chinese file
    // reads back empty.
    QCOMPARE(f.read("Language/Cht.txt"), QByteArray());
    const QByteArray set = f.read("Set/_default_.ini");
    QVERIFY(set.startsWith("[Set]\r\nLanguage=2\r\nCoordinate=1\r\n"));
    QVERIFY(set.contains("[CCD2]\r\nPosX=0\r\n"));
    orvanto::TMemIniFile saved;
    saved.SetText(set.toStdString());
    // The first virtual camera is of the HD kind, the second a standard one.
    QCOMPARE(saved.ReadString("CCD1", "Load_HD_Property", ""), std::string("1"));
    QCOMPARE(saved.ReadString("CCD2", "Load_HD_Property", ""), std::string("0"));
    QCOMPARE(Item(f.main(), "Menu_Exit1")->text(), BuiltinText(2, 25));
    QCOMPARE(Item(f.main(), "Menu_Language_Chs2")->isChecked(), true);
    QVERIFY(f.main().isVisible());
    // Writing the first set during start does not mark it modified, so closing right away asks
    // nothing.
    QVERIFY(!f.main().FSetModified);
    QVERIFY(f.WaitForPicture(1));
    QVERIFY(f.WaitForPicture(2));
  }

  // A set written beforehand skips the language chooser and is used as it is.
  void laterStartShowsNoChooserAndKeepsTheSet() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    QVERIFY(!f.chooserShown);
    QCOMPARE(Item(f.main(), "Menu_Exit2")->text(), QStringLiteral("Exit (&X)"));
    QCOMPARE(f.main().PaneAt(orvanto::kUpperPane).status.Error->text(),
             QStringLiteral("Ccd1 initial succeed"));
    QCOMPARE(f.main().PaneAt(orvanto::kLowerPane).status.Error->text(),
             QStringLiteral("Ccd1&2 initial succeed"));
    QCOMPARE(Item(f.main(), "Menu_PName1")->text(), QStringLiteral("[ Default ] is in used."));
    // Stop closes the program; the byte-for-byte check below shows that no default keys were added
    // to the file.
    f.Stop();
    // Nothing changed, so nothing was asked or written.
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(f.read("Set/_default_.ini"), QByteArray("[Set]\r\nLanguage=3\r\n"));
  }

  void timerPeriodsComeFromTheStoredIntervals() {
    ProgramFixture f;
    // Camera 2 is a standard camera: its stored format is not pushed, so the
    // stored interval stays as it is.
    f.writeSet("[Set]\r\nLanguage=3\r\n[CCD2]\r\nRate=5000\r\n");
    QVERIFY(f.Start());
    // Camera 1's stored interval gives a 33 ms period, and its timer runs.
    QCOMPARE(f.main().Timer1->interval(), 33);
    QVERIFY(f.main().Timer1->isActive());
    // Below 10000 (1 ms) the period is 0, which stops the timer.
    QVERIFY(!f.main().Timer2->isActive());
    // Alt+T toggles live view, so pressing it twice freezes and then resumes; resuming still
    // leaves Timer2 stopped because its period is still 0.
    QTest::keyClick(&f.main(), Qt::Key_T, Qt::AltModifier);
    QTest::keyClick(&f.main(), Qt::Key_T, Qt::AltModifier);
    QVERIFY(f.main().Timer1->isActive());
    QVERIFY(!f.main().Timer2->isActive());
  }

  void secondStartBringsTheFirstForwardAndEnds() {
    ProgramFixture f;
    QVERIFY(f.Start());
    QProcess second;
    // ORVANTO_BINARY is the program's path, supplied at build time.
    second.start(QStringLiteral(ORVANTO_BINARY), {});
    QVERIFY(second.waitForStarted());
    // The first instance answers from its event loop while the second runs.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(f.main().isVisible());
  }

  void startWithoutUsableCameraTellsAndEnds_data() {
    QTest::addColumn<QByteArray>("cameras");
    QTest::addColumn<QStringList>("expected");
    const QString none = QStringLiteral(
        "No camera device detected , please insert camera and intall support drivers !");
    // "none" is turned into an empty value below.
    QTest::newRow("no device") << QByteArray("none") << QStringList{none};
    // A listed camera that the program does not accept first gives its own message, then the same
    // message as having no device at all.
    QTest::newRow("no accepted device")
        << QByteArray("046d,1234")
        << QStringList{QStringLiteral("No camera device detected !"), none};
  }
  void startWithoutUsableCameraTellsAndEnds() {
    QFETCH(QByteArray, cameras);
    QFETCH(QStringList, expected);
    // The environment is restored right after Start, before any QVERIFY that could return early,
    // so later tests in this process see the original camera list.
    const QByteArray saved = qgetenv("ORVANTO_VIRTUAL_CAMERAS");
    // An empty list: the virtual backend with no camera at all.
    qputenv("ORVANTO_VIRTUAL_CAMERAS", cameras == "none" ? QByteArray() : cameras);
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    const bool started = f.Start();
    qputenv("ORVANTO_VIRTUAL_CAMERAS", saved);
    QVERIFY(!started);
    QCOMPARE(f.messages, expected);
  }

  void unusableProgramFolderTellsAndEnds() {
    ProgramFixture f;
    // A plain file named Set where the folder must go makes creating that folder fail.
    f.write(QStringLiteral("Set"), "a file where the folder belongs");
    QVERIFY(!f.Start());
    QCOMPARE(f.messages.size(), 1);
    // The folder, and the Set folder that could not be made in it.
    QCOMPARE(
        f.messages[0],
        QStringLiteral("Orvanto cannot prepare its program folder %1 (cannot create file: %2). "
                       "It needs to write the folders Set and Language there.")
            .arg(f.programDir(), f.file(QStringLiteral("Set"))));
  }

  void layoutOnOneScreenExpandedModeAndSwitch() {
    ProgramFixture f;
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QCOMPARE(m.geometry(), QRect(0, 0, 1280, 1024));
    // On one screen the panes overlap: Panel2 starts at y 503 and is 522 high, so it ends at 1025
    // and covers the last 19 rows of Panel1, which ends at 522.
    QCOMPARE(m.Panel1->geometry(), QRect(0, 0, 1280, 522));
    QCOMPARE(m.Panel2->geometry(), QRect(0, 503, 1280, 522));
    QCOMPARE(m.PaneAt(orvanto::kUpperPane).status.Info->text(),
             QStringLiteral("Resolution :1280 X 1024"));
    QCOMPARE(m.PaneAt(orvanto::kLowerPane).status.Info->text(),
             QStringLiteral("Resolution :1280 X 1024"));

    QTest::keyClick(&m, Qt::Key_E, Qt::AltModifier);
    QVERIFY(m.FSinglePanel);
    QCOMPARE(m.Panel1->geometry(), QRect(0, 0, 1280, 1024));
    // In expanded mode the hidden lower pane gets an empty rectangle at -1,-1.
    QCOMPARE(m.Panel2->geometry(), QRect(-1, -1, 0, 0));
    // Unlike on first start, the toggle marks the set modified, and it is stored in memory only.
    QVERIFY(m.FSetModified);
    QCOMPARE(m.FSetIni.ReadString("Set", "SinglePanel", ""), std::string("1"));

    // After S the upper view CCD1 takes camera 2's stored PosX of -40 and Width of 640, so it
    // spans x from -40 to 600 over the full height of 1024.
    m.FSetIni.WriteInteger("CCD2", "PosX", -40);
    m.FSetIni.WriteInteger("CCD2", "Width", 640);
    QTest::keyClick(&m, Qt::Key_S);
    QCOMPARE(m.FShowCameraNum, 2);
    QCOMPARE(m.CCD1->geometry(), QRect(-40, 0, 640, 1024));
    QVERIFY(Item(m, "Menu_Switch1")->isChecked());
  }

  void languageSwitchRetitlesAndMarksTheSet() {
    ProgramFixture f;
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    const QByteArray before = f.read("Set/_default_.ini");
    // Triggering the item in menu 2 also checks the matching item in menu 1, and the texts come
    // from table 1, the number stored as Language.
    Item(m, "Menu_Language_Cht2")->trigger();
    QCOMPARE(Item(m, "Menu_Exit1")->text(), BuiltinText(1, 25));
    QCOMPARE(Item(m, "Menu_Stretch1")->text(), BuiltinText(1, 18));
    QVERIFY(Item(m, "Menu_Language_Cht1")->isChecked());
    QVERIFY(!Item(m, "Menu_Language_Eng1")->isChecked());
    QVERIFY(m.FSetModified);
    QCOMPARE(m.FSetIni.ReadInteger("Set", "Language", 0), 1);
    QCOMPARE(f.read("Set/_default_.ini"), before);  // reaches the file only when saved
    // Switching writes the chosen language's file with its 201 lines.
    QCOMPARE(LineCount(f.read("Language/Cht.txt")), 201);
  }

  void freezeShowsOneMoreFrameAndStepShowsOne() {
    ProgramFixture f;
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(f.WaitForPicture(1));
    // QTRY is used because the timers stop only after the frozen panes show one more frame.
    QTest::keyClick(&m, Qt::Key_T, Qt::AltModifier);
    QVERIFY(!m.FLiveView);
    QTRY_VERIFY(!m.Timer1->isActive() && !m.Timer2->isActive());
    const qint64 frozen = m.CCD1->picture().cacheKey();
    QTest::qWait(150);
    // An unchanged cacheKey after 150 ms shows that the frozen picture was not replaced.
    QCOMPARE(m.CCD1->picture().cacheKey(), frozen);

    // A frame the pane has not shown has come: the step shows other pixels.
    const QImage frozenPicture = m.CCD1->picture().copy();
    const std::uint64_t seen = m.Camera(orvanto::kCamera1).SampleGrabber.FrameCount();
    // Waiting for the grabber's count to pass the earlier value ensures that a frame not yet shown
    // exists before stepping.
    QTRY_VERIFY(m.Camera(orvanto::kCamera1).SampleGrabber.FrameCount() > seen);
    QTest::keyClick(&m, Qt::Key_T);
    QTRY_VERIFY(!m.Timer1->isActive() && !m.Timer2->isActive());
    const qint64 stepped = m.CCD1->picture().cacheKey();
    // The pixels are compared rather than the cacheKey, so the step must show a different frame.
    QVERIFY(m.CCD1->picture() != frozenPicture);
    QTest::qWait(150);
    QCOMPARE(m.CCD1->picture().cacheKey(), stepped);

    // Alt+T again resumes live view, and both timers run.
    QTest::keyClick(&m, Qt::Key_T, Qt::AltModifier);
    QVERIFY(m.FLiveView && m.Timer1->isActive() && m.Timer2->isActive());
  }

  void mirrorFlipAndStretchFollowTheMenus() {
    ProgramFixture f;
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    Item(m, "Menu_Mirror1")->trigger();
    Item(m, "Menu_Flip1")->trigger();
    // The tag adds mirror 1 and flip 2, giving 3; turning the mirror off leaves 2.
    QCOMPARE(m.CCD1->tag(), 3);
    QCOMPARE(Item(m, "Menu_Mirror1")->text(), QStringLiteral("Disable Mirror (&M)"));
    QCOMPARE(Item(m, "Menu_Flip1")->text(), QStringLiteral("Disable Flip (&I)"));
    Item(m, "Menu_Mirror1")->trigger();
    QCOMPARE(m.CCD1->tag(), 2);
    QCOMPARE(m.FSetIni.ReadString("CCD1", "Mirror", ""), std::string("0"));
    QCOMPARE(m.FSetIni.ReadString("CCD1", "Flip", ""), std::string("1"));

    // With a stored size of 640 x 480, stretching to the 1280 width gives a height of 1280 * 480 /
    // 640 = 960.
    m.FSetIni.WriteInteger("CCD2", "Width", 640);
    m.FSetIni.WriteInteger("CCD2", "Height", 480);
    Item(m, "Menu_Stretch2")->trigger();
    QVERIFY(m.CCD2->stretch());
    QCOMPARE(Item(m, "Menu_Stretch2")->text(), QStringLiteral("None Stretch (&S)"));
    QCOMPARE(m.CCD2->size(), QSize(1280, 960));
  }

  void quickSnapshotWritesBothPanesToTheDesktop() {
    ProgramFixture f;
    QVERIFY(f.Start());
    QVERIFY(f.WaitForPicture(1));
    QVERIFY(f.WaitForPicture(2));
    // Space writes one bitmap per pane; sorting by name puts Cam1 before Cam2.
    QTest::keyClick(&f.main(), Qt::Key_Space);
    const QStringList files =
        QDir(f.desktopDir()).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    QVERIFY(files[0].startsWith(QStringLiteral("Cam1 (")));
    QVERIFY(files[1].startsWith(QStringLiteral("Cam2 (")));
    QImage shot(QDir(f.desktopDir()).filePath(files[0]));
    QCOMPARE(shot.size(), f.main().CCD1->picture().size());
  }

  void snapshotThroughTheSaveDialog() {
    ProgramFixture f;
    QVERIFY(f.Start());
    QVERIFY(f.WaitForPicture(2));
    // The name has no extension; the file is expected with .bmp added.
    const QString target = QDir(f.desktopDir()).filePath(QStringLiteral("pane2"));
    const bool shown = ProgramFixture::HandleModal(
        QStringLiteral("QFileDialog"),
        [&](QWidget* dialog) {
          auto* fd = qobject_cast<QFileDialog*>(dialog);
          QVERIFY(fd != nullptr);
          auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          QVERIFY(name != nullptr);
          name->setText(target);
          QTest::keyClick(name, Qt::Key_Return);
        },
        [&] { QTest::keyClick(&f.main(), Qt::Key_2, Qt::ControlModifier); });
    // HandleModal reports whether a widget of the named class appeared while the trigger ran.
    QVERIFY(shown);
    QImage saved(target + QStringLiteral(".bmp"));
    QCOMPARE(saved.size(), f.main().CCD2->picture().size());
  }

  void unpluggedCameraIsReportedInItsPaneAndComesBack() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(f.WaitForPicture(2));
    orvanto::ui::PaneView& lower = m.PaneAt(orvanto::kLowerPane);
    m.ToggleInfo();
    // virtual:1 feeds the lower pane, and the upper camera is expected to keep running.
    orvanto::platform::SetVirtualCameraPlugged("virtual:1", false);
    QTRY_COMPARE(lower.status.Error->text(), QStringLiteral("Camera lost"));
    QVERIFY(lower.status.Error->toolTip().contains(QStringLiteral("virtual:1")));
    QTRY_VERIFY(lower.RateText().startsWith(QStringLiteral("0.00 fps")));
    // The pane keeps its last picture and the other camera goes on.
    QVERIFY(!m.CCD2->picture().isNull());
    const auto& upper = m.Camera(orvanto::kCamera1).SampleGrabber;
    const std::uint64_t before = upper.FrameCount();
    // More than two new frames on camera 1 show that it kept running after the loss.
    QTRY_VERIFY(upper.FrameCount() > before + 2);
    // Re-applying the texts keeps the loss in view.
    Item(m, "Menu_Mirror1")->trigger();
    QCOMPARE(lower.status.Error->text(), QStringLiteral("Camera lost"));
    // The camera's commands say it is gone instead of opening empty pages.
    const auto noPage = [](QWidget*) {};
    // Returning false means the page never opened; each command instead adds the gone message,
    // hence two identical entries below.
    QVERIFY(!ProgramFixture::HandleModal(QStringLiteral("CameraControlsPage"), noPage,
                                         [&] { Item(m, "Menu_Filter2")->trigger(); }));
    QVERIFY(!ProgramFixture::HandleModal(QStringLiteral("CaptureFormatPage"), noPage,
                                         [&] { Item(m, "Menu_Pin2")->trigger(); }));
    const QString gone = QStringLiteral(
        "The camera Orvanto Virtual Camera 1 (virtual:1) is gone. Plug it in "
        "again: it comes back by itself.");
    QCOMPARE(f.messages, (QStringList{gone, gone}));

    // Plugged in again: bound to its slot, the pane goes on by itself.
    orvanto::platform::SetVirtualCameraPlugged("virtual:1", true);
    QTRY_COMPARE(lower.status.Error->text(), QStringLiteral("Ccd1&2 initial succeed"));
    // Its grabber started over with the new connection and counts again.
    QTRY_VERIFY(m.Camera(orvanto::kCamera2).SampleGrabber.FrameCount() > 2);
    QVERIFY(m.Timer2->isActive());
    QTRY_VERIFY(!lower.RateText().startsWith(QStringLiteral("0.00")));
  }

  void shutdownAsksOnlyWhenTheSetChanged_data() {
    QTest::addColumn<bool>("answerOk");
    QTest::newRow("OK saves") << true;
    QTest::newRow("Cancel keeps the file") << false;
  }
  void shutdownAsksOnlyWhenTheSetChanged() {
    QFETCH(bool, answerOk);
    ProgramFixture f;
    QVERIFY(f.Start());
    const QByteArray before = f.read("Set/_default_.ini");
    Item(f.main(), "Menu_Mirror2")->trigger();
    // The answer is set before Stop because Stop is when the save question is asked.
    f.answerOk = answerOk;
    f.Stop();
    QCOMPARE(f.messages, QStringList{QStringLiteral("Setting changed, save and exit setup ?")});
    const QByteArray after = f.read("Set/_default_.ini");
    if (answerOk) {
      orvanto::TMemIniFile saved;
      saved.SetText(after.toStdString());
      // Only pane 2's mirror changed; CCD1 Mirror is saved as 0 alongside it.
      QCOMPARE(saved.ReadString("CCD2", "Mirror", ""), std::string("1"));
      QCOMPARE(saved.ReadString("CCD1", "Mirror", ""), std::string("0"));
    } else {
      // Cancel leaves the file byte for byte as it was, although the set in memory had changed.
      QCOMPARE(after, before);
    }
  }
};

// QTEST_MAIN generates main() for this class, and the .moc include compiles the meta-object code
// for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
