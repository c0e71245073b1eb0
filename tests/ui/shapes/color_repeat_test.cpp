// The colour window and the repeat pattern window on a drawn frame.

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "program_fixture.h"
#include "ui/app/pane_image.h"
#include "ui/shapes/color_form.h"
#include "ui/shapes/fov_form.h"
#include "ui/shapes/repeat_form.h"
#include "ui/shapes/shape_layer.h"

using orvanto::kUpperPane;
using orvanto::test::Item;
using orvanto::test::ProgramFixture;
using orvanto::ui::ColorForm;
using orvanto::ui::RepeatForm;
using orvanto::ui::TMainForm;
namespace shapes = orvanto::shapes;

namespace {

// The event is delivered straight to the widget with sendEvent, with no window system involved.
// The pressed button is always Left. `buttons` gives the held state, so a release passes NoButton.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Draws a frame on the upper pane with the palette's frame tool; it stays
// selected.
void DrawFrame(TMainForm& m) {
  Item(m, "Menu_AddLine1")->trigger();
  QTest::mouseClick(orvanto::ui::FOVForm->Button(shapes::Tool::Frame), Qt::LeftButton);
  QWidget* picture = m.PaneAt(kUpperPane).CCD;
  // The points are in the picture's own coordinates: the frame is dragged from (100,100) to
  // (200,160).
  Mouse(picture, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
  Mouse(picture, QEvent::MouseMove, {200, 160}, Qt::LeftButton);
  Mouse(picture, QEvent::MouseButtonRelease, {200, 160}, Qt::NoButton);
}

// The first record of pane 1's list. Calling front() on an empty list is undefined, so DrawFrame
// must have run first.
const shapes::TShapeRecord& Frame(TMainForm& m) { return m.Shapes().Editor().List(1).front(); }

// Selecting all first makes the typed text replace the field instead of adding to it.
void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

}  // namespace

class ColorRepeatTest : public QObject {
  Q_OBJECT

 private slots:
  // With a shape selected, a pick recolours only that shape and leaves the set's PenColor alone.
  // With nothing selected, a pick sets FPenColor and the set's PenColor, and existing shapes keep
  // their colours.
  void pickRecoloursTheSelectedShapeElseNewShapes() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    DrawFrame(m);
    QCOMPARE(m.Shapes().Editor().List(1).size(), size_t{1});
    QVERIFY(m.Shapes().Editor().Selected().has_value());

    Item(m, "Menu_ChangeColor")->trigger();
    QVERIFY(ColorForm->isVisible());
    QCOMPARE(ColorForm->SelectedColor(), shapes::clRed);  // the shape's own colour
    // The test relies on the button named Color<n> picking GridColors()[n]; Color10 below is
    // expected to give clLime.
    const shapes::TColor navy = orvanto::ui::TColorForm::GridColors()[4];
    QTest::mouseClick(ColorForm->findChild<QPushButton*>(QStringLiteral("Color4")), Qt::LeftButton);
    QCOMPARE(Frame(m).Color, navy);
    // Recolouring the selected shape does not touch the pen colour stored for new shapes.
    QCOMPARE(m.FSetIni.ReadString("CCD", "PenColor", ""), std::string("clRed"));

    // Nothing selected: the pick is the colour of new shapes.
    QTest::keyClick(&m, Qt::Key_Escape);
    // A Select press and release at (600,400), away from the frame, clears the selection.
    QWidget* picture = m.PaneAt(kUpperPane).CCD;
    QTest::mouseClick(orvanto::ui::FOVForm->Button(shapes::Tool::Select), Qt::LeftButton);
    Mouse(picture, QEvent::MouseButtonPress, {600, 400}, Qt::LeftButton);
    Mouse(picture, QEvent::MouseButtonRelease, {600, 400}, Qt::NoButton);
    QVERIFY(!m.Shapes().Editor().Selected().has_value());
    QTest::mouseClick(ColorForm->findChild<QPushButton*>(QStringLiteral("Color10")),
                      Qt::LeftButton);
    // FPenColor holds the colour as a 32-bit integer, hence the cast of clLime.
    QCOMPARE(m.FPenColor, static_cast<std::int32_t>(shapes::clLime));
    QCOMPARE(m.FSetIni.ReadString("CCD", "PenColor", ""), std::string("clLime"));
    QCOMPARE(Frame(m).Color, navy);  // the existing shape keeps its colour
  }

  // RepeatText reads "first count,second count,spacing 1,spacing 2". Edit3 and Edit4 hold the
  // counts, Edit1 and Edit2 the spacings, and the text stays empty while both counts are 1.
  void repeatFieldsWriteTheSelectedFramesPattern() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    DrawFrame(m);
    Item(m, "Menu_Repeat")->trigger();
    QVERIFY(RepeatForm->isVisible());
    QVERIFY(RepeatForm->Edit1->isEnabled());
    QCOMPARE(RepeatForm->Edit3->text(), QStringLiteral("1"));
    Type(RepeatForm->Edit1, QStringLiteral("40"));
    Type(RepeatForm->Edit2, QStringLiteral("25"));
    // The spacings are kept in the fields and appear in the pattern only once a count exceeds 1.
    QCOMPARE(Frame(m).RepeatText, std::string());  // still 1 x 1
    // The table selector sets both counts at once: 3 into the first and 2 into the second, giving
    // "3,2,40,25".
    RepeatForm->TableSelectorSelectTableSize(3, 2);
    QCOMPARE(Frame(m).RepeatText, std::string("3,2,40,25"));
    // A field that is not a number reads as 1; both repeats at 1 is no pattern.
    Type(RepeatForm->Edit3, QStringLiteral("x"));
    // The field is rewritten to "1" right away, and the pattern becomes "1,2,40,25" because the
    // second count is still 2.
    QCOMPARE(RepeatForm->Edit3->text(), QStringLiteral("1"));
    QCOMPARE(Frame(m).RepeatText, std::string("1,2,40,25"));
    Type(RepeatForm->Edit4, QStringLiteral("1"));
    QCOMPARE(Frame(m).RepeatText, std::string());
    // The Up key steps Edit3 from 1 to 2, so the counts become 2 and 1 and the pattern returns.
    QTest::keyClick(RepeatForm->Edit3, Qt::Key_Up);
    QCOMPARE(Frame(m).RepeatText, std::string("2,1,40,25"));
  }
};

QTEST_MAIN(ColorRepeatTest)
#include "color_repeat_test.moc"
