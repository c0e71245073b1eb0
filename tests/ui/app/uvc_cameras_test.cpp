// The program on simulated UVC cameras: udev, libv4l2 and the program's own
// V4L2 code run as with real cameras (libfake_uvc.so is preloaded).

#include <linux/videodev2.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "platform/camera/fake_uvc/fake_uvc_control.h"
#include "program_fixture.h"
#include "ui/app/pane_image.h"
#include "ui/app/pane_view.h"
#include "ui/app/status_bar.h"

using orvanto::test::FakeUvc;
using orvanto::test::ProgramFixture;
using orvanto::ui::TMainForm;

namespace {

// Reads a V4L2 control's current value from fake camera node `node`, using the key "ctrl:"
// followed by the control id in decimal.
long Control(int node, std::uint32_t id) {
  return FakeUvc::Get(node, "ctrl:" + std::to_string(id));
}

// Camera 1 of the high-definition kind, camera 2 a standard one.
const char* const kTwoCameras =
    "camera node=0 vendor=0e96 product=a001 port=1-1 name=HD_Camera formats=hd\n"
    "camera node=1 vendor=eb1a product=2761 port=1-2 name=Standard_Camera formats=std\n";

}  // namespace

// Each test configures the fake cameras before building its ProgramFixture, so the program finds
// exactly those devices when it starts.
class UvcCamerasTest : public QObject {
  Q_OBJECT

 private slots:
  // The whole run fails at once if the fake library is not loaded, because no test could mean
  // anything without it.
  void initTestCase() { QVERIFY2(FakeUvc::Loaded(), "runs with libfake_uvc.so preloaded"); }
  // The configuration is reset after every test, so one test's cameras never carry over into the
  // next.
  void cleanup() { FakeUvc::Configure(""); }

  void bothCamerasShowTheirPictures() {
    QVERIFY(FakeUvc::Configure(kTwoCameras));
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(f.WaitForPicture(1));
    QVERIFY(f.WaitForPicture(2));
    // The stored kind follows the camera: 1 for the 0e96 camera on node 0 and 0 for the eb1a
    // camera on node 1.
    QCOMPARE(m.FSetIni.ReadString("CCD1", "Load_HD_Property", ""), std::string("1"));
    QCOMPARE(m.FSetIni.ReadString("CCD2", "Load_HD_Property", ""), std::string("0"));
    // The stored size reaches the camera of the high-definition kind only.
    QTRY_COMPARE(m.CCD1->picture().size(), QSize(1280, 1024));
    QCOMPARE(m.CCD2->picture().size(), QSize(640, 480));
    QCOMPARE(m.PaneAt(orvanto::kUpperPane).status.Error->text(),
             QStringLiteral("Ccd1 initial succeed"));
    QCOMPARE(m.PaneAt(orvanto::kLowerPane).status.Error->text(),
             QStringLiteral("Ccd1&2 initial succeed"));
    QVERIFY(f.messages.isEmpty());
  }

  void highDefinitionSizeRunsAtThirtyFramesASecondAsMjpg() {
    QVERIFY(FakeUvc::Configure(kTwoCameras));
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QCOMPARE(FakeUvc::Get(0, "fourcc"), static_cast<long>(V4L2_PIX_FMT_MJPEG));
    QCOMPARE(FakeUvc::Get(0, "width"), 1280L);
    // 333333 in 100 ns units is 33.3 ms, one thirtieth of a second. Timer1's 33 ms is that figure
    // cut to whole milliseconds.
    QCOMPARE(FakeUvc::Get(0, "interval"), 333333L);
    // Rate holds the interval in use, and the pane's timer follows it.
    QCOMPARE(m.FSetIni.ReadInteger("CCD1", "Rate", 0), 333333);
    QCOMPARE(m.Timer1->interval(), 33);
    QTRY_COMPARE(m.CCD1->picture().size(), QSize(1280, 1024));

    // The operator's choice on the format page is what the camera gets.
    const bool shown = ProgramFixture::HandleModal(
        QStringLiteral("CaptureFormatPage"),
        [](QWidget* page) {
          // The format is picked by its visible text and the size by the QSize stored as item
          // data, just as the operator's choice would set them.
          auto* formats = page->findChild<QComboBox*>(QStringLiteral("PixelFormat"));
          formats->setCurrentIndex(formats->findText(QStringLiteral("MJPG - Motion-JPEG")));
          auto* sizes = page->findChild<QComboBox*>(QStringLiteral("FrameSize"));
          sizes->setCurrentIndex(sizes->findData(QSize(640, 480)));
          page->findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
        },
        [&] { orvanto::test::Item(m, "Menu_Pin1")->trigger(); });
    QVERIFY(shown);
    QCOMPARE(FakeUvc::Get(0, "fourcc"), static_cast<long>(V4L2_PIX_FMT_MJPEG));
    // The format stays MJPEG while the width drops to the chosen 640, and the set records the same
    // width.
    QCOMPARE(FakeUvc::Get(0, "width"), 640L);
    QCOMPARE(m.FSetIni.ReadInteger("CCD1", "Width", 0), 640);
    QTRY_COMPARE(m.CCD1->picture().size(), QSize(640, 480));
  }

