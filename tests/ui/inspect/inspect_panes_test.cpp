// Inspection and the file source on the panes, driven through the menus.

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/base/bmp_file.h"
#include "file_source_steps.h"
#include "program_fixture.h"
#include "ui/app/led_display.h"
#include "ui/app/pane_image.h"
#include "ui/app/status_bar.h"
#include "ui/inspect/setup_form.h"
#include "ui/shapes/fov_form.h"
#include "ui/shapes/shape_layer.h"

using orvanto::kLowerPane;
using orvanto::kUpperPane;
using orvanto::test::ChooseFiles;
using orvanto::test::Item;
using orvanto::test::ProgramFixture;
using orvanto::test::Squares;
using orvanto::test::Step;
using orvanto::test::WriteFourSquaresSet;
using orvanto::ui::TMainForm;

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
    QVERIFY(ChooseFiles(m, "Menu_Sim1", files));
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
    QVERIFY(ChooseFiles(m, "Menu_Sim1", {}));
    QCOMPARE(Item(m, "Menu_Sim1")->text(), QStringLiteral("Enable File Source (&S)"));
    QVERIFY(!m.PaneAt(kUpperPane).FSimulating);
  }

  // A frame over a file-source picture: four parts pass, a fifth fails; the
  // verdict is drawn at the frame and the LED follows.
  void framesAreJudgedOnEachPictureWithVerdictAndLed() {
    ProgramFixture f;
    // The frame and two copies on top of it: three verdicts.
    QVERIFY(WriteFourSquaresSet(f, "2,1,0,0"));
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    const QDir dir(f.programDir());
    QVERIFY(Squares(4).save(dir.filePath(QStringLiteral("four.bmp")), "BMP"));
    QVERIFY(Squares(5).save(dir.filePath(QStringLiteral("five.bmp")), "BMP"));
    QTest::keyClick(&m, Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(!m.Timer1->isActive());
    QVERIFY(ChooseFiles(
        m, "Menu_Sim1",
        {dir.filePath(QStringLiteral("four.bmp")), dir.filePath(QStringLiteral("five.bmp"))}));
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
    QVERIFY(WriteFourSquaresSet(f, "101,1,0,0"));
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    const QString four = QDir(f.programDir()).filePath(QStringLiteral("four.bmp"));
    QVERIFY(Squares(4).save(four, "BMP"));
    QTest::keyClick(&m, Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(!m.Timer1->isActive());
    QVERIFY(ChooseFiles(m, "Menu_Sim1", {four}));
    QTest::keyClick(&m, Qt::Key_1, Qt::ShiftModifier);
    orvanto::ui::StatusPane* error = m.PaneAt(kUpperPane).status.Error;

    Step(m);
    QCOMPARE(error->text(), QStringLiteral("Too many copies"));
    QCOMPARE(error->toolTip(),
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

    QVERIFY(ChooseFiles(m, "Menu_Sim1", {}));  // cancelled: the source stays off
    QVERIFY(!m.Shapes().Editor().Selected().has_value());
    QVERIFY(orvanto::ui::SetupForm->isVisible());
    QVERIFY(!orvanto::ui::SetupForm->Btn_Ok->isEnabled());
  }

  // A frame drawn on the live picture of a virtual camera, set up in the
  // settings dialog: with room for any count it passes (lime verdict at the
  // frame, LED "OK" in lime); asking for 999 objects makes it fail (red).
  void drawnFrameOnTheLiveCameraPassesThenFails() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(f.WaitForPicture(1));
    Item(m, "Menu_AddLine1")->trigger();
    QTest::mouseClick(orvanto::ui::FOVForm->Button(orvanto::shapes::Tool::Frame), Qt::LeftButton);
    QTest::mousePress(m.CCD1, Qt::LeftButton, Qt::NoModifier, {100, 100});
    QTest::mouseMove(m.CCD1, {300, 250});
    QTest::mouseRelease(m.CCD1, Qt::LeftButton, Qt::NoModifier, {300, 250});
    const orvanto::shapes::TShapeRecord& frame = m.Shapes().Editor().List(1).front();
    using orvanto::ui::SetupForm;
    auto setUp = [&](const char* countMax, const char* countMin) {
      Item(m, "Menu_Inspect")->trigger();
      QVERIFY(SetupForm->isVisible());
      SetupForm->CheckBox1->setChecked(true);
      SetupForm->CheckBox1_Interval->setChecked(false);
      for (auto [edit, text] : {std::pair{SetupForm->Edit1, "99999999"},
                                {SetupForm->Edit2, "0"},
                                {SetupForm->Edit3, countMax},
                                {SetupForm->Edit4, countMin}}) {
        edit->setText(QString::fromLatin1(text));
        emit edit->editingFinished();
      }
      QTest::mouseClick(SetupForm->Btn_Ok, Qt::LeftButton);
    };
    // The verdict's colour somewhere in the frame's top left corner.
    auto verdictAt = [&](const QColor& colour) {
      const QImage seen = m.CCD1->picture().convertToFormat(QImage::Format_RGB888);
      const int left = frame.Shape.Left - m.CCD1->x(), top = frame.Shape.Top - m.CCD1->y();
      for (int y = top; y < top + 14; ++y)
        for (int x = left; x < left + 80; ++x)
          if (seen.pixelColor(x, y) == colour) return true;
      return false;
    };
    setUp("1000", "0");
    QTest::keyClick(&m, Qt::Key_1, Qt::ShiftModifier);
    QTRY_COMPARE(m.Led_Status1->caption(), QStringLiteral("OK"));
    QCOMPARE(m.Led_Status1->onColor(), QColor(Qt::green));
    QTRY_VERIFY(verdictAt(QColor(0, 255, 0)));

    setUp("999", "999");
    QTRY_COMPARE(m.Led_Status1->caption(), QStringLiteral("NG"));
    QCOMPARE(m.Led_Status1->onColor(), QColor(Qt::red));
    QTRY_VERIFY(verdictAt(QColor(255, 0, 0)));
  }

  // With one camera, pane 2 has none: its switches change nothing (no file
  // dialog, captions and LED as they were).
  void switchesOfAPaneWithoutACameraChangeNothing() {
    const QByteArray saved = qgetenv("ORVANTO_VIRTUAL_CAMERAS");
    qputenv("ORVANTO_VIRTUAL_CAMERAS", "0e96");
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    const bool started = f.Start();
    qputenv("ORVANTO_VIRTUAL_CAMERAS", saved);
    QVERIFY(started);
    TMainForm& m = f.main();
    // The pane is disabled, so its items and keys do nothing; the handlers
    // themselves, called as such, do nothing either.
    Item(m, "Menu_Start2")->trigger();
    QTest::keyClick(&m, Qt::Key_2, Qt::ShiftModifier);
    m.Menu_Start2Click();
    QVERIFY(!m.PaneAt(kLowerPane).FInspecting);
    QVERIFY(!m.Led_Status2->isVisible());
    QCOMPARE(Item(m, "Menu_Start2")->text(), QStringLiteral("Start Inspect (&I)"));
    QVERIFY(!ChooseFiles(m, "Menu_Sim2", {}));  // no dialog showed
    QVERIFY(!ProgramFixture::HandleModal(
        QStringLiteral("QFileDialog"), [](QWidget* d) { d->close(); },
        [&m] { m.Menu_Sim2Click(); }));
    QVERIFY(!m.PaneAt(kLowerPane).FSimulating);
    QCOMPARE(Item(m, "Menu_Sim2")->text(), QStringLiteral("Enable File Source (&S)"));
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
