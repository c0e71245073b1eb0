// TMainForm: start-up, the load sequence of a set, keys and shutdown.

#include "ui/app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QSocketNotifier>
#include <QTime>
#include <QTimer>

#include "core/app/set_keys.h"
#include "core/lang/text_ids.h"
#include "core/shapes/color_text.h"
#include "platform/system/single_instance.h"
#include "ui/app/led_display.h"
#include "ui/app/message_box.h"
#include "ui/app/pane_image.h"
#include "ui/app/program_dir.h"
#include "ui/app/status_bar.h"
#include "ui/app/version_form.h"
#include "ui/lang/ui_text.h"
#include "ui/results/results_form.h"
#include "ui/results/results_recorder.h"
#include "ui/shapes/fov_form.h"
#include "ui/shapes/shape_layer.h"

namespace orvanto::ui {

// Set at the end of the constructor and cleared by the destructor only while it still points at
// this form.
TMainForm* MainForm = nullptr;

// Builds two camera slots, the shape layer and one PaneView per pane. It then copies each pane's
// widgets into the form's numbered fields, so Panel1, CCD1, Timer1 and the rest name the upper
// pane's widgets and the ...2 fields name the lower pane's.
TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Orvanto"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setGeometry(117, 0, 800, 640);
  FCameras[0] = std::make_unique<CameraSlot>();
  FCameras[1] = std::make_unique<CameraSlot>();
  FShapes = new ShapeLayer(*this);
  for (PaneNumber number : kPanes) {
    FPanes[number.index()] = std::make_unique<PaneView>(number, this);
    ConnectPane(*FPanes[number.index()]);
  }
  BuildShapeMenu();
  PaneView& upper = PaneAt(kUpperPane);
  PaneView& lower = PaneAt(kLowerPane);
  Panel1 = upper.Panel;
  Panel2 = lower.Panel;
  CCD1 = upper.CCD;
  CCD2 = lower.CCD;
  Led_Status1 = upper.Led_Status;
  Led_Status2 = lower.Led_Status;
  RzStatusBar1 = upper.RzStatusBar;
  RzStatusBar2 = lower.RzStatusBar;
  Timer1 = upper.Timer;
  Timer2 = lower.Timer;
  PopupMenu1 = upper.PopupMenu;
  PopupMenu2 = lower.PopupMenu;

  // NowTimer fires every second and runs NowTimerTimer, which updates the clock text and polls the
  // results recorder.
  NowTimer = new QTimer(this);
  NowTimer->setObjectName(QStringLiteral("NowTimer"));
  NowTimer->setInterval(1000);
  connect(NowTimer, &QTimer::timeout, this, &TMainForm::NowTimerTimer);
  NowTimer->start();
  FollowScreenSizes();
  MainForm = this;
}

// Disconnects any camera still bound, even when ShutDown already ran, because ShutDownCameras
// checks IsCameraBound for each camera.
TMainForm::~TMainForm() {
  ShutDownCameras();
  if (MainForm == this) MainForm = nullptr;
}

QString TMainForm::Text(int n) const { return UiText(FTexts, n); }

QString TMainForm::OwnText(lang::ProgramText text) const { return ProgramUiText(FTexts, text); }

CameraNumber TMainForm::CameraOfPane(PaneNumber pane) const {
  return orvanto::CameraOfPane(pane, FShowCameraNum);
}

PaneNumber TMainForm::PaneOfCamera(CameraNumber camera) const {
  return orvanto::PaneOfCamera(camera, FShowCameraNum);
}

