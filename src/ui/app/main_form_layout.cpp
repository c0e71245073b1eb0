// TMainForm: the layout of the panes, expanded mode, the camera switch and
// the display mode while the program runs.

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include "core/app/layout.h"
#include "core/app/set_keys.h"
#include "core/lang/text_ids.h"
#include "platform/system/display_mode.h"
#include "ui/app/led_display.h"
#include "ui/app/main_form.h"
#include "ui/app/pane_image.h"
#include "ui/app/qt_geometry.h"
#include "ui/app/status_bar.h"
#include "ui/shapes/shape_layer.h"

namespace orvanto::ui {

namespace {

void ApplyToggle(QWidget* w, LayoutResult::Toggle t) {
  // Keep leaves the enabled state as it is.
  if (t != LayoutResult::Toggle::Keep) w->setEnabled(t == LayoutResult::Toggle::Enable);
}

}  // namespace

void TMainForm::FormResize() {
  // FLayoutBusy stops the nested calls that the setGeometry calls below can trigger. The function
  // also does nothing until both panes exist.
  if (FLayoutBusy || !FPanes[0] || !FPanes[1]) return;
  FLayoutBusy = true;
  // Running graphs are paused while the widgets move. At the end every bound, active graph is
  // played, not only those paused here.
  for (CameraNumber camera : kCameras)
    if (Camera(camera).FilterGraph.State() == platform::GraphState::Running)
      Camera(camera).FilterGraph.Pause();

  LayoutInput in;
  for (QScreen* s : QGuiApplication::screens())
    in.monitors.push_back({s->size().width(), s->size().height()});
  // The first screen's size stands for the client area. With no screens, monitors stays empty and
  // clientOnOneMonitor keeps its default.
  if (!in.monitors.empty()) in.clientOnOneMonitor = in.monitors[0];
  in.camera2Bound = IsCameraBound(kCamera2);
  in.singlePanel = FSinglePanel;
  auto placeOf = [this](PaneNumber pane) {
    const CameraNumber camera = CameraOfPane(pane);
    PictureKeys k;
    k.posX = ReadKey(FSetIni, camera, keys::PosX);
    k.posY = ReadKey(FSetIni, camera, keys::PosY);
    k.width = ReadKey(FSetIni, camera, keys::Width);
    k.height = ReadKey(FSetIni, camera, keys::Height);
    // When a bound camera's delivered size is known, it replaces the stored Width and Height.
    if (const auto& delivered = FDeliveredSize[camera.index()];
        delivered && IsCameraBound(camera)) {
      k.width = delivered->width();
      k.height = delivered->height();
    }
    k.stretched = PaneAt(pane).CCD->stretch();
    return k;
  };
  in.upper = placeOf(kUpperPane);
  in.lower = placeOf(kLowerPane);
  in.ledWidth = Led_Status1->width();

  const LayoutResult out = ComputeLayout(in);
  // Geometry is applied only when ComputeLayout reports a change. The graphs are played again and
  // the shapes laid out again in either case.
  if (out.changed) {
    setGeometry(ToQRect(out.window));
    Panel1->setGeometry(ToQRect(out.panel1));
    Panel2->setGeometry(ToQRect(out.panel2));
    ApplyToggle(Panel2, out.panel2Enabled);
    ApplyToggle(RzStatusBar1, out.statusBar1Enabled);
    CCD1->setGeometry(ToQRect(out.picture1));
    CCD2->setGeometry(ToQRect(out.picture2));
    for (auto& pane : FPanes) {
      // Each status line sits in the bottom 19 pixels of its panel and is raised above the
      // picture, which may overlap it.
      pane->RzStatusBar->setGeometry(0, pane->Panel->height() - 19, pane->Panel->width(), 19);
      pane->RzStatusBar->raise();
    }
    // The table is indexed by pane: the upper pane gets info1 and the lower pane gets info2.
    const Size infos[2] = {out.info1, out.info2};
    for (auto& pane : FPanes)
      pane->status.Info->setText(QString::fromStdString(ResolutionText(
          Text(lang::text::kResolutionInfo).toStdString(), infos[pane->number().index()])));
    Led_Status1->move(out.led1Left, Led_Status1->y());
    Led_Status2->move(out.led2Left, Led_Status2->y());
  }

  for (CameraNumber camera : kCameras)
    if (Camera(camera).Filter.HasBaseFilter() && Camera(camera).FilterGraph.Active())
      Camera(camera).FilterGraph.Play();
  FLayoutBusy = false;
  // Runs after FLayoutBusy is cleared, so a layout the shape layer triggers is not swallowed.
  if (FShapes) FShapes->Relayout();
}

// The items check themselves when clicked; they show the modes as they are.
void TMainForm::ShowViewModeItems() {
  // Both panes' menus get the same checks. This runs after every click because a checkable item
  // flips its own check even when the mode did not change.
  for (auto& pane : FPanes) {
    pane->menu.Menu_Single->setChecked(FSinglePanel);
    pane->menu.Menu_Switch->setChecked(FShowCameraNum == 2);
  }
}

void TMainForm::Menu_SingleClick() {
  // Without a bound camera 2 the mode stays as it is, and the click only puts the checks back.
  if (IsCameraBound(kCamera2)) FSinglePanel = !FSinglePanel;
  ShowViewModeItems();
  if (!IsCameraBound(kCamera2)) return;
  WriteKey(FSetIni, keys::SinglePanel, FSinglePanel);
  FormResize();
  FSetModified = true;
}

void TMainForm::Menu_SwitchClick() {
  if (IsCameraBound(kCamera2)) FShowCameraNum = FShowCameraNum == 1 ? 2 : 1;
  ShowViewModeItems();
  if (!IsCameraBound(kCamera2)) return;
  WriteKey(FSetIni, keys::ShowCameraNum, FShowCameraNum);
  FormResize();
  FSetModified = true;
}

// The mode to return to is the one found the first time: after a switch the
// screen shows the switched mode, which must not become the one restored.
void TMainForm::SaveDisplayMode() {
  // Record returns the first mode it was given, so later calls store the same values even after
  // SwitchDisplayMode.
  const auto mode = platform::ReadDisplayMode();
  if (!mode) return;
  const DisplayMode& first = FDisplayModeMemory.Record(*mode);
  WriteKey(FSetIni, keys::CurrentWidth, first.width);
  WriteKey(FSetIni, keys::CurrentHeight, first.height);
  WriteKey(FSetIni, keys::CurrentPixel, first.bitsPerPixel);
}

void TMainForm::SwitchDisplayMode() {
  const auto current = platform::ReadDisplayMode();
  if (!current) return;
  // Only width and height come from the settings; the other two fields are 0.
  const DisplayMode wanted{ReadKey(FSetIni, keys::DisplayWidth),
                           ReadKey(FSetIni, keys::DisplayHeight), 0, 0};
  if (!SameDisplayMode(*current, wanted)) platform::ChangeDisplayMode(wanted);
}

void TMainForm::RestoreDisplayMode() {
  const auto current = platform::ReadDisplayMode();
  if (!current) return;
  // This is the size SaveDisplayMode stored.
  DisplayMode wanted{ReadKey(FSetIni, keys::CurrentWidth), ReadKey(FSetIni, keys::CurrentHeight), 0,
                     0};
  // The recorded mode also knows its refresh rate.
  const auto& first = FDisplayModeMemory.recorded();
  // For example, if the stored size is 1920 x 1080 and the recorded mode has that size, the whole
  // recorded mode is used.
  if (first && first->width == wanted.width && first->height == wanted.height) wanted = *first;
  if (!SameDisplayMode(*current, wanted)) platform::ChangeDisplayMode(wanted);
}

// A switched display mode reaches the window as a new screen size; the panes
// are laid out again for it.
void TMainForm::FollowScreenSizes() {
  // Each screen's geometry change triggers a new layout. Screens added later get the same
  // connection and a layout at once, and removing a screen also triggers one.
  auto follow = [this](QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { FormResize(); });
  };
  for (QScreen* s : QGuiApplication::screens()) follow(s);
  connect(qApp, &QGuiApplication::screenAdded, this, [this, follow](QScreen* s) {
    follow(s);
    FormResize();
  });
  connect(qApp, &QGuiApplication::screenRemoved, this, [this] { FormResize(); });
}

}  // namespace orvanto::ui
