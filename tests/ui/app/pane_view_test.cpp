// What the operator sees in the panes and what the set and the snapshot files
// hold: the camera's frame turned by the pane's orientation, the pane keys
// and menu items with the state and the set key each changes, snapshots of
// the shown picture, and a pane that goes on when the other camera is lost.

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "core/base/ini_file.h"
#include "core/camera/frame_transform.h"
#include "platform/camera/dev_enum.h"
#include "program_fixture.h"
#include "ui/app/pane_image.h"
#include "ui/app/status_bar.h"

using orvanto::TMemIniFile;
using orvanto::platform::CameraFrame;
using orvanto::test::Item;
using orvanto::test::ProgramFixture;
using orvanto::ui::TMainForm;

namespace {

// A camera frame as a pane shows it: its rows turned by the orientation code.
QImage TurnedFrame(const CameraFrame& frame, int code) {
  QImage image(frame.width, frame.height, QImage::Format_BGR888);
  for (int y = 0; y < frame.height; ++y)
    std::memcpy(image.scanLine(y), frame.bytes.data() + static_cast<size_t>(y) * frame.stride,
                static_cast<size_t>(frame.width) * 3);
  orvanto::camera::TransformFrame(image.bits(), image.width(), image.height(),
                                  static_cast<int>(image.bytesPerLine()), 24, code);
  return image;
}

bool TimersStopped(const TMainForm& m) { return !m.Timer1->isActive() && !m.Timer2->isActive(); }

QImage AsBgr(const QImage& image) { return image.convertToFormat(QImage::Format_BGR888); }

}  // namespace

class PaneViewTest : public QObject {
  Q_OBJECT