void TMainForm::FormCreate() {
  FPerfFrequency = 1000000000;  // the steady clock counts nanoseconds
  CheckSingleInstance();
  // A second start only asked the first to come forward; it touches neither
  // files nor cameras.
  if (FTerminateRequested) return;
  // The first pane shows camera 1, camera 1 is active, no pane is clicked and live view is on;
  // ApplySet may change the shown camera afterwards.
  FShowCameraNum = 1;
  FActiveCamera = 1;
  FClickedCamera = 0;
  FLiveView = true;

  FAppDir.appDir = ProgramDir().toStdString();
  // A program folder that cannot be prepared ends start-up. Since no language file is loaded yet,
  // the built-in default table supplies the message text.
  if (Status st = PrepareProgramFolder(FAppDir, FFirstRun); !st) {
    lang::UseBuiltinTable(lang::kDefaultLanguage, FTexts);
    ShowMessage(this, OwnText(lang::ProgramText::kProgramFolderUnusable)
                          .arg(QString::fromStdString(FAppDir.appDir.string()),
                               QString::fromStdString(st.Describe())));
    RequestTerminate();
    return;
  }
  // The recorder is made only after the folder is usable, which is why every use of FResults
  // checks it for null.
  FResults = std::make_unique<ResultsRecorder>(FAppDir.appDir);
  if (Status st = OpenCurrentSet(FAppDir, FSetIni); !st) {
    // The program starts with the defaults; the file stays as it is, and
    // saving does not replace what could not be read.
    FUnreadableSetFile = FSetIni.FileName().string();
    FSetIni.Clear();
    FSetUnreadMessage = QString::fromStdString(st.Describe());
  }
  FDevEnum = std::make_unique<platform::TSysDevEnum>();
  FDeviceWatch = FDevEnum->Watch();
  // The device watch is used only when it offers a descriptor. With a negative one, no notifier is
  // made and CamerasArrived is never triggered by the watch.
  if (FDeviceWatch->Fd() >= 0) {
    FWatchNotifier = new QSocketNotifier(FDeviceWatch->Fd(), QSocketNotifier::Read, this);
    connect(FWatchNotifier, &QSocketNotifier::activated, this, &TMainForm::CamerasArrived);
  }
  ApplySet();
  // The unreadable-set message waits until ApplySet has loaded the language texts it is shown in.
  if (!FSetUnreadMessage.isEmpty())
    ShowMessage(this, OwnText(lang::ProgramText::kSetUnreadable).arg(FSetUnreadMessage));
  StartTimers();
}

void TMainForm::CheckSingleInstance() {
  // One running program per program folder of a portable install, else per user.
  QString name = QStringLiteral("Orvanto");
  // With ORVANTO_PROGRAM_DIR set, the hexadecimal hash of the program folder is added, so each
  // folder runs its own copy; SingleInstance adds the user id to either name.
  if (qEnvironmentVariableIsSet("ORVANTO_PROGRAM_DIR"))
    name += QStringLiteral("-") + QString::number(qHash(ProgramDir()), 16);
  FInstance = new platform::SingleInstance(name, this);
  // A later start's raise request restores a minimised window and brings it to the front.
  connect(FInstance, &platform::SingleInstance::raiseRequested, this, [this] {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
  });
  if (!FInstance->Claim()) RequestTerminate();
}

// Only bound cameras get a running timer, on the pane with the same digit, and each one's rate
// measurement restarts from the current counter.
void TMainForm::StartTimers() {
  for (CameraNumber camera : kCameras) {
    if (!IsCameraBound(camera)) continue;
    PaneView& pane = PaneAt(SameDigitPane(camera));
    pane.StartTimer();
    pane.RestartRate(PaneView::ReadCounter());
  }
}

void TMainForm::LoadLanguage(int n) {
  Status st = lang::LoadLanguage(n, FAppDir.LanguageDir(), FTexts, FSetIni);
  if (st) return;
  // Without a readable file the built-in table keeps the captions readable.
  if (FTexts.size() < lang::kCompleteTableLines) lang::UseBuiltinTable(n, FTexts);
  ShowMessage(
      this,
      OwnText(lang::ProgramText::kLanguageFileUnusable).arg(QString::fromStdString(st.Describe())));
}

void TMainForm::CompleteSet() { orvanto::CompleteSet(FSetIni); }

