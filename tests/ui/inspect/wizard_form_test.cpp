// The inspection wizard with the settings dialog, as the operator meets
// them: a frame on a camera pane, the shape menu opened with a right click,
// the dialog's Wizard button, a kind chosen and Done; what the dialog then
// shows, what Save and Exit leave in the frame and in the set's files.

#include "ui/inspect/wizard_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "core/camera/frame_transform.h"
#include "core/inspect/image_steps.h"
#include "core/inspect/inspect_pane.h"
#include "core/inspect/inspect_params.h"
#include "core/inspect/setup_dialog.h"
#include "core/shapes/line_file.h"
#include "core/shapes/new_shape.h"
#include "program_fixture.h"
#include "ui/app/led_display.h"
#include "ui/app/pane_image.h"
#include "ui/inspect/setup_form.h"
#include "ui/lang/ui_text.h"
#include "ui/shapes/fov_form.h"
#include "ui/shapes/kr_shape.h"
#include "ui/shapes/shape_layer.h"

using orvanto::kUpperPane;
using orvanto::test::Item;
using orvanto::test::ProgramFixture;
using orvanto::ui::SetupForm;
using orvanto::ui::TMainForm;
using orvanto::ui::TSetupForm;
using orvanto::ui::WizardForm;
namespace shapes = orvanto::shapes;
namespace inspect = orvanto::inspect;

namespace {

// The frame the tests start from: every check's settings away from the
// defaults, so that what the wizard changes and keeps can be told apart.
constexpr char kOldMask[] = "17";
constexpr char kOldParams[] = "0,1,1,900,200,6,4,40/n0,1,10,3/n0,0,12,4/n0,1,30,5/n0,1,20,6";

enum Kind { kHorizontal = 0, kVertical, kUpDatum, kDownDatum, kLeftDatum, kRightDatum };

// A program with one frame on pane 1 and the drawing palette open.
bool StartWithFrame(ProgramFixture& f) {
  f.writeSet("[Set]\r\nLanguage=3\r\n");
  shapes::TShapeRecord frame =
      shapes::NewShapeRecord(shapes::skFrame, {120, 100, 200, 150}, shapes::clRed);
  frame.Shape.Hint = kOldMask;
  frame.Params = kOldParams;
  if (!shapes::SaveLineFile({frame}, f.file(QStringLiteral("Set/_default_.d1")).toStdString()))
    return false;
  if (!f.Start()) return false;
  QTest::keyClick(&f.main(), Qt::Key_F1);  // the palette: shapes can be edited
  return orvanto::ui::FOVForm->isVisible();
}

shapes::ShapeRef FirstFrame(TMainForm& m) { return {1, m.Shapes().Editor().Ids(1).front()}; }
const shapes::TShapeRecord& Record(TMainForm& m, shapes::ShapeRef ref) {
  return *m.Shapes().Editor().Record(ref);
}

// A press, move or release of the left button on the picture of pane 1.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The right button pressed and let go on the shape, through the main
// window as the platform delivers it; then "Inspect Setup" clicked in the
// shape menu that opened.
void OpenDialogFromShapeMenu(TMainForm& m, shapes::ShapeRef ref) {
  orvanto::ui::TKrShape* shape = m.Shapes().Control(ref);
  QVERIFY(shape != nullptr);
  const QPoint at = shape->mapTo(&m, QPoint(shape->width() / 2, shape->height() / 2));
  QTest::mouseClick(m.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
  QTRY_VERIFY(m.PopupMenu3->isVisible());
  QVERIFY(m.Menu_Inspect->isVisible());
  QTest::mouseClick(m.PopupMenu3, Qt::LeftButton, Qt::NoModifier,
                    m.PopupMenu3->actionGeometry(m.Menu_Inspect).center());
  QTRY_VERIFY(SetupForm->isVisible());
}

void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

void OpenWizard() {
  Click(SetupForm->Btn_Wizard);
  QVERIFY(WizardForm->isVisible());
}

// What the dialog's controls hold, as its Save would write it.
struct Shown {
  bool checks[5];
  bool interval[4];
  bool ng[4];
  int tolerance[4];
  QString width[4];
};
Shown ShownEdges(const TSetupForm& d) {
  Shown s{};
  s.checks[0] = d.CheckBox1->isChecked();
  for (size_t i = 0; i < 4; ++i) {
    const TSetupForm::EdgeControls& e = d.Edges[i];
    s.checks[i + 1] = e.check->isChecked();
    s.interval[i] = e.interval->isChecked();
    s.ng[i] = e.ng->isChecked();
    s.tolerance[i] = e.tolerance->value();
    s.width[i] = e.width->text();
  }
  return s;
}

}  // namespace

class WizardFormTest : public QObject {
  Q_OBJECT

