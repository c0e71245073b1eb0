// Inspection and the file source on the panes, driven through the menus.

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/base/bmp_file.h"
#include "core/shapes/line_file.h"
#include "core/shapes/new_shape.h"
#include "program_fixture.h"
#include "ui/app/led_display.h"
#include "ui/app/pane_image.h"
#include "ui/app/status_bar.h"
#include "ui/inspect/setup_form.h"
#include "ui/shapes/fov_form.h"
#include "ui/shapes/shape_layer.h"

using orvanto::kLowerPane;
using orvanto::kUpperPane;
using orvanto::test::Item;
using orvanto::test::ProgramFixture;
using orvanto::ui::TMainForm;

namespace {

// A 100 x 40 picture of one gray value with `count` dark squares.
QImage Squares(int count, int gray = 210) {
  QImage image(100, 40, QImage::Format_BGR888);
  image.fill(QColor(gray, gray, gray));
  for (int i = 0; i < count; ++i) {
    for (int y = 6; y <= 14; ++y)
      for (int x = 6 + 20 * i; x <= 14 + 20 * i; ++x) image.setPixelColor(x, y, QColor(30, 30, 30));
    image.setPixelColor(10 + 20 * i, 19, QColor(100, 100, 100));
  }
  return image;
}

// Chooses files in the open dialog the menu item shows (none: Cancel).
void ChooseFiles(TMainForm& m, const char* item, const QStringList& files) {
  const bool shown = ProgramFixture::HandleModal(
      QStringLiteral("QFileDialog"),
      [&](QWidget* dialog) {
        auto* fd = qobject_cast<QFileDialog*>(dialog);
        if (files.isEmpty()) {
          fd->reject();
          return;
        }
        auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QStringList quoted;
        for (const QString& f : files) quoted << QLatin1Char('"') + f + QLatin1Char('"');
        name->setText(quoted.join(QLatin1Char(' ')));
        QTest::keyClick(name, Qt::Key_Return);
      },
      [&] { Item(m, item)->trigger(); });
  QVERIFY(shown);
}

// One step of a frozen pane.
QImage Step(TMainForm& m) {
  QTest::keyClick(&m, Qt::Key_T);
  if (!QTest::qWaitFor([&m] { return !m.Timer1->isActive(); })) return {};
  return m.CCD1->picture().convertToFormat(QImage::Format_BGR888);
}

}  // namespace

class InspectPanesTest : public QObject {
  Q_OBJECT

 private slots:
  void fileSourceCyclesThePicturesInTheOrderChosen() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n[CCD1]\r\nPosX=-40\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    const QDir dir(f.programDir());
    QStringList files;
    for (int gray : {60, 120, 180}) {
      const QString file = dir.filePath(QStringLiteral("p%1.bmp").arg(gray));
      QVERIFY(Squares(0, gray).save(file, "BMP"));
      files << file;
    }
    // A file that is no picture.
    const QString broken = dir.filePath(QStringLiteral("broken.bmp"));
    f.write(QStringLiteral("broken.bmp"), "BM not a picture");
    files.insert(1, broken);
    QTest::keyClick(&m, Qt::Key_T, Qt::AltModifier);  // freeze, then step picture by picture
    QTRY_VERIFY(!m.Timer1->isActive());
    ChooseFiles(m, "Menu_Sim1", files);
    QCOMPARE(Item(m, "Menu_Sim1")->text(), QStringLiteral("Disable File Source (&S)"));
    QCOMPARE(m.FSetIni.ReadInteger("CCD1", "PosX", 7), 0);
    QCOMPARE(m.CCD1->pos(), QPoint(0, 0));
    // The broken file is skipped and said once in the pane's status.
    QCOMPARE(m.PaneAt(kUpperPane).status.Error->text(), QStringLiteral("1 pictures unreadable"));
    QList<int> seen;
    for (int i = 0; i < 4; ++i) seen << qGray(Step(m).pixel(50, 30));
    QCOMPARE(seen, (QList<int>{60, 120, 180, 60}));

