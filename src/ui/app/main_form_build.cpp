// TMainForm: wiring the panes' menus, timers and pictures to the window's
// handlers, and the shape menu.

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "ui/app/later_windows.h"
#include "ui/app/main_form.h"
#include "ui/app/pane_image.h"
#include "ui/shapes/shape_layer.h"

namespace orvanto::ui {

// Wires one pane's timer, picture signals and menu items to the window's handlers. The lambdas
// hold `pane` by reference, so that PaneView must stay alive while its CCD can still emit these
// signals.
void TMainForm::ConnectPane(PaneView& pane) {
  // The upper pane gets the handlers ending in 1 (Timer1Timer, Menu_Stretch1Click and so on), and
  // any other pane gets those ending in 2.
  const bool one = pane.number() == kUpperPane;
  const PaneMenu& m = pane.menu;
  connect(pane.Timer, &QTimer::timeout, this,
          one ? &TMainForm::Timer1Timer : &TMainForm::Timer2Timer);
  // On a right-click, FActiveCamera is set to the camera the pane shows before the menu opens, so
  // the menu handlers act on that camera. mapToGlobal turns the widget-local point into the screen
  // position popup needs.
  connect(pane.CCD, &QWidget::customContextMenuRequested, this, [this, &pane](const QPoint& at) {
    FActiveCamera = CameraOfPane(pane.number()).value();
    pane.PopupMenu->popup(pane.CCD->mapToGlobal(at));
  });
  // A press records the pane's camera as both active and clicked, then hands the event on to the
  // shape layer with the pane number. FShapes must therefore be set before the first press
  // arrives.
  connect(pane.CCD, &PaneImage::mousePressed, this, [this, &pane](QMouseEvent* event) {
    FActiveCamera = FClickedCamera = CameraOfPane(pane.number()).value();
    FShapes->PictureMouseDown(pane.number(), event);
  });
  connect(pane.CCD, &PaneImage::mouseMoved, this,
          [this, &pane](QMouseEvent* event) { FShapes->PictureMouseMove(pane.number(), event); });
  // Adding a line, "Save Lines" and the three coordinate items share one handler for both panes;
  // only clearing shapes is split by pane.
  connect(m.Menu_AddLine, &QAction::triggered, this, &TMainForm::Menu_AddLine1Click);
  connect(m.Menu_ClearAll, &QAction::triggered, this,
          one ? &TMainForm::Menu_ClearAll1Click : &TMainForm::Menu_ClearAll2Click);
  connect(m.Menu_SaveLine, &QAction::triggered, this, &TMainForm::Menu_SaveLineClick);
  connect(m.Menu_Pixel, &QAction::triggered, this, &TMainForm::Menu_CoordinatePixelClick);
  connect(m.Menu_Imperial, &QAction::triggered, this, &TMainForm::Menu_CoordinateImperialClick);
  connect(m.Menu_Metric, &QAction::triggered, this, &TMainForm::Menu_CoordinateMetricClick);

  connect(m.Menu_Stretch, &QAction::triggered, this,
          one ? &TMainForm::Menu_Stretch1Click : &TMainForm::Menu_Stretch2Click);
  connect(m.Menu_Mirror, &QAction::triggered, this,
          one ? &TMainForm::Menu_Mirror1Click : &TMainForm::Menu_Mirror2Click);
  connect(m.Menu_Flip, &QAction::triggered, this,
          one ? &TMainForm::Menu_Flip1Click : &TMainForm::Menu_Flip2Click);
  connect(m.Menu_Filter, &QAction::triggered, this,
          one ? &TMainForm::Menu_Filter1Click : &TMainForm::Menu_Filter2Click);
  connect(m.Menu_Pin, &QAction::triggered, this,
          one ? &TMainForm::Menu_Pin1Click : &TMainForm::Menu_Pin2Click);
  connect(m.Menu_Pos, &QAction::triggered, this,
          one ? &TMainForm::Menu_Pos1Click : &TMainForm::Menu_Pos2Click);
  connect(m.Menu_Save, &QAction::triggered, this,
          one ? &TMainForm::Menu_Save1Click : &TMainForm::Menu_Save2Click);
  connect(m.Menu_Start, &QAction::triggered, this,
          one ? &TMainForm::Menu_Start1Click : &TMainForm::Menu_Start2Click);
  connect(m.Menu_Sim, &QAction::triggered, this,
          one ? &TMainForm::Menu_Sim1Click : &TMainForm::Menu_Sim2Click);
  connect(m.Menu_ResetCounters, &QAction::triggered, this,
          one ? &TMainForm::Menu_ResetCounters1Click : &TMainForm::Menu_ResetCounters2Click);
  // The rest of the items act on the whole window, so either pane's menu reaches the same handler.
  connect(m.Menu_Results, &QAction::triggered, this, &TMainForm::Menu_ResultsClick);
  connect(m.Menu_Single, &QAction::triggered, this, &TMainForm::Menu_SingleClick);
  connect(m.Menu_Switch, &QAction::triggered, this, &TMainForm::Menu_SwitchClick);
  connect(m.Menu_Language_Cht, &QAction::triggered, this, &TMainForm::Menu_Language_Cht1Click);
  connect(m.Menu_Language_Chs, &QAction::triggered, this, &TMainForm::Menu_Language_Chs1Click);
  connect(m.Menu_Language_Eng, &QAction::triggered, this, &TMainForm::Menu_Language_Eng1Click);
  connect(m.Menu_SaveSet, &QAction::triggered, this, &TMainForm::Menu_SaveSetClick);
  connect(m.Menu_Color, &QAction::triggered, this, &TMainForm::Menu_ColorClick);
  connect(m.Menu_SaveNewSet, &QAction::triggered, this, &TMainForm::Menu_SaveNewSetClick);
  connect(m.Menu_LoadSet, &QAction::triggered, this, &TMainForm::Menu_LoadSetClick);
  connect(m.Menu_Version, &QAction::triggered, this, &TMainForm::Menu_VersionClick);
  connect(m.Menu_Exit, &QAction::triggered, this, &TMainForm::Menu_Exit1Click);
}

// Builds the one shape menu, PopupMenu3, and connects its four items.
void TMainForm::BuildShapeMenu() {
  // addItem reads PopupMenu3 only when it is called, so the menu must be created first, before the
  // first call. Each item starts with empty text and gets its object name.
  auto addItem = [this](const char* name) {
    auto* action = PopupMenu3->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  PopupMenu3 = new QMenu(this);
  PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
  Menu_Inspect = addItem("Menu_Inspect");
  // Only the inspect item starts hidden. Its action is still connected below, so it works once it
  // is made visible.
  Menu_Inspect->setVisible(false);
  PopupMenu3->addSeparator();
  Menu_ChangeColor = addItem("Menu_ChangeColor");
  Menu_Repeat = addItem("Menu_Repeat");
  PopupMenu3->addSeparator();
  Menu_DeleteShape = addItem("Menu_DeleteShape");
  connect(Menu_DeleteShape, &QAction::triggered, this, &TMainForm::Menu_DeleteShapeClick);
  connect(Menu_ChangeColor, &QAction::triggered, this, &TMainForm::Menu_ChangeColorClick);
  connect(Menu_Inspect, &QAction::triggered, this, &TMainForm::Menu_InspectClick);
  connect(Menu_Repeat, &QAction::triggered, this, &TMainForm::Menu_RepeatClick);
}

}  // namespace orvanto::ui