  // The camera of vendor 046d on node 0 is passed over. Camera 1 is bound to the 0e96 camera on
  // node 1, and camera 2 stays unbound.
  void refusedCameraIsNotTouched() {
    // A camera of another vendor listed first, holding a format of its own.
    QVERIFY(FakeUvc::Configure(
        "camera node=0 vendor=046d product=0825 formats=hd current=MJPG:800x600@15\n"
        "camera node=1 vendor=0e96 product=a001 formats=hd\n"));
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    QVERIFY(f.main().IsCameraBound(orvanto::kCamera1));
    QVERIFY(!f.main().IsCameraBound(orvanto::kCamera2));
    // A "changes" count of 0 means no setting at all was written to the camera that was passed
    // over. The accepted camera's positive count shows that settings did go to it.
    QCOMPARE(FakeUvc::Get(0, "changes"), 0L);
    QVERIFY(FakeUvc::Get(1, "changes") > 0);
  }

  void cameraThatCannotBeUsedIsNamedWithItsReason_data() {
    QTest::addColumn<QByteArray>("camera");
    QTest::addColumn<QString>("reason");
    // Each row's bytes are added to the end of the camera line, to give the device one failure
    // mode.
    QTest::newRow("busy in another program")
        << QByteArray("busy=1") << QStringLiteral("is in use by another program.");
    QTest::newRow("not in the group video")
        << QByteArray("denied=1")
        << QStringLiteral("may not be opened: add the user to the group \"video\"");
  }
  void cameraThatCannotBeUsedIsNamedWithItsReason() {
    QFETCH(QByteArray, camera);
    QFETCH(QString, reason);
    QVERIFY(FakeUvc::Configure("camera node=0 vendor=0e96 name=HD_Camera formats=hd " +
                               camera.toStdString() + "\n"));
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    // With no usable camera, Start returns false after showing the two messages.
    QVERIFY(!f.Start());
    QCOMPARE(f.messages.size(), 2);
    // The configured name HD_Camera appears as "HD Camera", followed by its device path and then
    // the row's reason.
    QVERIFY2(f.messages[0].startsWith(QStringLiteral("No camera device detected !\n\n"
                                                     "The camera HD Camera (/dev/video0) ")),
             qPrintable(f.messages[0]));
    QVERIFY2(f.messages[0].contains(reason), qPrintable(f.messages[0]));
    QVERIFY(f.messages[1].startsWith(QStringLiteral("No camera device detected , please")));
    // Nothing was pushed into a camera that could not be used.
    QCOMPARE(FakeUvc::Get(0, "changes"), 0L);
  }

  // Both cameras share one bus budget and differ only in their port. Both must be bound at 1280 x
  // 1024, with both nodes in MJPEG.
  void twoHighDefinitionCamerasShareOneUsbBus() {
    // One USB 2.0 controller: 1280 x 1024 in YUYV would fill it with one camera.
    QVERIFY(
        FakeUvc::Configure("bus budget=24000000\n"
                           "camera node=0 vendor=0e96 product=a001 port=1-1 formats=hd\n"
                           "camera node=1 vendor=0e96 product=a001 port=1-2 formats=hd\n"));
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(m.IsCameraBound(orvanto::kCamera2));
    QTRY_COMPARE(m.CCD1->picture().size(), QSize(1280, 1024));
    QTRY_COMPARE(m.CCD2->picture().size(), QSize(1280, 1024));
    for (int node : {0, 1})
      QCOMPARE(FakeUvc::Get(node, "fourcc"), static_cast<long>(V4L2_PIX_FMT_MJPEG));
  }