 private slots:
  void stepShowsTheNewestFrameTurnedByThePanesOrientation_data() {
    QTest::addColumn<int>("pane");
    QTest::addColumn<int>("code");
    QTest::newRow("pane 1 as it comes") << 1 << 0;
    QTest::newRow("pane 1 mirrored") << 1 << 1;
    QTest::newRow("pane 1 flipped") << 1 << 2;
    QTest::newRow("pane 1 mirrored and flipped") << 1 << 3;
    QTest::newRow("pane 2 mirrored") << 2 << 1;
    QTest::newRow("pane 2 flipped") << 2 << 2;
  }
  void stepShowsTheNewestFrameTurnedByThePanesOrientation() {
    QFETCH(int, pane);
    QFETCH(int, code);
    ProgramFixture f;
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(f.WaitForPicture(pane));
    const QByteArray digit = QByteArray::number(pane);
    if (code & orvanto::camera::kMirror) Item(m, "Menu_Mirror" + digit)->trigger();
    if (code & orvanto::camera::kFlip) Item(m, "Menu_Flip" + digit)->trigger();

    // Pane n shows camera n, which turns its frames as the pane shows them
    // once the pane has ticked.
    auto& grabber = m.Camera(m.CameraOfPane(orvanto::PaneNumber(pane))).SampleGrabber;
    QTRY_COMPARE(grabber.Turn(), code);
    QTest::keyClick(&m, Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(TimersStopped(m));
    // Once a frame the pane has not shown has come, read after the pane
    // asked for its turn (the one being read then may come as before), the
    // camera's stream is held, so that frame stays the newest.
    const std::uint64_t shown = grabber.FrameCount();
    QTRY_VERIFY(grabber.FrameCount() > shown + 1);
    QVERIFY(m.Camera(m.CameraOfPane(orvanto::PaneNumber(pane))).FilterGraph.Pause());
    CameraFrame newest;
    QVERIFY(grabber.GetBitmap(newest));
    const QImage expected = TurnedFrame(newest, code);
    if (code != 0) QVERIFY(expected != TurnedFrame(newest, 0));  // the scene shows the turn
    QVERIFY(m.PaneAt(orvanto::PaneNumber(pane)).CCD->picture() != expected);

    QTest::keyClick(&m, Qt::Key_T);
    QTRY_VERIFY(TimersStopped(m));
    const auto& view = m.PaneAt(orvanto::PaneNumber(pane));
    QCOMPARE(view.CCD->picture(), expected);
    // Shown as it arrived, turned by the capture thread: the pane's picture
    // is the grabber's frame itself.
    std::uint64_t none = 0;
    const std::shared_ptr<const CameraFrame> frame = grabber.ShareNewFrame(none);
    QVERIFY(frame != nullptr);
    QCOMPARE(frame->turn, code);
    QCOMPARE(view.FPaneBitmap.constBits(), frame->bytes.data());
    // The camera goes on while the pane stands still: the shown frame is
    // never overwritten by the frames that come after it.
    QVERIFY(m.Camera(m.CameraOfPane(orvanto::PaneNumber(pane))).FilterGraph.Play());
    const std::uint64_t held = grabber.FrameCount();
    QTRY_VERIFY(grabber.FrameCount() > held + 4);
    QCOMPARE(view.CCD->picture(), expected);
    QCOMPARE(view.FPaneBitmap, TurnedFrame(newest, code));
  }

  // A frame the camera turned for the pane's earlier orientation (the
  // orientation changed while the pane stood still) is turned the rest of
  // the way in the pane's copy.
  void aFrameTurnedForAnEarlierOrientationIsTurnedTheRestOfTheWay() {
    ProgramFixture f;
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(f.WaitForPicture(1));
    Item(m, "Menu_Mirror1")->trigger();
    auto& camera = m.Camera(m.CameraOfPane(orvanto::kUpperPane));
    QTRY_COMPARE(camera.SampleGrabber.Turn(), int{orvanto::camera::kMirror});
    QTest::keyClick(&m, Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(TimersStopped(m));
    Item(m, "Menu_Flip1")->trigger();
    const std::uint64_t before = camera.SampleGrabber.FrameCount();
    QTRY_VERIFY(camera.SampleGrabber.FrameCount() > before + 1);
    QVERIFY(camera.FilterGraph.Pause());
    std::uint64_t none = 0;
    const std::shared_ptr<const CameraFrame> frame = camera.SampleGrabber.ShareNewFrame(none);
    QVERIFY(frame != nullptr);
    QCOMPARE(frame->turn, int{orvanto::camera::kMirror});
    CameraFrame sent;
    QVERIFY(camera.SampleGrabber.GetBitmap(sent));

    QTest::keyClick(&m, Qt::Key_T);
    QTRY_VERIFY(TimersStopped(m));
    const auto& view = m.PaneAt(orvanto::kUpperPane);
    QCOMPARE(view.CCD->picture(),
             TurnedFrame(sent, orvanto::camera::kMirror | orvanto::camera::kFlip));
    QVERIFY(view.FPaneBitmap.constBits() != frame->bytes.data());
  }

  // Each command changes its own pane and one key of the set: read back by
  // section and key, and nothing else of the set changes.
  void commandsChangeTheirPaneAndTheirSetKey_data() {
    QTest::addColumn<QString>("command");  // a menu item, or keys after clicking `click`
    QTest::addColumn<int>("click");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("pane");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    struct Row {
      const char* command;
      int click;
      const char* state;
      int pane;
      int value;
      const char* section;
      const char* key;
      const char* text;
    } rows[] = {
        {"Menu_Mirror1", 0, "tag", 1, 1, "CCD1", "Mirror", "1"},
        {"Menu_Mirror2", 0, "tag", 2, 1, "CCD2", "Mirror", "1"},
        {"Menu_Flip1", 0, "tag", 1, 2, "CCD1", "Flip", "1"},
        {"Menu_Flip2", 0, "tag", 2, 2, "CCD2", "Flip", "1"},
        {"Menu_Stretch1", 0, "stretch", 1, 1, "CCD1", "Stretch", "1"},
        {"Menu_Stretch2", 0, "stretch", 2, 1, "CCD2", "Stretch", "1"},
        {"Alt+M", 1, "tag", 1, 1, "CCD1", "Mirror", "1"},
        {"Alt+M", 2, "tag", 2, 1, "CCD2", "Mirror", "1"},
        {"Alt+F", 1, "tag", 1, 2, "CCD1", "Flip", "1"},
        {"Alt+F", 2, "tag", 2, 2, "CCD2", "Flip", "1"},
        {"Alt+S", 1, "stretch", 1, 1, "CCD1", "Stretch", "1"},
        {"Alt+S", 2, "stretch", 2, 1, "CCD2", "Stretch", "1"},
        {"Menu_Single2", 0, "single", 0, 1, "Set", "SinglePanel", "1"},
        {"Alt+E", 0, "single", 0, 1, "Set", "SinglePanel", "1"},
        {"Menu_Switch1", 0, "switch", 0, 2, "Set", "ShowCameraNum", "2"},
        {"S", 0, "switch", 0, 2, "Set", "ShowCameraNum", "2"},
    };
    for (const Row& r : rows)
      QTest::newRow(r.click != 0
                        ? qPrintable(QStringLiteral("%1 on pane %2").arg(r.command).arg(r.click))
                        : r.command)
          << QString::fromLatin1(r.command) << r.click << QString::fromLatin1(r.state) << r.pane
          << r.value << QString::fromLatin1(r.section) << QString::fromLatin1(r.key)
          << QString::fromLatin1(r.text);
  }
  void commandsChangeTheirPaneAndTheirSetKey() {
    QFETCH(QString, command);
    QFETCH(int, click);
    QFETCH(QString, state);
    QFETCH(int, pane);
    QFETCH(int, value);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, text);
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    const std::string before = m.FSetIni.GetText();
    QVERIFY(!m.FSetModified);

    if (click != 0) QTest::mouseClick(m.PaneAt(orvanto::PaneNumber(click)).CCD, Qt::LeftButton);
    if (command.startsWith(QStringLiteral("Menu_"))) {
      Item(m, command.toLatin1().constData())->trigger();
    } else {
      const QKeyCombination keys = QKeySequence(command)[0];
      QTest::keyClick(&m, keys.key(), keys.keyboardModifiers());
    }

    const int other = pane == 1 ? 2 : 1;
    if (state == QStringLiteral("tag")) {
      QCOMPARE(m.PaneAt(orvanto::PaneNumber(pane)).CCD->tag(), value);
      QCOMPARE(m.PaneAt(orvanto::PaneNumber(other)).CCD->tag(), 0);
    } else if (state == QStringLiteral("stretch")) {
      QCOMPARE(m.PaneAt(orvanto::PaneNumber(pane)).CCD->stretch(), value != 0);
      QCOMPARE(m.PaneAt(orvanto::PaneNumber(other)).CCD->stretch(), false);
    } else if (state == QStringLiteral("single")) {
      QCOMPARE(m.FSinglePanel, value != 0);
    } else {
      QCOMPARE(m.FShowCameraNum, value);
    }
    QVERIFY(m.FSetModified);
    const std::string s = section.toStdString(), k = key.toStdString();
    QCOMPARE(m.FSetIni.ReadString(s, k, "absent"), text.toStdString());
    TMemIniFile expected;
    expected.SetText(before);
    expected.WriteString(s, k, text.toStdString());
    QCOMPARE(m.FSetIni.GetText(), expected.GetText());
  }

  // Snapshots hold the picture as shown (here a mirrored one), pixel for pixel.
  void snapshotsHoldTheShownPicture() {
    ProgramFixture f;
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(f.WaitForPicture(1));
    QVERIFY(f.WaitForPicture(2));
    Item(m, "Menu_Mirror1")->trigger();
    QTest::keyClick(&m, Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(TimersStopped(m));

    QTest::keyClick(&m, Qt::Key_Space);
    const QDir desktop(f.desktopDir());
    const QStringList files = desktop.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    for (int pane : {1, 2}) {
      const QString& file = files[pane - 1];
      QVERIFY(file.startsWith(QStringLiteral("Cam%1 (").arg(pane)));
      const QImage saved(desktop.filePath(file));
      QCOMPARE(AsBgr(saved), AsBgr(m.PaneAt(orvanto::PaneNumber(pane)).CCD->picture()));
    }

    const QString target = desktop.filePath(QStringLiteral("pane1"));
    QVERIFY(ProgramFixture::HandleModal(
        QStringLiteral("QFileDialog"),
        [&](QWidget* dialog) {
          auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          QVERIFY(name != nullptr);
          name->setText(target);
          QTest::keyClick(name, Qt::Key_Return);
        },
        [&] { QTest::keyClick(&m, Qt::Key_1, Qt::ControlModifier); }));
    QCOMPARE(AsBgr(QImage(target + QStringLiteral(".bmp"))), AsBgr(m.CCD1->picture()));
  }

  // A lost camera keeps its pane's last picture; the other camera's frames
  // keep coming and its pane keeps showing new ones.
  void lostCameraLeavesTheOtherOneRunning() {
    struct Replug {
      ~Replug() { orvanto::platform::SetVirtualCameraPlugged("virtual:1", true); }
    } replug;
    ProgramFixture f;
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QVERIFY(f.WaitForPicture(1));
    QVERIFY(f.WaitForPicture(2));
    orvanto::platform::SetVirtualCameraPlugged("virtual:1", false);
    QTRY_VERIFY(m.PaneAt(orvanto::kLowerPane).status.Error->text() ==
                QStringLiteral("Camera lost"));
    const QImage last2 = m.CCD2->picture().copy();
    const QImage shown1 = m.CCD1->picture().copy();
    const std::uint64_t frames1 = m.Camera(orvanto::kCamera1).SampleGrabber.FrameCount();
    const std::uint64_t frames2 = m.Camera(orvanto::kCamera2).SampleGrabber.FrameCount();

    QTRY_VERIFY(m.Camera(orvanto::kCamera1).SampleGrabber.FrameCount() > frames1 + 1);
    QTRY_VERIFY(m.CCD1->picture() != shown1);
    QCOMPARE(m.Camera(orvanto::kCamera2).SampleGrabber.FrameCount(), frames2);
    QCOMPARE(m.CCD2->picture(), last2);
  }
};

QTEST_MAIN(PaneViewTest)
#include "pane_view_test.moc"
