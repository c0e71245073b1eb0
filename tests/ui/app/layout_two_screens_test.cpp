// The main window spanning two screens, one pane on each.

#include <QTest>

#include "program_fixture.h"
#include "ui/app/led_display.h"
#include "ui/app/status_bar.h"

using orvanto::test::ProgramFixture;

class LayoutTwoScreensTest : public QObject {
  Q_OBJECT

 private slots:
  void panesSitSideBySideAndExpandedModeChangesNothing() {
    ProgramFixture f;
    QVERIFY(f.Start());
    auto& m = f.main();
    // The window spans both screens side by side: 1920 + 1280 gives the width of 3200, and the
    // taller screen gives the height of 1080.
    QCOMPARE(m.geometry(), QRect(0, 0, 3200, 1080));
    QCOMPARE(m.Panel1->geometry(), QRect(0, 0, 1920, 1080));
    QCOMPARE(m.Panel2->geometry(), QRect(1920, 0, 1280, 1024));
    QCOMPARE(m.PaneAt(orvanto::kUpperPane).status.Info->text(),
             QStringLiteral("Resolution :1920 X 1080"));
    QCOMPARE(m.PaneAt(orvanto::kLowerPane).status.Info->text(),
             QStringLiteral("Resolution :1280 X 1024"));
    // Each LED sits 116 pixels in from its pane's width, so its x follows the width of the screen
    // that pane is on.
    QCOMPARE(m.Led_Status1->x(), 1920 - 116);
    QCOMPARE(m.Led_Status2->x(), 1280 - 116);
    // Expanded mode is taken and stored, and moves nothing here.
    QTest::keyClick(&m, Qt::Key_E, Qt::AltModifier);
    QVERIFY(m.FSinglePanel);
    QCOMPARE(m.FSetIni.ReadString("Set", "SinglePanel", ""), std::string("1"));
    QCOMPARE(m.Panel1->geometry(), QRect(0, 0, 1920, 1080));
    QCOMPARE(m.Panel2->geometry(), QRect(1920, 0, 1280, 1024));
  }
};

// QTEST_MAIN generates main() for this class, and the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(LayoutTwoScreensTest)
#include "layout_two_screens_test.moc"