  // With this smaller budget, camera 1 is bound and camera 2 is never started. Its node reports
  // streaming 0.
  void secondCameraWithoutBandwidthSaysSoInItsPane() {
    // Room for one 1280 x 1024 MJPG stream only.
    QVERIFY(FakeUvc::Configure(
        "bus budget=15000000\n"
        "camera node=0 vendor=0e96 product=a001 port=1-1 formats=hd\n"
        "camera node=1 vendor=0e96 product=a001 port=1-2 name=Second formats=hd\n"));
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(m.IsCameraBound(orvanto::kCamera1));
    QVERIFY(!m.IsCameraBound(orvanto::kCamera2));
    QCOMPARE(FakeUvc::Get(1, "streaming"), 0L);
    const auto* error = m.PaneAt(orvanto::kLowerPane).status.Error;
    // The pane shows a short text, and its tooltip carries the full reason with the camera's name
    // and path.
    QCOMPARE(error->text(), QStringLiteral("USB bandwidth low"));
    QVERIFY2(error->toolTip().startsWith(
                 QStringLiteral("Not enough USB bandwidth for the camera Second (/dev/video1)")),
             qPrintable(error->toolTip()));
    // The shortage is reported in the pane only, not through a message box.
    QVERIFY(f.messages.isEmpty());
  }

  void firstStartKeepsAutomaticModesAndAManualExposureSurvivesARestart() {
    QVERIFY(FakeUvc::Configure(kTwoCameras));
    QByteArray saved;
    {
      ProgramFixture f;
      f.writeSet("[Set]\r\nLanguage=3\r\n");
      QVERIFY(f.Start());
      TMainForm& m = f.main();
      // Nothing stored yet: the camera keeps running its automatic modes,
      // and no exposure of 128 (12.8 ms) was forced on it.
      QCOMPARE(Control(0, V4L2_CID_EXPOSURE_AUTO), long{V4L2_EXPOSURE_APERTURE_PRIORITY});
      QCOMPARE(Control(0, V4L2_CID_AUTO_WHITE_BALANCE), 1L);
      QCOMPARE(Control(0, V4L2_CID_AUTOGAIN), 1L);
      QCOMPARE(Control(0, V4L2_CID_FOCUS_AUTO), 1L);
      QCOMPARE(Control(0, V4L2_CID_EXPOSURE_ABSOLUTE), 156L);
      // Neither exposure key is written on a first start, which leaves the camera's automatic mode
      // untouched.
      QVERIFY(!m.FSetIni.ValueExists("CCD1", "Exposure Auto"));
      QVERIFY(!m.FSetIni.ValueExists("CCD1", "Exposure Bool"));

      // The operator sets a manual exposure on the filter page.
      const bool shown = ProgramFixture::HandleModal(
          QStringLiteral("CameraControlsPage"),
          [](QWidget* page) {
            auto* mode = page->findChild<QComboBox*>(
                QStringLiteral("Control%1").arg(V4L2_CID_EXPOSURE_AUTO));
            QVERIFY(mode != nullptr);
            const int manual = mode->findData(V4L2_EXPOSURE_MANUAL);
            mode->setCurrentIndex(manual);
            // setCurrentIndex does not emit activated, because Qt emits that signal only for user
            // interaction. It is emitted here by hand so the page reacts as it would to the
            // operator's choice.
            emit mode->activated(manual);
            auto* exposure = page->findChild<QWidget*>(
                QStringLiteral("Control%1").arg(V4L2_CID_EXPOSURE_ABSOLUTE));
            // The absolute exposure control must be enabled once manual mode has been chosen.
            QVERIFY(exposure != nullptr && exposure->isEnabled());
            exposure->findChild<QSpinBox*>()->setValue(300);
            page->findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
          },
          [&] { orvanto::test::Item(m, "Menu_Filter1")->trigger(); });
      QVERIFY(shown);
      QCOMPARE(Control(0, V4L2_CID_EXPOSURE_ABSOLUTE), 300L);
      // After Ok, the set holds the exposure value and an Auto key for each property that has an
      // automatic mode. Exposure is stored as manual (0), while white balance and gain stay
      // automatic (1).
      QCOMPARE(m.FSetIni.ReadString("CCD1", "Exposure", ""), std::string("300"));
      QCOMPARE(m.FSetIni.ReadString("CCD1", "Exposure Auto", ""), std::string("0"));
      QCOMPARE(m.FSetIni.ReadString("CCD1", "WhiteBalance Auto", ""), std::string("1"));
      QCOMPARE(m.FSetIni.ReadString("CCD1", "Gain Auto", ""), std::string("1"));
      // Only properties with an automatic mode get the key.
      QVERIFY(!m.FSetIni.ValueExists("CCD1", "Brightness Auto"));
      // This saves the set to disk, so the raw file read next contains the new keys.
      m.Menu_SaveSetClick();
      saved = f.read("Set/_default_.ini");
    }
    // The camera is plugged into another computer: its own defaults again.
    QVERIFY(FakeUvc::Configure(kTwoCameras));
    ProgramFixture again;
    // The saved set is written into the new fixture's fresh folder before the second start.
    again.writeSet(saved);
    QVERIFY(again.Start());
    // On the second start the stored manual mode and the value 300 are applied again, while white
    // balance and gain stay automatic.
    QCOMPARE(Control(0, V4L2_CID_EXPOSURE_AUTO), long{V4L2_EXPOSURE_MANUAL});
    QCOMPARE(Control(0, V4L2_CID_EXPOSURE_ABSOLUTE), 300L);
    QCOMPARE(Control(0, V4L2_CID_AUTO_WHITE_BALANCE), 1L);
    QCOMPARE(Control(0, V4L2_CID_AUTOGAIN), 1L);
    QVERIFY(again.messages.isEmpty());
  }

