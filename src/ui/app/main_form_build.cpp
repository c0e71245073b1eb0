// TMainForm: building the panes, their status lines and context menus.

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "ui/app/led_display.h"
#include "ui/app/main_form.h"
#include "ui/app/pane_image.h"
#include "ui/app/status_bar.h"

namespace orvanto::ui {

namespace {

QString Numbered(const char* name, int digit) {
  return QString::fromLatin1(name) + QString::number(digit);
}

QAction* AddItem(QMenu* menu, const QString& name) {
  auto* action = menu->addAction(QString());
  action->setObjectName(name);
  return action;
}

QMenu* AddSubmenu(QMenu* menu, const QString& name) {
  auto* sub = menu->addMenu(QString());
  sub->setObjectName(name);
  sub->menuAction()->setObjectName(name);
  return sub;
}

}  // namespace

void TMainForm::BuildPane(Pane& pane) {
  const int d = pane.digit;
  pane.Panel = new QWidget(this);
  pane.Panel->setObjectName(Numbered("Panel", d));
  pane.Panel->setGeometry(0, d == 1 ? 0 : 320, 800, 320);
  pane.Panel->setAutoFillBackground(true);
  QPalette pal = pane.Panel->palette();
  pal.setColor(QPalette::Window, Qt::black);
  pane.Panel->setPalette(pal);

  pane.CCD = new PaneImage(pane.Panel);
  pane.CCD->setObjectName(Numbered("CCD", d));
  pane.CCD->setGeometry(0, 0, 800, 301);
  pane.CCD->setContextMenuPolicy(Qt::CustomContextMenu);

  pane.Led_Status = new LedDisplay(pane.Panel);
  pane.Led_Status->setObjectName(Numbered("Led_Status", d));
  pane.Led_Status->setGeometry(684, 0, 116, 69);
  pane.Led_Status->hide();

  BuildStatusLine(pane);

  pane.Timer = new QTimer(this);
  pane.Timer->setObjectName(Numbered("Timer", d));
  pane.Timer->setInterval(66);
  pane.Timer->setTimerType(Qt::PreciseTimer);
  connect(pane.Timer, &QTimer::timeout, this, d == 1 ? &TMainForm::Timer1Timer : &TMainForm::Timer2Timer);

  BuildPaneMenu(pane);
  connect(pane.CCD, &QWidget::customContextMenuRequested, this, [this, &pane](const QPoint& at) {
    FActiveCamera = CameraOfPane(pane.digit);
    pane.PopupMenu->popup(pane.CCD->mapToGlobal(at));
  });
  connect(pane.CCD, &PaneImage::mousePressed, this,
          [this, &pane](QMouseEvent*) { FActiveCamera = FClickedCamera = CameraOfPane(pane.digit); });
}

void TMainForm::BuildStatusLine(Pane& pane) {
  const int d = pane.digit;
  pane.RzStatusBar = new StatusBar(pane.Panel);
  pane.RzStatusBar->setObjectName(Numbered("RzStatusBar", d));
  pane.RzStatusBar->setGeometry(0, 301, 800, 19);
  const QString prefix = d == 1 ? QStringLiteral("RzStatusPanel_") : QStringLiteral("RzStatusPanel2_");
  const auto centre = Qt::AlignCenter;
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  StatusPanes& s = pane.status;
  StatusBar* bar = pane.RzStatusBar;
  s.None = bar->addPane(prefix + "None", 1, false);
  s.Time = bar->addPane(prefix + "Time", 120, false);
  s.C1Rate = bar->addPane(prefix + "C1Rate", 115, false, centre, Qt::red);
  s.MousePos = bar->addPane(prefix + "MousePos", 115, false, centre, Qt::red);
  s.System = bar->addPane(prefix + "System", 40, false, centre);
  s.None2 = bar->addPane(prefix + "None2", 2, false);
  s.Status = bar->addPane(prefix + "Status", 150, true, right);
  s.Info = bar->addPane(prefix + "Info", 130, true, right);
  s.Error = bar->addPane(prefix + "Error", 130, true, right);
}

void TMainForm::BuildPaneMenu(Pane& pane) {
  const int d = pane.digit;
  PaneMenu& m = pane.menu;
  QMenu* popup = new QMenu(this);
  popup->setObjectName(Numbered("PopupMenu", d));
  pane.PopupMenu = popup;

  m.Menu_Setup = AddSubmenu(popup, Numbered("Menu_Setup", d));
  m.Menu_AddLine = AddItem(m.Menu_Setup, Numbered("Menu_AddLine", d));
  m.Menu_AddLine->setShortcut(QKeySequence(Qt::Key_F1));
  m.Menu_Setup->addSeparator();
  m.Menu_Filter = AddItem(m.Menu_Setup, Numbered("Menu_Filter", d));
  m.Menu_Pin = AddItem(m.Menu_Setup, Numbered("Menu_Pin", d));
  m.Menu_Pos = AddItem(m.Menu_Setup, Numbered("Menu_Pos", d));
  m.Menu_Color = AddItem(m.Menu_Setup, Numbered("Menu_Color", d));
  m.Menu_SaveLine = AddItem(m.Menu_Setup, Numbered("Menu_SaveLine", d));
  m.Menu_SaveLine->setCheckable(true);
  m.Menu_Coordinate = AddSubmenu(m.Menu_Setup, Numbered("Menu_Coordinate", d));
  m.Menu_Pixel = AddItem(m.Menu_Coordinate, Numbered("Menu_Pixel", d));
  m.Menu_Imperial = AddItem(m.Menu_Coordinate, Numbered("Menu_Imperial", d));
  m.Menu_Metric = AddItem(m.Menu_Coordinate, Numbered("Menu_Metric", d));
  m.Menu_Setup->addSeparator();
  m.Menu_Stretch = AddItem(m.Menu_Setup, Numbered("Menu_Stretch", d));
  m.Menu_Mirror = AddItem(m.Menu_Setup, Numbered("Menu_Mirror", d));
  m.Menu_Flip = AddItem(m.Menu_Setup, Numbered("Menu_Flip", d));
  for (QAction* a : {m.Menu_Stretch, m.Menu_Mirror, m.Menu_Flip}) a->setCheckable(true);
  m.Menu_Setup->addSeparator();
  m.Menu_Single = AddItem(m.Menu_Setup, Numbered("Menu_Single", d));
  m.Menu_Switch = AddItem(m.Menu_Setup, Numbered("Menu_Switch", d));
  m.Menu_Single->setCheckable(true);
  m.Menu_Switch->setCheckable(true);
  m.Menu_Setup->addSeparator();
  m.Menu_Language = AddSubmenu(m.Menu_Setup, Numbered("Menu_Language", d));
  m.Menu_Language_Cht = AddItem(m.Menu_Language, Numbered("Menu_Language_Cht", d));
  m.Menu_Language_Chs = AddItem(m.Menu_Language, Numbered("Menu_Language_Chs", d));
  m.Menu_Language_Eng = AddItem(m.Menu_Language, Numbered("Menu_Language_Eng", d));
  for (QAction* a : {m.Menu_Language_Cht, m.Menu_Language_Chs, m.Menu_Language_Eng})
    a->setCheckable(true);

  m.Menu_Inspect = AddSubmenu(popup, Numbered("Menu_Inspect", d));
  m.Menu_Sim = AddItem(m.Menu_Inspect, Numbered("Menu_Sim", d));
  m.Menu_Start = AddItem(m.Menu_Inspect, Numbered("Menu_Start", d));
  popup->addSeparator();
  m.Menu_Save = AddItem(popup, Numbered("Menu_Save", d));
  m.Menu_ClearAll = AddItem(popup, Numbered("Menu_ClearAll", d));
  m.Menu_LoadSet = AddItem(popup, Numbered("Menu_LoadSet", d));
  m.Menu_SaveSet = AddItem(popup, Numbered("Menu_SaveSet", d));
  m.Menu_SaveNewSet = AddItem(popup, Numbered("Menu_SaveNewSet", d));
  popup->addSeparator();
  m.Menu_UsedProject = AddSubmenu(popup, Numbered("Menu_UsedProject", d));
  m.Menu_PName = AddItem(m.Menu_UsedProject, Numbered("Menu_PName", d));
  m.Menu_PName->setEnabled(false);
  m.Menu_Version = AddItem(popup, Numbered("Menu_Version", d));
  popup->addSeparator();
  m.Menu_Exit = AddItem(popup, Numbered("Menu_Exit", d));

  const bool one = d == 1;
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
  connect(m.Menu_Single, &QAction::triggered, this, &TMainForm::Menu_SingleClick);
  connect(m.Menu_Switch, &QAction::triggered, this, &TMainForm::Menu_SwitchClick);
  connect(m.Menu_Language_Cht, &QAction::triggered, this, &TMainForm::Menu_Language_Cht1Click);
  connect(m.Menu_Language_Chs, &QAction::triggered, this, &TMainForm::Menu_Language_Chs1Click);
  connect(m.Menu_Language_Eng, &QAction::triggered, this, &TMainForm::Menu_Language_Eng1Click);
  connect(m.Menu_SaveSet, &QAction::triggered, this, &TMainForm::Menu_SaveSetClick);
  connect(m.Menu_Version, &QAction::triggered, this, &TMainForm::Menu_VersionClick);
  connect(m.Menu_Exit, &QAction::triggered, this, &TMainForm::Menu_Exit1Click);
}

void TMainForm::BuildShapeMenu() {
  PopupMenu3 = new QMenu(this);
  PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
  Menu_Inspect = AddItem(PopupMenu3, QStringLiteral("Menu_Inspect"));
  Menu_Inspect->setVisible(false);
  PopupMenu3->addSeparator();
  Menu_ChangeColor = AddItem(PopupMenu3, QStringLiteral("Menu_ChangeColor"));
  Menu_Repeat = AddItem(PopupMenu3, QStringLiteral("Menu_Repeat"));
  PopupMenu3->addSeparator();
  Menu_DeleteShape = AddItem(PopupMenu3, QStringLiteral("Menu_DeleteShape"));
}

}  // namespace orvanto::ui
