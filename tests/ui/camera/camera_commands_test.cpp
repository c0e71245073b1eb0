// The camera commands of the pane menus on virtual cameras: stored formats
// and properties pushed at connection, the filter and resolution pages, the
// redirect between swapped panes and the view position dialog.

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "program_fixture.h"
#include "ui/app/pane_image.h"
#include "ui/app/status_bar.h"
#include "ui/camera/set_pos_form.h"

using orvanto::test::Item;
using orvanto::test::ProgramFixture;
using orvanto::ui::TMainForm;

namespace {

const QString kUnsupported = QStringLiteral("None support resolution! Load default?");

int Key(const TMainForm& m, const char* section, const char* key) {
  return m.FSetIni.ReadInteger(section, key, -12345);
}

}  // namespace

class CameraCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void refusedStoredSizeAsks_data() {
    QTest::addColumn<bool>("answerOk");
    QTest::newRow("OK loads the format in use") << true;
    QTest::newRow("Cancel keeps the stored size") << false;
  }
  void refusedStoredSizeAsks() {
    QFETCH(bool, answerOk);
    ProgramFixture f;
    const QByteArray ini =
        "[Set]\r\nLanguage=3\r\n[CCD1]\r\nWidth=1000\r\nHeight=700\r\nRate=400000\r\n";
    f.writeSet(ini);
    f.answerOk = answerOk;
    QVERIFY(f.Start());
    QCOMPARE(f.messages, QStringList{kUnsupported});
    TMainForm& m = f.main();
    // Rate always holds the interval in use.
    QCOMPARE(Key(m, "CCD1", "Rate"), 333333);
    // Either way the pane is laid out for what the camera delivers.
    QCOMPARE(m.CCD1->size(), QSize(1280, 1024));
    QCOMPARE(m.PaneAt(orvanto::kUpperPane).status.Info->text(),
             QStringLiteral("Resolution :1280 X 1024"));
    if (answerOk) {
      QCOMPARE(Key(m, "CCD1", "Width"), 1280);
      QCOMPARE(Key(m, "CCD1", "Height"), 1024);
      const QByteArray saved = f.read("Set/_default_.ini");
      QVERIFY(saved.contains("[CCD1]\r\nWidth=1280\r\nHeight=1024\r\nRate=333333\r\n"));
    } else {
      QCOMPARE(Key(m, "CCD1", "Width"), 1000);
      QCOMPARE(f.read("Set/_default_.ini"), ini);
    }
  }

  void propertiesAreSetOrMarkedRefused() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n[CCD1]\r\nBrightness=25\r\nGain=9999\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QCOMPARE(Key(m, "CCD1", "Brightness"), 25);
    std::int32_t value = 0;
    QVERIFY(m.Camera(orvanto::kCamera1)
                .Filter.GetProperty(orvanto::camera::PropertyKind::Picture, 0, value));
    QCOMPARE(value, 25);
    // Gain out of the device's range: refused and marked, the stored value kept.
    QCOMPARE(m.FSetIni.ReadString("CCD1", "Gain Bool", "absent"), std::string("0"));
    QCOMPARE(Key(m, "CCD1", "Gain"), 9999);
    // A standard camera gets nothing pushed.
    QVERIFY(!m.FSetIni.ValueExists("CCD2", "Gain Bool"));
  }

  void propertyOfAnUnboundCameraIsRefusedWithItsMessage() {
    const QByteArray saved = qgetenv("ORVANTO_VIRTUAL_CAMERAS");
    qputenv("ORVANTO_VIRTUAL_CAMERAS", "1");
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    const bool started = f.Start();
    qputenv("ORVANTO_VIRTUAL_CAMERAS", saved);
    QVERIFY(started);
    f.main().SetCameraProperty(orvanto::kCamera2, 0, 0, 10);
    QCOMPARE(f.messages, QStringList{QStringLiteral("Slave camera device none selected")});
  }

  void filterPageChangesThePictureAndTheSet() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(f.WaitForPicture(1));
    const bool shown = ProgramFixture::HandleModal(
        QStringLiteral("CameraControlsPage"),
        [](QWidget* page) {
          // The brightness control of the page, as the operator moves it.
          auto* slider = page->findChild<QWidget*>(QStringLiteral("Control%1").arg(0x00980900));
          QVERIFY(slider != nullptr);
          auto* s = slider->findChild<QAbstractSlider*>();
          QVERIFY(s != nullptr);
          s->setValue(60);
          page->findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
        },
        [&] { Item(m, "Menu_Filter1")->trigger(); });
    QVERIFY(shown);
    QCOMPARE(Key(m, "CCD1", "Brightness"), 60);
    QVERIFY(m.FSetModified);
    // Survives saving and a restart.
    m.Menu_SaveSetClick();
    f.Stop();
    ProgramFixture again;  // a new folder: copy the set over
    again.writeSet(f.read("Set/_default_.ini"));
    QVERIFY(again.Start());
    std::int32_t value = 0;
    QVERIFY(again.main()
                .Camera(orvanto::kCamera1)
                .Filter.GetProperty(orvanto::camera::PropertyKind::Picture, 0, value));
    QCOMPARE(value, 60);
  }

  void resolutionPageFromTheUpperPaneActsOnTheCameraItShows() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\nShowCameraNum=2\r\n[CCD2]\r\nPosX=-40\r\nPosY=-30\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QCOMPARE(m.FShowCameraNum, 2);
    QVERIFY(f.WaitForPicture(1));
    const bool shown = ProgramFixture::HandleModal(
        QStringLiteral("CaptureFormatPage"),
        [](QWidget* page) {
          auto* sizes = page->findChild<QComboBox*>(QStringLiteral("FrameSize"));
          QVERIFY(sizes != nullptr);
          sizes->setCurrentIndex(sizes->findData(QSize(320, 240)));
          page->findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
        },
        [&] { Item(m, "Menu_Pin1")->trigger(); });
    QVERIFY(shown);
    // Camera 2 (a standard camera) now delivers 320 x 240: the size is taken
    // from its frames, the view position starts over.
    QCOMPARE(Key(m, "CCD2", "Width"), 320);
    QCOMPARE(Key(m, "CCD2", "Height"), 240);
    QCOMPARE(Key(m, "CCD2", "PosX"), 0);
    QCOMPARE(Key(m, "CCD2", "PosY"), 0);
    QCOMPARE(Key(m, "CCD1", "Width"), 1280);
    QCOMPARE(m.CCD1->size(), QSize(320, 240));
    QTRY_COMPARE(m.CCD1->picture().size(), QSize(320, 240));
    QVERIFY(m.FSetModified);
  }

  void resolutionOfAHighDefinitionCameraSurvivesARestart() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(ProgramFixture::HandleModal(
        QStringLiteral("CaptureFormatPage"),
        [](QWidget* page) {
          auto* sizes = page->findChild<QComboBox*>(QStringLiteral("FrameSize"));
          sizes->setCurrentIndex(sizes->findData(QSize(800, 600)));
          page->findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
        },
        [&] { Item(m, "Menu_Pin1")->trigger(); }));
    QCOMPARE(Key(m, "CCD1", "Width"), 800);
    QTRY_COMPARE(m.CCD1->picture().size(), QSize(800, 600));
    m.Menu_SaveSetClick();
    const QByteArray saved = f.read("Set/_default_.ini");
    f.Stop();

    ProgramFixture again;
    again.writeSet(saved);
    QVERIFY(again.Start());
    QVERIFY(again.messages.isEmpty());
    QVERIFY(again.WaitForPicture(1));
    QCOMPARE(again.main().CCD1->picture().size(), QSize(800, 600));
  }

  void viewPositionDialogMovesThePictureAndStoresIt() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\nSinglePanel=1\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(f.WaitForPicture(1));
    const bool shown = ProgramFixture::HandleModal(
        QStringLiteral("SetPosForm"),
        [&](QWidget* dialog) {
          auto* form = static_cast<orvanto::ui::TSetPosForm*>(dialog);
          // 1280 x 1024 frame: a 320 x 256 map; the pane of 1280 x 1024 less
          // its status line gives a frame of 320 x 251.
          QCOMPARE(form->size(), QSize(320, 256));
          QCOMPARE(form->Shape->geometry(), QRect(0, 0, 320, 251));
          QWidget* frame = form->Shape;
          // Pressing before the mouse moved over the frame does not drag.
          QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(10, 10));
          QTest::mouseMove(frame, QPoint(10, 14));
          QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(10, 14));
          QCOMPARE(frame->pos(), QPoint(0, 0));
          // Now a drag down: the frame keeps one map row free at the bottom.
          QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(10, 10));
          QTest::mouseMove(frame, QPoint(10, 14));
          QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(10, 14));
          QCOMPARE(frame->pos(), QPoint(0, 4));
          QCOMPARE(m.CCD1->pos(), QPoint(0, -16));
          QTest::keyClick(dialog, Qt::Key_Escape);
        },
        [&] { Item(m, "Menu_Pos1")->trigger(); });
    QVERIFY(shown);
    QCOMPARE(Key(m, "CCD1", "PosY"), -16);
    QCOMPARE(Key(m, "CCD1", "PosX"), 0);
    QVERIFY(m.FSetModified);
  }
};

QTEST_MAIN(CameraCommandsTest)
#include "camera_commands_test.moc"