void TMainForm::ApplySet() {
  // The counters and the journal are the loaded set's.
  if (FResults) FResults->SetLoaded(SelectedSetName(FSetIni), results::Clock::now());
  LoadLanguage(ReadKey(FSetIni, keys::Language));
  // Before the first show, showEvent applies the texts; after it, ApplySet applies them itself.
  if (FShownOnce) ApplyTexts();
  CompleteSet();

  FLineWidth = ReadKey(FSetIni, keys::LineWidth);
  FClearWidth = ReadKey(FSetIni, keys::ClearWidth);
  // A PenColor that names no colour leaves new shapes red.
  FPenColor = shapes::ParseColorText(ReadKey(FSetIni, keys::PenColor)).value_or(shapes::clRed);
  FShapes->ReadDrawSettings();
  FAutoChangeResolution = ReadKey(FSetIni, keys::AutoChangeResolution);
  FSaveLines = ReadKey(FSetIni, keys::SaveLines);
  for (PaneNumber number : kPanes) {
    PaneView& pane = PaneAt(number);
    pane.menu.Menu_SaveLine->setChecked(FSaveLines);
    pane.CCD->setStretch(ReadKey(FSetIni, number, keys::Stretch));
    // Mirror contributes 1 and flip 2 to the CCD tag, so mirror and flip together give 3.
    int tag = ReadKey(FSetIni, number, keys::Mirror) ? 1 : 0;
    if (ReadKey(FSetIni, number, keys::Flip)) tag += 2;
    pane.CCD->setTag(tag);
    pane.ShowPictureItems(FTexts);
  }

  // A running timer means the cameras are already connected, so only the stored settings of
  // cameras with LoadHdProperty set are pushed. Otherwise all cameras are connected.
  if (Timer1->isActive() || Timer2->isActive()) {
    // Timer1 belongs to camera 1's slot, Timer2 to camera 2's.
    for (CameraNumber camera : kCameras) {
      if (PaneAt(SameDigitPane(camera)).Timer->isActive() &&
          ReadKey(FSetIni, camera, keys::LoadHdProperty))
        PushStoredSettings(camera);
    }
  } else {
    ConnectCameras();
  }

  // The current mode is saved before switching, so ShutDown can restore it through
  // RestoreDisplayMode.
  if (FAutoChangeResolution) {
    SaveDisplayMode();
    SwitchDisplayMode();
  }

  const bool bound1 = IsCameraBound(kCamera1);
  const bool bound2 = IsCameraBound(kCamera2);
  const PaneMenu& upper = PaneAt(kUpperPane).menu;
  const PaneMenu& lower = PaneAt(kLowerPane).menu;
  // Without camera 1 the upper pane cannot add lines, set up or save. Without camera 2 the lower
  // pane cannot either, and the upper pane loses single-panel and switch too.
  if (!bound1) {
    for (QAction* a : {upper.Menu_AddLine, upper.Menu_Setup->menuAction(), upper.Menu_Save})
      a->setEnabled(false);
  }
  if (!bound2) {
    for (QAction* a : {lower.Menu_AddLine, lower.Menu_Setup->menuAction(), lower.Menu_Save,
                       upper.Menu_Single, upper.Menu_Switch})
      a->setEnabled(false);
  }
  // Single panel and showing camera 2 both require camera 2 to be bound. Any ShowCameraNum other
  // than 2 is read as 1.
  FSinglePanel = bound2 && ReadKey(FSetIni, keys::SinglePanel);
  FShowCameraNum = bound2 ? ReadKey(FSetIni, keys::ShowCameraNum) : 1;
  if (FShowCameraNum != 2) FShowCameraNum = 1;
  ShowViewModeItems();
  FormResize();
}

// After the first-run chooser, loads the chosen language, leaves first-run mode and saves the set.
void TMainForm::FinishFirstRun(int language) {
  LoadLanguage(language);
  FFirstRun = false;
  Menu_SaveSetClick();
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!FShownOnce) {
    FShownOnce = true;
    ApplyTexts();  // FormShow
  }
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TMainForm::NowTimerTimer() {
  const QString text =
      Text(lang::text::kDate) + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
  for (auto& pane : FPanes) pane->status.Time->setText(text);
  if (!FResults) return;
  const results::TimePoint now = results::Clock::now();
  for (const ResultsRecorder::Notice& n : FResults->Poll(FTexts, now)) {
    // A pane's log speaks in its own status line, the journal and the broker
    // in the upper pane's; with both panes on one monitor the upper pane's
    // line lies under the lower pane, and the lower one's shows it instead.
    PaneView* pane = &PaneAt(n.pane.value_or(kUpperPane));
    if (!pane->RzStatusBar->isEnabled())
      pane = &PaneAt(pane->number() == kUpperPane ? kLowerPane : kUpperPane);
    pane->status.Error->setText(n.text);
    pane->status.Error->setToolTip(n.detail);
  }
  if (ResultsForm != nullptr && ResultsForm->isVisible()) ResultsForm->Refresh(now);
}