 private slots:
  void doneWithoutAKindSaysSoAndStaysOpen() {
    ProgramFixture f;
    QVERIFY(StartWithFrame(f));
    TMainForm& m = f.main();
    OpenDialogFromShapeMenu(m, FirstFrame(m));
    OpenWizard();
    QCOMPARE(WizardForm->ItemIndex(), -1);
    Click(WizardForm->Btn_Done);
    QCOMPARE(f.messages, QStringList{QStringLiteral("Selected check mode!")});
    QVERIFY(WizardForm->isVisible());
    // Nothing reached the dialog.
    QCOMPARE(ShownEdges(*SetupForm).checks[4], true);
    QCOMPARE(SetupForm->Edges[3].tolerance->value(), 20);
  }

  // Each kind checks and unchecks the five boxes and sets the four edges;
  // Exit leaves the frame and its line file as they were, Save writes it.
  void eachKindPresetsTheDialogAndOnlySaveWritesIt_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("edges");  // top, bottom, left, right: "1,0" or "1,1"
    QTest::newRow("Horizontal") << int(kHorizontal) << "7"
                                << "1,1/1,1/1,0/1,0";
    QTest::newRow("Vertical") << int(kVertical) << "25"
                              << "1,0/1,0/1,1/1,1";
    QTest::newRow("Up Datum") << int(kUpDatum) << "6"
                              << "1,0/1,1/1,0/1,0";
    QTest::newRow("Down Datum") << int(kDownDatum) << "6"
                                << "1,1/1,0/1,0/1,0";
    QTest::newRow("Left Datum") << int(kLeftDatum) << "24"
                                << "1,0/1,0/1,0/1,1";
    QTest::newRow("Right Datum") << int(kRightDatum) << "24"
                                 << "1,0/1,0/1,1/1,0";
  }
  void eachKindPresetsTheDialogAndOnlySaveWritesIt() {
    QFETCH(int, kind);
    QFETCH(QString, mask);
    QFETCH(QString, edges);
    ProgramFixture f;
    QVERIFY(StartWithFrame(f));
    TMainForm& m = f.main();
    const shapes::ShapeRef ref = FirstFrame(m);
    OpenDialogFromShapeMenu(m, ref);
    OpenWizard();
    Click(WizardForm->Items[static_cast<size_t>(kind)]);
    QCOMPARE(WizardForm->ItemIndex(), kind);
    Click(WizardForm->Btn_Done);
    QVERIFY(!WizardForm->isVisible());
    QVERIFY(f.messages.isEmpty());

    // The boxes of the kind's checks, their group boxes with them (the
    // count group always usable).
    const Shown s = ShownEdges(*SetupForm);
    const int bits[5] = {1, 2, 4, 8, 16};
    for (int i = 0; i < 5; ++i) QCOMPARE(s.checks[i], (mask.toInt() & bits[i]) != 0);
    QVERIFY(SetupForm->GroupBox1->isEnabled());
    for (size_t i = 0; i < 4; ++i)
      QCOMPARE(SetupForm->Edges[i].group->isEnabled(), s.checks[i + 1]);
    // Every edge: spacing on, its touch choice, tolerance 25, width 0.
    const QStringList edge = edges.split(QLatin1Char('/'));
    for (size_t i = 0; i < 4; ++i) {
      QVERIFY(s.interval[i]);
      QCOMPARE(s.ng[i], edge[int(i)] == QStringLiteral("1,1"));
      QCOMPARE(s.tolerance[i], 25);
      QCOMPARE(SetupForm->Edges[i].value->text(), QStringLiteral("25%"));
      QCOMPARE(s.width[i], QStringLiteral("0"));
    }
    // The count tab as the frame had it.
    QVERIFY(!SetupForm->CheckBox1_Interval->isChecked());
    QVERIFY(SetupForm->CheckBox1_OpenClose->isChecked());
    QVERIFY(SetupForm->ObjectWhite->isChecked());
    QCOMPARE(SetupForm->Edit1->text(), QStringLiteral("900"));
    QCOMPARE(SetupForm->Edit2->text(), QStringLiteral("200"));
    QCOMPARE(SetupForm->Edit3->text(), QStringLiteral("6"));
    QCOMPARE(SetupForm->Edit4->text(), QStringLiteral("4"));
    QCOMPARE(SetupForm->TB_Tolerance1->value(), 40);

    // Exit: the frame keeps its settings, in memory and in the saved set.
    Click(SetupForm->Btn_Cancel);
    QVERIFY(!SetupForm->isVisible());
    QCOMPARE(Record(m, ref).Params, std::string(kOldParams));
    QCOMPARE(Record(m, ref).Shape.Hint, std::string(kOldMask));
    Item(m, "Menu_SaveSet1")->trigger();
    shapes::ShapeList saved;
    QVERIFY(shapes::LoadLineFile(saved, f.file(QStringLiteral("Set/_default_.d1")).toStdString()));
    QCOMPARE(saved.size(), size_t{1});
    QCOMPARE(saved.front().Params, std::string(kOldParams));
    QCOMPARE(saved.front().Shape.Hint, std::string(kOldMask));

    // Again, and Save: the preset is what the frame now holds.
    OpenDialogFromShapeMenu(m, ref);
    OpenWizard();
    Click(WizardForm->Items[static_cast<size_t>(kind)]);
    Click(WizardForm->Btn_Done);
    Click(SetupForm->Btn_Ok);
    QStringList sections{QStringLiteral("0,1,1,900,200,6,4,40")};
    for (const QString& e : edge) sections << e + QStringLiteral(",25,0");
    QCOMPARE(QString::fromStdString(Record(m, ref).Params), sections.join(QStringLiteral("/n")));
    QCOMPARE(QString::fromStdString(Record(m, ref).Shape.Hint), mask);
  }

