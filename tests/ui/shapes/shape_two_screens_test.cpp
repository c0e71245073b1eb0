// Shapes on two monitors: each pane's read-outs on its own status line.

#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include "program_fixture.h"
#include "ui/app/pane_image.h"
#include "ui/app/status_bar.h"
#include "ui/shapes/fov_form.h"
#include "ui/shapes/shape_layer.h"

using orvanto::PaneNumber;
using orvanto::test::ProgramFixture;
using orvanto::ui::TMainForm;

namespace {

// Builds a mouse event at a widget-local point, maps its global position from that point, and
// delivers it synchronously, so the widget has handled it before any check runs.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, {});
  QApplication::sendEvent(w, &e);
}

}  // namespace

class ShapeTwoScreensTest : public QObject {
  Q_OBJECT

 private slots:
  void eachPaneReadsOutOnItsOwnBar() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    // F1 must bring up the shape form, and QVERIFY ends the test if it stays hidden.
    QTest::keyClick(&m, Qt::Key_F1);
    QVERIFY(orvanto::ui::FOVForm->isVisible());
    QTest::mouseClick(orvanto::ui::FOVForm->Button(orvanto::shapes::Tool::HorizontalLine),
                      Qt::LeftButton);
    for (PaneNumber pane : orvanto::kPanes) {
      QWidget* picture = m.PaneAt(pane).CCD;
      // Each pane gets its own row (value 1 gives 50), so a read-out on the wrong bar would show
      // the wrong number.
      const int row = 40 + 10 * pane.value();
      Send(picture, QEvent::MouseMove, {30, row}, Qt::NoButton, Qt::NoButton);
      QCOMPARE(m.PaneAt(pane).status.MousePos->text(),
               QStringLiteral("( 30.000, %1.000 )").arg(row));
    }
    // Drawing a horizontal line on pane 1 reads out on bar 1 only.
    m.PaneAt(orvanto::kLowerPane).status.C1Rate->clear();
    // Press at y 100, drag with the left button held, then release at y 120.
    QWidget* upper = m.CCD1;
    Send(upper, QEvent::MouseButtonPress, {30, 100}, Qt::LeftButton, Qt::LeftButton);
    Send(upper, QEvent::MouseMove, {30, 120}, Qt::NoButton, Qt::LeftButton);
    Send(upper, QEvent::MouseButtonRelease, {30, 120}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(m.Shapes().Editor().List(1).size(), size_t{1});
    QCOMPARE(m.PaneAt(orvanto::kUpperPane).status.C1Rate->text(),
             QStringLiteral("(  0, %1.000 )").arg(m.CCD1->y() + 120));
    // Stays empty only because the bar was cleared above and nothing wrote to it since.
    QCOMPARE(m.PaneAt(orvanto::kLowerPane).status.C1Rate->text(), QString());
  }
};

// The moc include is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(ShapeTwoScreensTest)
#include "shape_two_screens_test.moc"