void TMainForm::Menu_ResetCounters1Click() { ResetCounters(kUpperPane); }
void TMainForm::Menu_ResetCounters2Click() { ResetCounters(kLowerPane); }

// Does nothing before the recorder exists, that is, when FormCreate stopped at the program folder.
void TMainForm::ResetCounters(PaneNumber pane) {
  if (!FResults) return;
  FResults->Reset(pane, results::Clock::now());
  if (ResultsForm != nullptr && ResultsForm->isVisible())
    ResultsForm->Refresh(results::Clock::now());
}

void TMainForm::Menu_ResultsClick() {
  if (ResultsForm == nullptr) return;
  ResultsForm->ApplyTexts(FTexts);
  ResultsForm->Refresh(results::Clock::now());
  ResultsForm->show();
  ResultsForm->raise();
}

void TMainForm::Menu_VersionClick() { ShowVersionForm(); }

// The set commands land with set management; saving the settings file is
// what start-up and shutdown need from it now.
void TMainForm::Menu_SaveSetClick() {
  // The set file that could not be read at start-up is never overwritten. The check compares file
  // names, so once FSetIni names another file, saving goes ahead.
  if (!FUnreadableSetFile.empty() && FSetIni.FileName() == FUnreadableSetFile) {
    ShowMessage(this, OwnText(lang::ProgramText::kSetNotSaved)
                          .arg(OwnText(lang::ProgramText::kSetKeptUnreadable)
                                   .arg(QString::fromStdString(FUnreadableSetFile))));
    return;
  }
  // The three files are written one by one; a file that cannot be written is
  // named, and the others are still saved.
  bool saved = true;
  if (Status st = FSetIni.UpdateFile(); !st) {
    ShowMessage(
        this, OwnText(lang::ProgramText::kSetNotSaved).arg(QString::fromStdString(st.Describe())));
    saved = false;
  }
  // The shape lists go with the set.
  if (!FShapes->SaveLineFiles()) saved = false;
  // FSetModified is cleared only when both the set file and the shape files were written, so a
  // failed save still brings up the question at exit.
  if (saved) FSetModified = false;
}

// ShutDown runs before the event loop is left; a later ShutDown from closeEvent returns at once
// because FShutDown is already set.
void TMainForm::Menu_Exit1Click() {
  ShutDown();
  QApplication::exit(0);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  ShutDown();
  event->accept();
  // Closing the main window ends the program, whatever other window of it
  // is still open (the version box, a tool window).
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible()) w->close();
}

// Runs only once. The save question comes first, while timers and cameras still run; then the
// display mode is restored, the timers are stopped and the cameras are disconnected.
void TMainForm::ShutDown() {
  if (FShutDown) return;
  FShutDown = true;
  if (FSetModified && AskOkCancel(this, Text(lang::text::kSaveAndExitQuestion)))
    Menu_SaveSetClick();
  if (FAutoChangeResolution) RestoreDisplayMode();
  Timer1->stop();
  Timer2->stop();
  NowTimer->stop();
  ShutDownCameras();
}

void TMainForm::ShutDownCameras() {
  for (CameraNumber camera : kCameras)
    if (IsCameraBound(camera)) DisconnectCamera(camera);
}

// FormKeyDown: the global keys, then the main window's own (Space, the
// shape keys).
void TMainForm::keyPressEvent(QKeyEvent* event) {
  // Every key is handed to the shape layer's FormKeyDown and then accepted, so none reaches a
  // parent widget.
  FShapes->FormKeyDown(event);
  event->accept();
}