  void cancelledSizeQuestionLaysThePaneOutForTheDeliveredSize() {
    QVERIFY(FakeUvc::Configure(kTwoCameras));
    ProgramFixture f;
    // 1000 x 700 is a size the camera does not offer, and answerOk set to false declines the
    // question to load the default.
    f.writeSet("[Set]\r\nLanguage=3\r\n[CCD1]\r\nWidth=1000\r\nHeight=700\r\n");
    f.answerOk = false;
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    // The size question must be the only message shown.
    QCOMPARE(f.messages, QStringList{QStringLiteral("None support resolution! Load default?")});
    // The camera keeps the format its driver had; the set keeps the size
    // the operator stored, so that the question comes again next time.
    QCOMPARE(FakeUvc::Get(0, "width"), 640L);
    QCOMPARE(m.FSetIni.ReadInteger("CCD1", "Width", 0), 1000);
    // The pane widget takes the size actually delivered, 640 x 480, not the 1000 x 700 stored in
    // the set.
    QCOMPARE(m.CCD1->size(), QSize(640, 480));
    QTRY_COMPARE(m.CCD1->picture().size(), QSize(640, 480));
  }

  void cameraPulledOutAndPluggedInAgainComesBackInItsPane() {
    QVERIFY(FakeUvc::Configure(kTwoCameras));
    ProgramFixture f;
    // The stored brightness of 20 is checked again after the camera is plugged back in, to show
    // the settings are pushed into it again.
    f.writeSet("[Set]\r\nLanguage=3\r\n[CCD1]\r\nBrightness=20\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    orvanto::ui::PaneView& upper = m.PaneAt(orvanto::kUpperPane);
    QCOMPARE(Control(0, V4L2_CID_BRIGHTNESS), 20L);
    QVERIFY(f.WaitForPicture(1));

    // Setting "plugged" to 0 simulates pulling the camera out.
    QVERIFY(FakeUvc::Set(0, "plugged", 0));
    QTRY_COMPARE(upper.status.Error->text(), QStringLiteral("Camera lost"));
    // The other camera goes on: new frames keep arriving.
    const auto& other = m.Camera(orvanto::kCamera2).SampleGrabber;
    // Camera 2's frame count must grow by more than two while camera 1 is missing.
    const std::uint64_t before = other.FrameCount();
    QTRY_VERIFY(other.FrameCount() > before + 2);

    // Back in, with its power-up defaults: the slot takes it again and the
    // set's settings go back into it.
    QVERIFY(FakeUvc::Set(0, "plugged", 1));
    QTRY_COMPARE(upper.status.Error->text(), QStringLiteral("Ccd1 initial succeed"));
    QCOMPARE(Control(0, V4L2_CID_BRIGHTNESS), 20L);
    QCOMPARE(FakeUvc::Get(0, "fourcc"), static_cast<long>(V4L2_PIX_FMT_MJPEG));
    QCOMPARE(FakeUvc::Get(0, "width"), 1280L);
    const long frames = FakeUvc::Get(0, "frames");
    QTRY_VERIFY(FakeUvc::Get(0, "frames") > frames + 2);
    QTRY_VERIFY(m.Camera(orvanto::kCamera1).SampleGrabber.FrameCount() > 2);
    QVERIFY(f.messages.isEmpty());
  }

  void streamThatDeliversNothingIsReportedUntilItDeliversAgain() {
    QVERIFY(FakeUvc::Configure(kTwoCameras));
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    orvanto::ui::PaneView& lower = f.main().PaneAt(orvanto::kLowerPane);
    QVERIFY(f.WaitForPicture(2));
    // Setting "stall" to 1 stops node 1 from delivering frames while it stays plugged in. Both
    // waits allow up to 15 s.
    QVERIFY(FakeUvc::Set(1, "stall", 1));
    QTRY_COMPARE_WITH_TIMEOUT(lower.status.Error->text(), QStringLiteral("No picture for 2 s"),
                              15000);
    QVERIFY(FakeUvc::Set(1, "stall", 0));
    // Once frames flow again, the pane goes back to its normal text.
    QTRY_COMPARE_WITH_TIMEOUT(lower.status.Error->text(), QStringLiteral("Ccd1&2 initial succeed"),
                              15000);
  }

  void controlsPageWritesWhenTheOperatorIsDoneAndReadsBackOnlyWhatChanged() {
    QVERIFY(FakeUvc::Configure(kTwoCameras));
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    long changes = 0;
    long reads = 0;
    const bool shown = ProgramFixture::HandleModal(
        QStringLiteral("CameraControlsPage"),
        [&](QWidget* page) {
          auto* contrast =
              page->findChild<QWidget*>(QStringLiteral("Control%1").arg(V4L2_CID_CONTRAST));
          QVERIFY(contrast != nullptr);
          auto* spin = contrast->findChild<QSpinBox*>();
          // The counters are read inside the page just before typing, so only writes and reads
          // caused by the typed value are counted.
          changes = FakeUvc::Get(0, "changes");
          reads = FakeUvc::Get(0, "controlreads");
          // Selecting all and then typing replaces the value the way the operator would, and the
          // write happens without any explicit confirmation.
          spin->selectAll();
          QTest::keyClicks(spin, QStringLiteral("150"));
          QTRY_COMPARE(Control(0, V4L2_CID_CONTRAST), 150L);
          // One write for the typed number, and only that control read back.
          QCOMPARE(FakeUvc::Get(0, "changes"), changes + 1);
          // At most two control reads are allowed after the write.
          QVERIFY2(FakeUvc::Get(0, "controlreads") - reads <= 2,
                   qPrintable(QString::number(FakeUvc::Get(0, "controlreads") - reads)));

          // Dragging the slider: one write when it is let go.
          auto* slider = contrast->findChild<QSlider*>();
          changes = FakeUvc::Get(0, "changes");
          // While the slider is held down, value changes write nothing, so the control stays at
          // 150. Letting go writes the last value, 100, once.
          slider->setSliderDown(true);
          for (int v : {140, 120, 100}) slider->setValue(v);
          QCOMPARE(Control(0, V4L2_CID_CONTRAST), 150L);
          slider->setSliderDown(false);
          QCOMPARE(Control(0, V4L2_CID_CONTRAST), 100L);
          QCOMPARE(FakeUvc::Get(0, "changes"), changes + 1);
          page->findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
        },
        [&] { orvanto::test::Item(f.main(), "Menu_Filter1")->trigger(); });
    QVERIFY(shown);
    // After Ok, the set holds the final slider value.
    QCOMPARE(f.main().FSetIni.ReadInteger("CCD1", "Contrast", 0), 100);
  }

  void stuckCameraCannotFreezeTheWindow() {
    QVERIFY(FakeUvc::Configure(kTwoCameras));
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n[CCD1]\r\nBrightness=12\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    // Setting "stuck" to 1 makes camera 1 stop answering before the controls page opens. The page
    // must still open, showing a message and disabled controls.
    QVERIFY(FakeUvc::Set(0, "stuck", 1));
    QString message;
    const bool shown = ProgramFixture::HandleModal(
        QStringLiteral("CameraControlsPage"),
        [&](QWidget* page) {
          message = page->findChild<QLabel*>(QStringLiteral("Message"))->text();
          QVERIFY(!page->findChild<QWidget*>(QStringLiteral("Control%1").arg(V4L2_CID_CONTRAST))
                       ->isEnabled());
          page->findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
        },
        [&] { orvanto::test::Item(m, "Menu_Filter1")->trigger(); });
    QVERIFY(shown);
    QCOMPARE(message, QStringLiteral("The camera HD Camera (/dev/video0) does not answer."));
    // What the camera could not tell is not recorded as 0.
    QCOMPARE(m.FSetIni.ReadInteger("CCD1", "Brightness", 0), 12);
    // The other camera's pane goes on meanwhile.
    const auto& other = m.Camera(orvanto::kCamera2).SampleGrabber;
    const std::uint64_t before = other.FrameCount();
    QTRY_VERIFY(other.FrameCount() > before + 2);
    // The fake camera is released while the fixture still exists, before the fixture's destructor
    // stops the program.
    QVERIFY(FakeUvc::Set(0, "stuck", 0));
  }
};

QTEST_MAIN(UvcCamerasTest)
#include "uvc_cameras_test.moc"
