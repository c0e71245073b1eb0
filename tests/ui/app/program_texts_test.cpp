// What the operator reads: status texts that fit their panes in every
// language, dialogs with a close button only and centred on the screen, Qt's
// own buttons in the interface language, the program's own messages.

#include "core/lang/program_texts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTest>

#include "platform/camera/dev_enum.h"
#include "program_fixture.h"
#include "ui/app/language_form.h"
#include "ui/app/status_bar.h"
#include "ui/app/version_form.h"

using orvanto::StatusCode;
using orvanto::test::Item;
using orvanto::test::ProgramFixture;
using orvanto::ui::StatusPane;

namespace {

// Builds a throwaway button box to read the text Qt currently gives its standard Ok button. This
// shows which language Qt's own buttons are using.
QString OkButtonText() {
  QDialogButtonBox box(QDialogButtonBox::Ok);
  return box.button(QDialogButtonBox::Ok)->text();
}

// Uses the available geometry of the primary screen, so the area taken by system panels is left
// out.
QPoint ScreenCentre() { return QGuiApplication::primaryScreen()->availableGeometry().center(); }

}  // namespace

class ProgramTextsTest : public QObject {
  Q_OBJECT

 private slots:
  // The row values are the numbers written to the set's Language key.
  void statusTextsFitTheirPanes_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("Traditional Chinese") << 1;
    QTest::newRow("Simplified Chinese") << 2;
    QTest::newRow("English") << 3;
  }
  void statusTextsFitTheirPanes() {
    QFETCH(int, language);
    ProgramFixture f;
    f.writeSet(QStringLiteral("[Set]\r\nLanguage=%1\r\n").arg(language).toLatin1());
    QVERIFY(f.Start());
    // Calls the clock handler directly once, so the time pane has its text without waiting for the
    // timer to fire.
    f.main().NowTimerTimer();
    int checked = 0;
    for (const auto* bar : {f.main().RzStatusBar1, f.main().RzStatusBar2}) {
      for (const StatusPane* pane : bar->findChildren<StatusPane*>()) {
        // Empty panes are skipped and not counted. The final count therefore fails if a pane that
        // should have text is left blank.
        if (pane->text().isEmpty()) continue;
        ++checked;
        // The width needed is measured with the pane's own font and compared with its contents
        // rectangle, which excludes the frame.
        const int needed = QFontMetrics(pane->font()).horizontalAdvance(pane->text());
        QVERIFY2(needed <= pane->contentsRect().width(),
                 qPrintable(pane->objectName() + QStringLiteral(": ") + pane->text()));
      }
    }
    QCOMPARE(checked, 8);  // time, system, resolution and start-up message of each line
  }

  // What a pane's error status says about its camera (lost, silent, busy,
  // ...) fits the pane in every language, as the 8 pt font draws it.
  void cameraStatusTextsFitTheErrorPane_data() { statusTextsFitTheirPanes_data(); }
  void cameraStatusTextsFitTheErrorPane() {
    QFETCH(int, language);
    ProgramFixture f;
    f.writeSet(QStringLiteral("[Set]\r\nLanguage=%1\r\n").arg(language).toLatin1());
    QVERIFY(f.Start());
    StatusPane* error = f.main().PaneAt(orvanto::kUpperPane).status.Error;
    // Each of these eight codes is shown in turn in the same error pane, and each must fit.
    const StatusCode faults[] = {StatusCode::DeviceLost,         StatusCode::DeviceStalled,
                                 StatusCode::DeviceBusy,         StatusCode::PermissionDenied,
                                 StatusCode::NoBandwidth,        StatusCode::FormatNotOffered,
                                 StatusCode::DeviceNotAnswering, StatusCode::DeviceError};
    for (StatusCode code : faults) {
      // The detail string "x" is a placeholder; only the text chosen for the code is measured.
      f.main().PaneAt(orvanto::kUpperPane).ShowCameraFault(f.main().FTexts, {}, {code, "x"});
      QVERIFY(!error->text().isEmpty());
      const int needed = QFontMetrics(error->font()).horizontalAdvance(error->text());
      QVERIFY2(needed <= error->contentsRect().width(), qPrintable(error->text()));
    }
    // The loss as the pane reports it, in the interface language.
    orvanto::platform::SetVirtualCameraPlugged("virtual:0", false);
    const QString lost = QString::fromUtf8(
        orvanto::lang::ProgramTextOf(orvanto::lang::ProgramText::kCameraLostShort, language)
            .data());
    // The QTRY comparisons keep processing events until the pane's text changes.
    QTRY_COMPARE(error->text(), lost);
    orvanto::platform::SetVirtualCameraPlugged("virtual:0", true);
    QTRY_COMPARE(error->text(), f.main().Text(35));
  }

  void chooserHasACloseButtonOnlyShowsItsItemsAndIsCentred() {
    // Built on its own without a ProgramFixture, so no program start is involved.
    orvanto::ui::TLanguageForm chooser;
    const Qt::WindowFlags flags = chooser.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    // The frame geometry includes the window decorations, so the centre is checked for the whole
    // window.
    QCOMPARE(chooser.frameGeometry().center(), ScreenCentre());
    QComboBox* combo = chooser.ComboBox;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // Only the edit field is measured, which excludes the drop-down arrow. Each item must fit
    // inside it.
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i)
      QVERIFY2(QFontMetrics(combo->font()).horizontalAdvance(combo->itemText(i).trimmed()) <=
                   field.width(),
               qPrintable(combo->itemText(i)));
    chooser.close();
  }

  void versionBoxIsCentred() {
    ProgramFixture f;
    QVERIFY(f.Start());
    Item(f.main(), "Menu_Version2")->trigger();
    // The dialog must be exposed before its geometry is read, because the frame is only known once
    // it is shown.
    QVERIFY(QTest::qWaitForWindowExposed(orvanto::ui::VersionForm));
    QCOMPARE(orvanto::ui::VersionForm->frameGeometry().center(), ScreenCentre());
  }

  void standardButtonsSpeakTheInterfaceLanguage() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    QCOMPARE(OkButtonText(), QStringLiteral("OK"));
    // Each language menu item changes Qt's Ok text at once, and the text is checked before the
    // next switch.
    Item(f.main(), "Menu_Language_Chs1")->trigger();
    QCOMPARE(OkButtonText(), QStringLiteral("确定"));
    Item(f.main(), "Menu_Language_Cht1")->trigger();
    QCOMPARE(OkButtonText(), QStringLiteral("確定"));
    Item(f.main(), "Menu_Language_Eng1")->trigger();
    QCOMPARE(OkButtonText(), QStringLiteral("OK"));
  }

  void snapshotThatCannotBeWrittenSaysWhyInTheInterfaceLanguage() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=2\r\n");
    // A desktop folder in which nothing can be created, not even by root.
    QVERIFY(QDir(f.desktopDir()).removeRecursively());
    QVERIFY(QFile::link(QStringLiteral("/proc/self"), f.desktopDir()));
    QVERIFY(f.Start());
    QVERIFY(f.WaitForPicture(1));
    QVERIFY(f.WaitForPicture(2));
    // Space is the key that triggers the snapshot of both panes.
    QTest::keyClick(&f.main(), Qt::Key_Space);
    // Exactly two messages are expected; only the first one's wording is checked.
    QCOMPARE(f.messages.size(), 2);
    QVERIFY2(f.messages[0].startsWith(QStringLiteral("无法写入图片 ")), qPrintable(f.messages[0]));
    QVERIFY(f.messages[0].contains(QStringLiteral("Cam1 (")));
    // The system's reason follows the name.
    QVERIFY(f.messages[0].contains(QStringLiteral(".bmp：")));
  }
};

QTEST_MAIN(ProgramTextsTest)
#include "program_texts_test.moc"