  void closingTheWizardClearsItsChoiceAndItFollowsTheDialog() {
    ProgramFixture f;
    QVERIFY(StartWithFrame(f));
    TMainForm& m = f.main();
    const shapes::ShapeRef ref = FirstFrame(m);
    OpenDialogFromShapeMenu(m, ref);

    // Esc, Exit and the dialog's own closing each close it, and each time
    // the next opening shows no kind chosen.
    struct Way {
      const char* name;
      std::function<void()> close;
    } ways[] = {
        {"Esc", [] { QTest::keyClick(WizardForm->Items[1], Qt::Key_Escape); }},
        {"Exit", [] { Click(WizardForm->Btn_Cancel); }},
        {"dialog's Exit", [] { Click(SetupForm->Btn_Cancel); }},
    };
    for (const Way& w : ways) {
      if (!SetupForm->isVisible()) OpenDialogFromShapeMenu(m, ref);
      OpenWizard();
      Click(WizardForm->Items[kVertical]);
      QCOMPARE(WizardForm->ItemIndex(), int(kVertical));
      w.close();
      QVERIFY2(!WizardForm->isVisible(), w.name);
      QCOMPARE(WizardForm->ItemIndex(), -1);  // cleared as it closed
      OpenDialogFromShapeMenu(m, ref);
      OpenWizard();
      QCOMPARE(WizardForm->ItemIndex(), -1);
      for (QRadioButton* item : WizardForm->Items) QVERIFY2(!item->isChecked(), w.name);
      Click(WizardForm->Btn_Cancel);
    }
    QCOMPARE(Record(m, ref).Params, std::string(kOldParams));  // nothing was written

    // Its keys go to the global keys first: Shift+1 switches inspection of
    // pane 1 on while the wizard has the focus.
    OpenWizard();
    QVERIFY(!m.Led_Status1->isVisible());
    QTest::keyClick(WizardForm->Items[0], Qt::Key_1, Qt::ShiftModifier);
    QVERIFY(m.Led_Status1->isVisible());
    QVERIFY(WizardForm->isVisible());

    // A press on the picture's background takes the selection away: the
    // wizard cannot be used until a frame is chosen again.
    Mouse(m.PaneAt(kUpperPane).CCD, QEvent::MouseButtonPress, {500, 400}, Qt::LeftButton);
    Mouse(m.PaneAt(kUpperPane).CCD, QEvent::MouseButtonRelease, {500, 400}, Qt::NoButton);
    QVERIFY(!m.Shapes().Editor().Selected());
    for (QWidget* w :
         std::initializer_list<QWidget*>{WizardForm->Tab1, WizardForm->Panel_Down,
                                         WizardForm->Label2, WizardForm->RadioGroup2_Mode})
      QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(!SetupForm->Panel_Down->isEnabled());
    OpenDialogFromShapeMenu(m, ref);
    QVERIFY(WizardForm->Btn_Done->isEnabled());
    QVERIFY(WizardForm->Items[0]->isEnabled());

    // Esc in the dialog closes it, and the wizard with it.
    OpenWizard();
    QTest::keyClick(SetupForm->Edit1, Qt::Key_Escape);
    QVERIFY(!SetupForm->isVisible());
    QVERIFY(!WizardForm->isVisible());
  }

