// The camera's property pages on a virtual camera, offscreen.

#include "ui/camera/property_pages.h"

#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/camera/camera_ids.h"
#include "platform/camera/dev_enum.h"
#include "ui/camera/controls_page.h"
#include "ui/camera/format_page.h"

namespace orvanto::ui {
namespace {

using platform::TFilter;

// Runs the camera's filter and resolution property pages against a virtual high-definition camera,
// with Qt drawing offscreen. One QApplication serves the whole suite. Before each test the fixture
// binds the filter to the first enumerated device, activates its graph and loads built-in language
// table 3 so that captions resolve. Value reads a control back from the filter, so the checks see
// what the device holds, not what the widgets show. OpensAWindow tells whether a call opened a
// modal window by queueing a check that runs inside that window's event loop.
class PropertyPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The platform must be chosen before QApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_camera_tests";
    static char* argv[] = {name, nullptr};
    // Only one QApplication may exist per process, so it is built once and kept. argc and argv are
    // static because QApplication keeps referring to them for its whole life.
    if (!QApplication::instance()) app_ = new QApplication(argc, argv);
  }
  void SetUp() override {
    platform::TSysDevEnum devEnum(platform::CameraBackend{true, {camera::kVirtualHdVendor}});
    filter_.SetBaseFilter(devEnum.GetMoniker(0));
    // The pages read the device only while the graph is active; PagesOfAClosedDeviceDoNothing
    // switches it off to get empty pages.
    ASSERT_TRUE(graph_.SetActive(true));
    texts_.lines().assign(lang::BuiltinTable(3).begin(), lang::BuiltinTable(3).end());
    texts_.set_language(3);
  }
  std::int32_t Value(std::uint32_t id) {
    // A failed read gives -1, and the EXPECT marks the test failed.
    std::int32_t v = -1;
    EXPECT_TRUE(filter_.GetControl(id, v));
    return v;
  }

  static inline QApplication* app_ = nullptr;
  platform::TFilterGraph graph_;
  TFilter filter_{graph_};
  lang::TextTable texts_;
};

TEST_F(PropertyPages, CaptionsComeFromTheLanguageTable) {
  EXPECT_EQ(CaptionWithoutAccelerator("CCD Filter (&F)"), "CCD Filter");
  EXPECT_EQ(CaptionWithoutAccelerator("&Save"), "Save");
  EXPECT_EQ(CaptionWithoutAccelerator("Setup Mode && Direction"), "Setup Mode & Direction");
  CameraControlsPage controls(nullptr, filter_, texts_);
  EXPECT_EQ(controls.windowTitle(), "CCD Filter");
  CaptureFormatPage format(nullptr, filter_, texts_);
  EXPECT_EQ(format.windowTitle(), "CCD Resolution");
  EXPECT_EQ(format.findChild<QPushButton*>("Btn_Ok")->text(), "OK");
}

