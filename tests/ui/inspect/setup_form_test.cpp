// The inspection settings dialog on a drawn frame: filled from the frame,
// range fields normalised when left, Save writing mask and parameters back.

#include "ui/inspect/setup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "core/inspect/inspect_params.h"
#include "program_fixture.h"
#include "ui/app/pane_image.h"
#include "ui/shapes/fov_form.h"
#include "ui/shapes/shape_layer.h"

using orvanto::kUpperPane;
using orvanto::test::Item;
using orvanto::test::ProgramFixture;
using orvanto::ui::SetupForm;
using orvanto::ui::TMainForm;
namespace shapes = orvanto::shapes;

namespace {

// Every event names the left button as its cause, while buttons gives the held state, so a release
// passes NoButton; sendEvent delivers synchronously, so the widget has handled it on return.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// setText does not emit editingFinished, so it is emitted directly to run the form's leave
// handling without moving focus.
void Leave(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  emit edit->editingFinished();
}

}  // namespace

class SetupFormTest : public QObject {
  Q_OBJECT

 private slots:
  void frameSettingsAreEditedAndSavedBack() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    // Adds a line, picks the Frame tool and drags from (100,100) to (200,160) on the upper pane to
    // draw one frame.
    Item(m, "Menu_AddLine1")->trigger();
    QTest::mouseClick(orvanto::ui::FOVForm->Button(shapes::Tool::Frame), Qt::LeftButton);
    QWidget* picture = m.PaneAt(kUpperPane).CCD;
    Mouse(picture, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    Mouse(picture, QEvent::MouseMove, {200, 160}, Qt::LeftButton);
    Mouse(picture, QEvent::MouseButtonRelease, {200, 160}, Qt::NoButton);
    // Kept by reference so the later checks read the record as it stands after Save.
    const shapes::TShapeRecord& frame = m.Shapes().Editor().List(1).front();
    const std::string before = frame.Params;

    Item(m, "Menu_Inspect")->trigger();
    QVERIFY(SetupForm->isVisible());
    QCOMPARE(SetupForm->windowTitle(), QStringLiteral(" Inspect Setup"));
    // A new frame checks nothing yet: the edge settings cannot be used.
    QVERIFY(!SetupForm->CheckBox1->isChecked());
    QVERIFY(!SetupForm->Edges[0].group->isEnabled());
    SetupForm->CheckBox1->setChecked(true);
    // Edges 0, 2 and 3 are checked; edge 1 (bottom) stays unchecked.
    for (int i : {0, 2, 3}) SetupForm->Edges[static_cast<size_t>(i)].check->setChecked(true);
    QVERIFY(SetupForm->Edges[0].group->isEnabled());

    Leave(SetupForm->Edit2, QStringLiteral("10"));
    Leave(SetupForm->Edit1, QStringLiteral("abc"));  // becomes 0, then takes the minimum
    QCOMPARE(SetupForm->Edit1->text(), QStringLiteral("10"));
    Leave(SetupForm->Edit3, QStringLiteral("4"));
    // 9 is above Edit3's 4, so it comes back as 4.
    Leave(SetupForm->Edit4, QStringLiteral("9"));
    QCOMPARE(SetupForm->Edit4->text(), QStringLiteral("4"));
    QVERIFY(!SetupForm->Edges[1].group->isEnabled());  // bottom stays off
    // The disabled bottom group still takes a tolerance, and its label follows.
    SetupForm->Edges[1].tolerance->setValue(40);
    QCOMPARE(SetupForm->Edges[1].value->text(), QStringLiteral("40%"));
    QCOMPARE(frame.Params, before);  // nothing written before Save

    // Cleared so that the check after Save shows Save itself set it.
    m.FSetModified = false;
    SetupForm->Btn_Ok->click();
    QVERIFY(!SetupForm->isVisible());
    QVERIFY(m.FSetModified);
    // All five checks give 1+2+4+8+16 = 31; the unchecked bottom edge removes 4, leaving 27.
    QCOMPARE(frame.Shape.Hint, std::string(std::to_string(31 - 4)));
    // The first section holds the count settings Edit1 to Edit4 in order, 10,10,4,4 here.
    const std::string count = orvanto::inspect::SplitField(frame.Params, "/n", 1);
    QVERIFY2(count.find(",10,10,4,4,") != std::string::npos, count.c_str());
    QCOMPARE(orvanto::inspect::SplitField(frame.Params, "/n", 3).substr(4, 2), std::string("40"));
  }
};

QTEST_MAIN(SetupFormTest)
#include "setup_form_test.moc"