  // Detection writes a count copy without a tolerance: after the wizard's
  // Done the count tab shows what was detected and the slider is at 25.
  void detectionThenDoneShowsTheDetectedCountAndTolerance25() {
    ProgramFixture f;
    QVERIFY(StartWithFrame(f));
    TMainForm& m = f.main();
    QVERIFY(f.WaitForPicture(1));
    OpenDialogFromShapeMenu(m, FirstFrame(m));
    Click(SetupForm->Btn_Auto);
    QVERIFY(SetupForm->CheckBox1_Interval->isChecked());  // detection switches it on
    const QStringList detected{SetupForm->Edit1->text(), SetupForm->Edit2->text(),
                               SetupForm->Edit3->text(), SetupForm->Edit4->text()};
    QVERIFY(detected != (QStringList{"900", "200", "6", "4"}));
    QCOMPARE(detected[2], detected[3]);
    const bool white = SetupForm->ObjectWhite->isChecked();
    QCOMPARE(SetupForm->TB_Tolerance1->value(), 40);  // detection leaves the slider

    OpenWizard();
    Click(WizardForm->Items[kHorizontal]);
    Click(WizardForm->Btn_Done);
    QCOMPARE((QStringList{SetupForm->Edit1->text(), SetupForm->Edit2->text(),
                          SetupForm->Edit3->text(), SetupForm->Edit4->text()}),
             detected);
    QVERIFY(SetupForm->CheckBox1_Interval->isChecked());
    QVERIFY(SetupForm->CheckBox1_OpenClose->isChecked());
    QCOMPARE(SetupForm->ObjectWhite->isChecked(), white);
    QCOMPARE(SetupForm->TB_Tolerance1->value(), 25);
    QCOMPARE(SetupForm->Label1_Value->text(), QStringLiteral("25%"));
  }