void TMainForm::RunKeyCommand(shapes::KeyCommand command) {
  using shapes::KeyCommand;
  // The view keys act on the pane of the same digit as the active camera.
  const PaneNumber activePane = SameDigitPane(CameraNumber(FActiveCamera));
  // Menu actions are triggered from keys only while they are enabled.
  auto trigger = [](QAction* a) {
    if (a->isEnabled()) a->trigger();
  };
  switch (command) {
    case KeyCommand::None:
      break;
    case KeyCommand::Snapshot1:
    case KeyCommand::Snapshot2:
      PaneAt(command == KeyCommand::Snapshot1 ? kUpperPane : kLowerPane).menu.Menu_Save->trigger();
      break;
    case KeyCommand::Inspection1:
    case KeyCommand::Inspection2:
      trigger(PaneAt(command == KeyCommand::Inspection1 ? kUpperPane : kLowerPane).menu.Menu_Start);
      break;
    case KeyCommand::Simulation1:
    case KeyCommand::Simulation2:
      trigger(PaneAt(command == KeyCommand::Simulation1 ? kUpperPane : kLowerPane).menu.Menu_Sim);
      break;
    case KeyCommand::ExpandMode:
      Menu_SingleClick();
      break;
    case KeyCommand::Flip1:
    case KeyCommand::Flip2:
      // Flip and mirror act on the active camera's pane whichever digit the key carries. 2 and 1
      // are the values ApplySet uses for flip and mirror in the CCD tag.
      TogglePaneOrientation(activePane, 2);
      break;
    case KeyCommand::ToggleInfo:
      ToggleInfo();
      break;
    case KeyCommand::Mirror1:
    case KeyCommand::Mirror2:
      TogglePaneOrientation(activePane, 1);
      break;
    case KeyCommand::Stretch1:
    case KeyCommand::Stretch2:
      TogglePaneStretch(activePane);
      break;
    case KeyCommand::ToggleLiveView:
      ToggleLiveView();
      break;
    case KeyCommand::SwitchPanes:
      Menu_SwitchClick();
      break;
    case KeyCommand::StepFrame:
      StepFrame();
      break;
    case KeyCommand::TogglePalette:
      if (FOVForm && FOVForm->isVisible())
        FShapes->ClosePalette();
      else
        FShapes->ShowPalette();
      break;
    case KeyCommand::QuickSnapshot:
      QuickSnapshot();
      break;
  }
}

void TMainForm::Menu_AddLine1Click() { FShapes->ShowPalette(); }
void TMainForm::Menu_ClearAll1Click() { FShapes->ClearAll(kUpperPane); }
void TMainForm::Menu_ClearAll2Click() { FShapes->ClearAll(kLowerPane); }
void TMainForm::Menu_DeleteShapeClick() { FShapes->DeleteShape(); }

// One setting drives the check mark in every pane's menu, and the set is marked modified so that
// exit asks to save.
void TMainForm::Menu_SaveLineClick() {
  FSaveLines = !FSaveLines;
  for (auto& pane : FPanes) pane->menu.Menu_SaveLine->setChecked(FSaveLines);
  WriteKey(FSetIni, keys::SaveLines, FSaveLines);
  FSetModified = true;
}

void TMainForm::ToggleInfo() { FShowInfo = !FShowInfo; }

// Turning live view on starts the pane timers of bound cameras again; turning it off starts
// nothing.
void TMainForm::ToggleLiveView() {
  FLiveView = !FLiveView;
  if (FLiveView)
    for (CameraNumber camera : kCameras)
      if (IsCameraBound(camera)) PaneAt(SameDigitPane(camera)).StartTimer();
}

// With live view off, each call starts the bound cameras' pane timers again; with live view on, it
// returns at once.
void TMainForm::StepFrame() {
  if (FLiveView) return;
  for (CameraNumber camera : kCameras)
    if (IsCameraBound(camera)) PaneAt(SameDigitPane(camera)).StartTimer();
}

}  // namespace orvanto::ui