TEST_F(PropertyPages, ControlsApplyWhenTheOperatorIsDoneAndFollowAutomaticModes) {
  CameraControlsPage page(nullptr, filter_, texts_);
  auto* brightness = page.Editor(V4L2_CID_BRIGHTNESS);
  ASSERT_NE(brightness, nullptr);
  auto* spin = brightness->findChild<QSpinBox*>();
  auto* slider = brightness->findChild<QSlider*>();
  ASSERT_TRUE(spin && slider);
  EXPECT_EQ(spin->minimum(), -128);
  EXPECT_EQ(spin->value(), 0);
  // Dragging: the device gets the value when the slider is let go.
  slider->setSliderDown(true);
  slider->setValue(20);
  slider->setValue(40);
  EXPECT_EQ(spin->value(), 40);
  EXPECT_EQ(Value(V4L2_CID_BRIGHTNESS), 0);
  slider->setSliderDown(false);
  EXPECT_EQ(Value(V4L2_CID_BRIGHTNESS), 40);
  // Typing: nothing goes out until the typing pauses (or the box is left).
  spin->setValue(1);
  spin->setValue(15);
  EXPECT_EQ(Value(V4L2_CID_BRIGHTNESS), 40);
  EXPECT_EQ(slider->value(), 15);
  // editingFinished sends the value at once, without waiting for the pause.
  emit spin->editingFinished();
  EXPECT_EQ(Value(V4L2_CID_BRIGHTNESS), 15);
  spin->setValue(30);
  // The pause is timed, so the test waits up to five seconds for 30 to arrive.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Value(V4L2_CID_BRIGHTNESS) == 30; }, 5000));

  // The exposure time is held by the automatic mode until the menu says manual.
  auto* exposure = page.Editor(V4L2_CID_EXPOSURE_ABSOLUTE);
  auto* mode = qobject_cast<QComboBox*>(page.Editor(V4L2_CID_EXPOSURE_AUTO));
  ASSERT_TRUE(exposure && mode);
  EXPECT_FALSE(exposure->isEnabled());
  EXPECT_EQ(mode->currentData().toInt(), V4L2_EXPOSURE_APERTURE_PRIORITY);
  int manual = mode->findData(V4L2_EXPOSURE_MANUAL);
  mode->setCurrentIndex(manual);
  // setCurrentIndex alone does not emit activated, so the test emits it to make the page treat the
  // change as the operator's choice.
  emit mode->activated(manual);
  EXPECT_EQ(Value(V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_MANUAL);
  EXPECT_TRUE(exposure->isEnabled());

  auto* awb = qobject_cast<QCheckBox*>(page.Editor(V4L2_CID_AUTO_WHITE_BALANCE));
  ASSERT_NE(awb, nullptr);
  EXPECT_TRUE(awb->isChecked());
  awb->click();
  EXPECT_EQ(Value(V4L2_CID_AUTO_WHITE_BALANCE), 0);
  EXPECT_TRUE(page.Editor(V4L2_CID_WHITE_BALANCE_TEMPERATURE)->isEnabled());

  // A value the device rounds shows as the device holds it.
  auto* wbSpin = page.Editor(V4L2_CID_WHITE_BALANCE_TEMPERATURE)->findChild<QSpinBox*>();
  wbSpin->setValue(5005);
  // SendPending sends the waiting 5005 at once; the device stores 5000, and the page shows that
  // value.
  page.SendPending();
  EXPECT_EQ(Value(V4L2_CID_WHITE_BALANCE_TEMPERATURE), 5000);
  EXPECT_EQ(wbSpin->value(), 5000);

  // A value still waiting for the pause goes out when the page closes.
  spin->setValue(-7);
  // Closing the page flushes the value that is still waiting, so -7 reaches the device.
  page.done(QDialog::Accepted);
  EXPECT_EQ(Value(V4L2_CID_BRIGHTNESS), -7);

  // Default puts every control back: brightness 0, white balance 4600 with automatic on, exposure
  // in aperture priority.
  page.findChild<QPushButton*>("Btn_Default")->click();
  EXPECT_EQ(Value(V4L2_CID_BRIGHTNESS), 0);
  EXPECT_EQ(Value(V4L2_CID_WHITE_BALANCE_TEMPERATURE), 4600);
  EXPECT_EQ(Value(V4L2_CID_AUTO_WHITE_BALANCE), 1);
  EXPECT_EQ(Value(V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_APERTURE_PRIORITY);
  EXPECT_EQ(spin->value(), 0);
}

TEST_F(PropertyPages, FormatPageListsWhatTheDeviceOffersAndSetsTheChoice) {
  CaptureFormatPage page(nullptr, filter_, texts_);
  ASSERT_EQ(page.PixelFormats()->count(), 2);
  EXPECT_EQ(page.PixelFormats()->currentText(), "MJPG - Motion-JPEG");
  EXPECT_EQ(page.Sizes()->currentText(), "1280 x 1024");
  EXPECT_EQ(page.Sizes()->count(), 6);
  EXPECT_EQ(page.Intervals()->currentText(), "333333 (30.00 fps)");

  // YUYV offers two sizes; its large one only at 15 and 10 frames a second.
  page.PixelFormats()->setCurrentIndex(1);
  ASSERT_EQ(page.Sizes()->count(), 2);
  page.Sizes()->setCurrentIndex(1);
  EXPECT_EQ(page.Intervals()->count(), 2);
  EXPECT_EQ(page.Intervals()->itemText(0), "666666 (15.00 fps)");

  page.findChild<QPushButton*>("Btn_Apply")->click();
  EXPECT_TRUE(page.Applied());
  camera::CaptureFormat now;
  ASSERT_TRUE(filter_.ReadCaptureFormat(now));
  EXPECT_EQ(
      now, (camera::CaptureFormat{1280, 1024, 24, 666666, camera::MakeFourcc('Y', 'U', 'Y', 'V')}));
  EXPECT_TRUE(page.findChild<QLabel*>("Message")->text().startsWith("1280 x 1024, 666666"));
}

// Whether `show` opened a modal window (which is then closed at once).
bool OpensAWindow(const std::function<void()>& show) {
  bool opened = false;
  // A zero-delay timer runs in the next event loop. If show opened a modal window, that is the
  // window's own loop and the timer closes it; if not, processEvents below runs the timer.
  QTimer::singleShot(0, [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = true;
      modal->close();
    }
  });
  show();
  QCoreApplication::processEvents();  // runs the check if nothing showed
  return opened;
}

TEST_F(PropertyPages, PagesOfAClosedDeviceDoNothing) {
  graph_.SetActive(false);
  // Both return at once: nothing to show.
  EXPECT_FALSE(OpensAWindow([&] { ShowFilterPropertyPages(nullptr, filter_, texts_); }));
  EXPECT_FALSE(OpensAWindow([&] { EXPECT_FALSE(ShowPinPropertyPages(nullptr, filter_, texts_)); }));
  CaptureFormatPage page(nullptr, filter_, texts_);
  EXPECT_EQ(page.PixelFormats()->count(), 0);
  // Nothing is listed, so there is nothing to apply and ApplyChosen reports false.
  EXPECT_FALSE(page.ApplyChosen());
}

}  // namespace
}  // namespace orvanto::ui