  // On a turned pane detection reads the picture as the pane shows it: the
  // frame's rectangle lies on the turned picture, not on the camera's.
  void detectionReadsThePictureAsThePaneShowsIt() {
    ProgramFixture f;
    QVERIFY(StartWithFrame(f));
    TMainForm& m = f.main();
    QVERIFY(f.WaitForPicture(1));
    Item(m, "Menu_Mirror1")->trigger();
    Item(m, "Menu_Flip1")->trigger();
    auto& camera = m.Camera(m.CameraOfPane(kUpperPane));
    QVERIFY(camera.FilterGraph.Pause());
    orvanto::platform::CameraFrame frame;
    QVERIFY(camera.SampleGrabber.GetBitmap(frame));
    auto detect = [&](int code) {
      QImage picture(frame.width, frame.height, QImage::Format_BGR888);
      orvanto::camera::CopyFrame(frame.bytes.data(), frame.stride, picture.bits(),
                                 static_cast<int>(picture.bytesPerLine()), frame.width,
                                 frame.height, code);
      const orvanto::ImageView image{picture.bits(), picture.width(), picture.height(),
                                     picture.bytesPerLine(), 24};
      const auto* pane = m.PaneAt(kUpperPane).CCD;
      const orvanto::Rect rect =
          inspect::FrameRect(inspect::ClampedBoundsOf(Record(m, FirstFrame(m))), pane->x(),
                             pane->y(), picture.width(), picture.height());
      inspect::WorkArea work;
      return inspect::DetectObjects(image, rect, work);
    };
    const auto shown = detect(orvanto::camera::kMirror | orvanto::camera::kFlip);
    const auto raw = detect(0);
    QVERIFY(shown && raw);
    QVERIFY(shown->sizeMax != raw->sizeMax || shown->count != raw->count);

    OpenDialogFromShapeMenu(m, FirstFrame(m));
    Click(SetupForm->Btn_Auto);
    QCOMPARE(SetupForm->Edit1->text(), QString::number(shown->sizeMax));
    QCOMPARE(SetupForm->Edit2->text(), QString::number(shown->sizeMin));
    QCOMPARE(SetupForm->Edit3->text(), QString::number(shown->count));
    QCOMPARE(SetupForm->ObjectWhite->isChecked(), shown->brightObjects);
  }