    // Switching again turns the source off without a dialog; a cancelled
    // dialog leaves it off.
    Item(m, "Menu_Sim1")->trigger();
    QCOMPARE(Item(m, "Menu_Sim1")->text(), QStringLiteral("Enable File Source (&S)"));
    ChooseFiles(m, "Menu_Sim1", {});
    QCOMPARE(Item(m, "Menu_Sim1")->text(), QStringLiteral("Enable File Source (&S)"));
    QVERIFY(!m.PaneAt(kUpperPane).FSimulating);
  }

  // A frame over a file-source picture: four parts pass, a fifth fails; the
  // verdict is drawn at the frame and the LED follows.
  void framesAreJudgedOnEachPictureWithVerdictAndLed() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    orvanto::shapes::TShapeRecord frame = orvanto::shapes::NewShapeRecord(
        orvanto::shapes::skFrame, {0, 0, 100, 40}, orvanto::shapes::clRed);
    frame.Shape.Hint = "1";
    frame.Params = "0,0,0,3000,20,4,4,25/n0,0/n0,0/n0,0/n0,0";
    frame.RepeatText = "2,1,0,0";  // the frame and two copies on top of it: three verdicts
    QVERIFY(orvanto::shapes::SaveLineFile(
        {frame}, f.file(QStringLiteral("Set/_default_.d1")).toStdString()));
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    const QDir dir(f.programDir());
    QVERIFY(Squares(4).save(dir.filePath(QStringLiteral("four.bmp")), "BMP"));
    QVERIFY(Squares(5).save(dir.filePath(QStringLiteral("five.bmp")), "BMP"));
    QTest::keyClick(&m, Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(!m.Timer1->isActive());
    ChooseFiles(
        m, "Menu_Sim1",
        {dir.filePath(QStringLiteral("four.bmp")), dir.filePath(QStringLiteral("five.bmp"))});
    QTest::keyClick(&m, Qt::Key_1, Qt::ShiftModifier);  // inspection on
    QVERIFY(m.Led_Status1->isVisible());

    const QImage four = Step(m);
    QCOMPARE(m.Led_Status1->caption(), QStringLiteral("OK"));
    QCOMPARE(m.Led_Status1->onColor(), QColor(Qt::green));
    // The frame's content black on white (a square away from the text is
    // black, the background white), and lime verdict pixels near the corner.
    QCOMPARE(qGray(four.pixel(70, 10)), 0);
    QCOMPARE(qGray(four.pixel(50, 30)), 255);
    bool lime = false;
    for (int y = 0; y < 14 && !lime; ++y)
      for (int x = 1; x < 30 && !lime; ++x) lime = four.pixelColor(x, y) == QColor(0, 255, 0);
    QVERIFY(lime);

    const QImage five = Step(m);
    QCOMPARE(m.Led_Status1->caption(), QStringLiteral("NG"));
    QCOMPARE(m.Led_Status1->onColor(), QColor(Qt::red));
    bool red = false;
    for (int y = 0; y < 14 && !red; ++y)
      for (int x = 1; x < 60 && !red; ++x) red = five.pixelColor(x, y) == QColor(255, 0, 0);
    QVERIFY(red);
    // The analysed pictures stay as they were loaded.
    QCOMPARE(qGray(m.PaneAt(kUpperPane).FSimPictures[0].pixel(50, 30)), 210);
  }

  // What keeps the pass from inspecting is said once in the pane's status,
  // not on every tick, and the status goes back when the pass works again.
  void aPassFaultIsSaidOnceWhileItLasts() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    orvanto::shapes::TShapeRecord frame = orvanto::shapes::NewShapeRecord(
        orvanto::shapes::skFrame, {0, 0, 100, 40}, orvanto::shapes::clRed);
    frame.Shape.Hint = "1";
    frame.Params = "0,0,0,3000,20,4,4,25/n0,0/n0,0/n0,0/n0,0";
    frame.RepeatText = "101,1,0,0";
    QVERIFY(orvanto::shapes::SaveLineFile(
        {frame}, f.file(QStringLiteral("Set/_default_.d1")).toStdString()));
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    const QString four = QDir(f.programDir()).filePath(QStringLiteral("four.bmp"));
    QVERIFY(Squares(4).save(four, "BMP"));
    QTest::keyClick(&m, Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(!m.Timer1->isActive());
    ChooseFiles(m, "Menu_Sim1", {four});
    QTest::keyClick(&m, Qt::Key_1, Qt::ShiftModifier);
    orvanto::ui::StatusPane* error = m.PaneAt(kUpperPane).status.Error;

    Step(m);
    QCOMPARE(error->text(),
             QStringLiteral("A repeat pattern of 101 x 1 copies is more than 100 x 100; the frame "
                            "is not inspected."));
    QCOMPARE(m.Led_Status1->caption(), QString());
    error->setText(QStringLiteral("seen"));  // the operator has read it
    Step(m);
    QCOMPARE(error->text(), QStringLiteral("seen"));

    auto& editor = m.Shapes().Editor();
    editor.MutableRecord({1, editor.Ids(1).front()})->RepeatText = "2,1,0,0";
    Step(m);
    QCOMPARE(error->text(), QStringLiteral("Ccd1 initial succeed"));
    QCOMPARE(m.Led_Status1->caption(), QStringLiteral("OK"));
  }

  // Switching the file source deselects: the settings dialog stays but
  // cannot be used until a frame is selected again.
  void switchingTheFileSourceDeselects() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    Item(m, "Menu_AddLine1")->trigger();
    QTest::mouseClick(orvanto::ui::FOVForm->Button(orvanto::shapes::Tool::Frame), Qt::LeftButton);
    QWidget* picture = m.CCD1;
    QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, {100, 100});
    QTest::mouseMove(picture, {200, 160});
    QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, {200, 160});
    QVERIFY(m.Shapes().Editor().Selected().has_value());
    Item(m, "Menu_Inspect")->trigger();
    QVERIFY(orvanto::ui::SetupForm->Btn_Ok->isEnabled());

    ChooseFiles(m, "Menu_Sim1", {});  // cancelled: the source stays off
    QVERIFY(!m.Shapes().Editor().Selected().has_value());
    QVERIFY(orvanto::ui::SetupForm->isVisible());
    QVERIFY(!orvanto::ui::SetupForm->Btn_Ok->isEnabled());
  }

  void inspectionSwitchShowsTheLed() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    Item(m, "Menu_Start2")->trigger();
    QVERIFY(m.Led_Status2->isVisible());
    QVERIFY(!m.Led_Status1->isVisible());
    QCOMPARE(Item(m, "Menu_Start2")->text(), QStringLiteral("Close Inspect (&I)"));
    Item(m, "Menu_Start2")->trigger();
    QVERIFY(!m.Led_Status2->isVisible());
    QCOMPARE(Item(m, "Menu_Start2")->text(), QStringLiteral("Start Inspect (&I)"));
  }
};

QTEST_MAIN(InspectPanesTest)
#include "inspect_panes_test.moc"