  // Sizes, field lengths, hints and captions from the active table, and the
  // pictures the operator chooses from.
  void windowsShowTheirTextsHintsAndPictures() {
    ProgramFixture f;
    QVERIFY(StartWithFrame(f));
    TMainForm& m = f.main();
    OpenDialogFromShapeMenu(m, FirstFrame(m));
    OpenWizard();
    QCOMPARE(SetupForm->size(), QSize(392, 266));
    QCOMPARE(WizardForm->size(), QSize(292, 243));
    for (QLineEdit* e : {SetupForm->Edit1, SetupForm->Edit2, SetupForm->Edit3, SetupForm->Edit4})
      QCOMPARE(e->maxLength(), 6);
    for (const auto& e : SetupForm->Edges) QCOMPARE(e.width->maxLength(), 5);
    QVERIFY(SetupForm->Btn_Wizard->isEnabled());

    struct Hint {
      QWidget* window;
      const char* control;
      const char* text;
    } hints[] = {
        {SetupForm, "Label1_Size", "Objects size (Pixels)"},
        {SetupForm, "Edit1", "Objects size (Pixels)"},
        {SetupForm, "Edit2", "Objects size (Pixels)"},
        {SetupForm, "Label1_Count", ""},  // text 131 is empty in English
        {SetupForm, "Edit4", ""},
        {SetupForm, "CheckBox1_OpenClose", "Low-Performance when used"},
        {SetupForm, "CheckBox1_Interval", "Check the interval of objects in ROI"},
        {SetupForm, "CheckBox8_Interval",
         "Check the interval on edge\n(This function do not have effect when Touch is NG!)"},
        {SetupForm, "RadioGroup16_OKNG",
         "Touch is OK: Check the interval and count of objects\nTouch is NG: Check nothing "
         "touch edge"},
        {WizardForm, "Label2", "Select the same or similar type, before adjust params"},
        {WizardForm, "Image3",
         "Check:\n1.Top-edge object count\n2.Top-edge object interval\n3.Can't touch "
         "bottom-edge"},
        {WizardForm, "Image6",
         "Check:\n1.Right-edge object count\n2.Right-edge object interval\n3.Can't touch "
         "left-edge"},
    };
    for (const Hint& h : hints) {
      auto* w = h.window->findChild<QWidget*>(QString::fromLatin1(h.control));
      QVERIFY2(w != nullptr, h.control);
      QCOMPARE(w->toolTip(), QString::fromUtf8(h.text));
    }
    for (const char* tab : {"Label1_SmallTolerance", "Label4_SmallTolerance"})
      QCOMPARE(SetupForm->findChild<QLabel*>(QString::fromLatin1(tab))->text(),
               QStringLiteral("Low Tol."));
    QCOMPARE(SetupForm->findChild<QLabel*>(QStringLiteral("Label5_LargeTolerance"))->text(),
             QStringLiteral("High Tol."));
    QCOMPARE(WizardForm->windowTitle(), QStringLiteral(" Inspect Wizard"));
    QCOMPARE(WizardForm->Label2->text(), QStringLiteral("Setup Mode & Direction"));
    QCOMPARE(WizardForm->Items[kDownDatum]->text(), QStringLiteral("Down Datum"));
    QCOMPARE(WizardForm->Btn_Done->text(), QStringLiteral("Done"));
    QCOMPARE(WizardForm->Btn_Cancel->text(), QStringLiteral("Exit"));
    QVERIFY(!WizardForm->Page->tabBar()->isVisible());

    // The pictures as shown: the red frame outline, the parts dark on white.
    auto pixel = [](int kind, int x, int y) {
      return WizardForm->Images[static_cast<size_t>(kind)]->grab().toImage().pixelColor(x, y);
    };
    const QColor red(255, 0, 0), white(255, 255, 255);
    QCOMPARE(pixel(kHorizontal, 8, 8), red);
    QCOMPARE(pixel(kHorizontal, 25, 10), white);       // nothing near the top edge
    QVERIFY(pixel(kHorizontal, 4, 14).value() < 100);  // a bar leaving through the left edge
    QVERIFY(pixel(kUpDatum, 18, 4).value() < 100);     // a pin above the frame
    QCOMPARE(pixel(kUpDatum, 25, 45), white);          // nothing below it
    QVERIFY(pixel(kRightDatum, 45, 18).value() < 100);
    QCOMPARE(pixel(kRightDatum, 4, 25), white);
    // A press on a picture chooses its kind.
    QTest::mouseClick(WizardForm->Images[kLeftDatum], Qt::LeftButton);
    QCOMPARE(WizardForm->ItemIndex(), int(kLeftDatum));

    // The language switch puts the other table's texts on both windows.
    Item(m, "Menu_Language_Chs1")->trigger();
    QCOMPARE(WizardForm->windowTitle(), orvanto::ui::UiText(m.FTexts, 96));
    QVERIFY(WizardForm->windowTitle() != QStringLiteral(" Inspect Wizard"));
    QCOMPARE(WizardForm->Items[kHorizontal]->text(), orvanto::ui::UiText(m.FTexts, 104));
    QCOMPARE(WizardForm->Images[kVertical]->toolTip(), orvanto::ui::UiText(m.FTexts, 135));
    QCOMPARE(SetupForm->Btn_Wizard->text(), orvanto::ui::UiText(m.FTexts, 97));
    QCOMPARE(SetupForm->Label1_Count->toolTip(), orvanto::ui::UiText(m.FTexts, 131));
    QVERIFY(!SetupForm->Label1_Count->toolTip().isEmpty());
    Click(WizardForm->Btn_Cancel);
    OpenWizard();
    Click(WizardForm->Btn_Done);
    QCOMPARE(f.messages.last(), orvanto::ui::UiText(m.FTexts, 116));
  }

  // A frame drawn over a virtual camera's picture, set up with detection
  // and the "Horizontal" kind, saved, then judged on the live picture; the
  // set's line file holds what the dialog showed.
  void frameSetUpWithTheWizardIsJudgedAndSavedWithTheSet() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(f.WaitForPicture(1));
    QTest::keyClick(&m, Qt::Key_F1);
    Click(orvanto::ui::FOVForm->Button(shapes::Tool::Frame));
    QWidget* picture = m.PaneAt(kUpperPane).CCD;
    Mouse(picture, QEvent::MouseButtonPress, {150, 120}, Qt::LeftButton);
    Mouse(picture, QEvent::MouseMove, {260, 200}, Qt::LeftButton);
    Mouse(picture, QEvent::MouseMove, {390, 330}, Qt::LeftButton);
    Mouse(picture, QEvent::MouseButtonRelease, {390, 330}, Qt::NoButton);
    QCOMPARE(m.Shapes().Editor().List(1).size(), size_t{1});
    const shapes::ShapeRef ref = FirstFrame(m);

    OpenDialogFromShapeMenu(m, ref);
    Click(SetupForm->Btn_Auto);
    OpenWizard();
    Click(WizardForm->Items[kHorizontal]);
    Click(WizardForm->Btn_Done);
    // The string the dialog shows, field by field.
    const QString shown =
        QStringLiteral("1,1,%1,%2,%3,%4,%5,25/n1,1,25,0/n1,1,25,0/n1,0,25,0/n1,0,25,0")
            .arg(SetupForm->ObjectWhite->isChecked() ? 1 : 0)
            .arg(SetupForm->Edit1->text(), SetupForm->Edit2->text(), SetupForm->Edit3->text(),
                 SetupForm->Edit4->text());
    QVERIFY(SetupForm->CheckBox1->isChecked());
    m.FSetModified = false;
    Click(SetupForm->Btn_Ok);
    QVERIFY(!SetupForm->isVisible());
    QVERIFY(m.FSetModified);
    QCOMPARE(QString::fromStdString(Record(m, ref).Params), shown);
    QCOMPARE(Record(m, ref).Shape.Hint, std::string("7"));

    // Inspection on: the frame is judged on the next pictures.
    QTest::keyClick(&m, Qt::Key_1, Qt::ShiftModifier);
    orvanto::ui::LedDisplay* led = m.Led_Status1;
    QVERIFY(led->isVisible());
    QTRY_VERIFY(led->caption() == QStringLiteral("OK") || led->caption() == QStringLiteral("NG"));
    const QColor verdict =
        led->caption() == QStringLiteral("OK") ? QColor(0, 255, 0) : QColor(255, 0, 0);
    const QImage seen = m.CCD1->picture().convertToFormat(QImage::Format_RGB888);
    const orvanto::Rect rect =
        inspect::FrameRect(inspect::ClampedBoundsOf(Record(m, ref)), m.CCD1->x(), m.CCD1->y(),
                           seen.width(), seen.height());
    bool drawn = false;
    for (int y = rect.top; y < rect.top + 14 && !drawn; ++y)
      for (int x = rect.left; x < rect.left + 60 && !drawn; ++x)
        drawn = seen.pixelColor(x, y) == verdict;
    QVERIFY2(drawn, qPrintable(led->caption()));

    // Saved with the set: the line file holds exactly that string.
    Item(m, "Menu_SaveSet1")->trigger();
    QVERIFY(!m.FSetModified);
    shapes::ShapeList saved;
    QVERIFY(shapes::LoadLineFile(saved, f.file(QStringLiteral("Set/_default_.d1")).toStdString()));
    QCOMPARE(saved.size(), size_t{1});
    QCOMPARE(saved.front().Kind, shapes::skFrame);
    QCOMPARE(QString::fromStdString(saved.front().Params), shown);
    QCOMPARE(saved.front().Shape.Hint, std::string("7"));
  }
};

QTEST_MAIN(WizardFormTest)
#include "wizard_form_test.moc"
