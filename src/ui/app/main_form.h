#pragma once
// TMainForm: the borderless main window with its two camera panes, their
// context menus and status lines, the clock and the per-pane frame timers.
// The window is the hub the other windows reach through MainForm; the work
// of each pane is done once, in Pane, for both digits.

#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/app/display_switch.h"
#include "core/app/program_folder.h"
#include "core/base/ini_file.h"
#include "core/inspect/image_steps.h"
#include "core/lang/language.h"
#include "core/lang/program_texts.h"
#include "platform/camera/capture_graph.h"
#include "platform/camera/dev_enum.h"

class QAction;
class QMenu;
class QTimer;

namespace orvanto::platform {
class SingleInstance;
}

namespace orvanto::ui {

class LedDisplay;
class PaneImage;
class StatusBar;
class StatusPane;

// The items of one pane's context menu (PopupMenu1 or PopupMenu2). Object
// names carry the pane's digit: "Menu_Save1", "Menu_Save2".
struct PaneMenu {
  QMenu* Menu_Setup = nullptr;
  QAction* Menu_AddLine = nullptr;
  QAction* Menu_Filter = nullptr;
  QAction* Menu_Pin = nullptr;
  QAction* Menu_Pos = nullptr;
  QAction* Menu_Color = nullptr;
  QAction* Menu_SaveLine = nullptr;
  QMenu* Menu_Coordinate = nullptr;
  QAction* Menu_Pixel = nullptr;
  QAction* Menu_Imperial = nullptr;
  QAction* Menu_Metric = nullptr;
  QAction* Menu_Stretch = nullptr;
  QAction* Menu_Mirror = nullptr;
  QAction* Menu_Flip = nullptr;
  QAction* Menu_Single = nullptr;
  QAction* Menu_Switch = nullptr;
  QMenu* Menu_Language = nullptr;
  QAction* Menu_Language_Cht = nullptr;
  QAction* Menu_Language_Chs = nullptr;
  QAction* Menu_Language_Eng = nullptr;
  QMenu* Menu_Inspect = nullptr;
  QAction* Menu_Sim = nullptr;
  QAction* Menu_Start = nullptr;
  QAction* Menu_Save = nullptr;
  QAction* Menu_ClearAll = nullptr;
  QAction* Menu_LoadSet = nullptr;
  QAction* Menu_SaveSet = nullptr;
  QAction* Menu_SaveNewSet = nullptr;
  QMenu* Menu_UsedProject = nullptr;
  QAction* Menu_PName = nullptr;
  QAction* Menu_Version = nullptr;
  QAction* Menu_Exit = nullptr;
};

// The panes of one status line; names "RzStatusPanel_Time" (line 1) and
// "RzStatusPanel2_Time" (line 2).
struct StatusPanes {
  StatusPane* None = nullptr;
  StatusPane* Time = nullptr;
  StatusPane* C1Rate = nullptr;
  StatusPane* MousePos = nullptr;
  StatusPane* System = nullptr;
  StatusPane* None2 = nullptr;
  StatusPane* Status = nullptr;
  StatusPane* Info = nullptr;
  StatusPane* Error = nullptr;
};

// Everything of one pane (digit 1 upper, 2 lower) and of the camera slot
// with the same number.
struct Pane {
  int digit = 1;
  QWidget* Panel = nullptr;
  PaneImage* CCD = nullptr;
  LedDisplay* Led_Status = nullptr;
  StatusBar* RzStatusBar = nullptr;
  StatusPanes status;
  QTimer* Timer = nullptr;
  QMenu* PopupMenu = nullptr;
  PaneMenu menu;
  QImage FPaneBitmap;           // the frame as acquired and transformed
  platform::CameraFrame frame;  // reused buffer for the grabber's copy
  inspect::WorkArea FWorkRows;  // the pane's image analysis work area
  std::int64_t FRateStart = 0;
  float FRateFrames = 1.0e-7f;
  bool FInspecting = false;
  bool FSimulating = false;
  bool lossReported = false;
  QString rateText;  // the last measured frame rate
};

// A camera slot: the capture components of camera 1 or 2.
struct CameraSlot {
  platform::TFilterGraph FilterGraph;
  platform::TFilter Filter{FilterGraph};
  platform::TSampleGrabber SampleGrabber{FilterGraph};
};

class TMainForm : public QWidget {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Start-up: folders and default files, the current set, the cameras.
  void FormCreate();
  // Ends the process's start-up early (second instance, no camera).
  bool TerminateRequested() const { return FTerminateRequested; }
  void RequestTerminate() { FTerminateRequested = true; }
  bool FirstRun() const { return FFirstRun; }
  // The first-run language choice (1..3): loads it and saves the set.
  void FinishFirstRun(int language);

  // Loading a set into the running program.
  void ApplySet();
  void CompleteSet();
  void ApplyTexts();
  void LoadLanguage(int n);
  void SwitchLanguage(int n);
  void FormResize();

  // Cameras.
  void ConnectCameras();
  int ConnectCamera(int camera, int deviceIndex);
  void DisconnectCamera(int camera);
  int ClassifyCamera(int camera);
  bool IsCameraBound(int camera) const;

  // Camera properties and capture format.
  void SetCameraProperty(int camera, int kind, int index, int value);
  void SaveCameraProperties(int camera);
  void SetCaptureFormat(int camera, int frameInterval, int width, int height);
  void ReadCaptureFormat(int camera);
  // Waits, letting timers and other events run meanwhile.
  void DelayWithMessages(int milliseconds);

  // Display mode while the program runs.
  void SaveDisplayMode();
  void SwitchDisplayMode();
  void RestoreDisplayMode();

  // The text of line n of the active table, for display.
  QString Text(int n) const;
  // One of the program's own texts, in the active language.
  QString OwnText(lang::ProgramText text) const;

  Pane& PaneAt(int digit) { return FPanes[digit == 2 ? 1 : 0]; }
  CameraSlot& Camera(int camera) { return *FCameras[camera == 2 ? 1 : 0]; }
  // The camera shown in a pane: the upper pane shows FShowCameraNum.
  int CameraOfPane(int digit) const;

  // Controls, named as their object names.
  QWidget* Panel1 = nullptr;
  QWidget* Panel2 = nullptr;
  PaneImage* CCD1 = nullptr;
  PaneImage* CCD2 = nullptr;
  LedDisplay* Led_Status1 = nullptr;
  LedDisplay* Led_Status2 = nullptr;
  StatusBar* RzStatusBar1 = nullptr;
  StatusBar* RzStatusBar2 = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  QTimer* NowTimer = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QMenu* PopupMenu3 = nullptr;
  QAction* Menu_Inspect = nullptr;
  QAction* Menu_ChangeColor = nullptr;
  QAction* Menu_Repeat = nullptr;
  QAction* Menu_DeleteShape = nullptr;

  // Shared state.
  ProgramFolder FAppDir;
  TMemIniFile FSetIni;
  lang::TextTable FTexts;
  std::unique_ptr<platform::TSysDevEnum> FDevEnum;
  int FShowCameraNum = 1;
  int FActiveCamera = 1;
  int FClickedCamera = 0;
  bool FSaveLines = false;
  bool FSinglePanel = false;
  bool FAutoChangeResolution = false;
  bool FSetModified = false;
  bool FShowInfo = false;
  bool FLiveView = true;
  bool FFirstRun = false;
  bool FPasteReady = false;
  std::int32_t FPenColor = 0x0000FF;
  int FLineWidth = 1;
  int FClearWidth = 2;
  double FConvRate = 1.0;
  std::int64_t FPerfFrequency = 1000000000;

 public slots:
  // Pane menu handlers; the sender's digit picks the pane.
  void Menu_Stretch1Click();
  void Menu_Stretch2Click();
  void Menu_Mirror1Click();
  void Menu_Mirror2Click();
  void Menu_Flip1Click();
  void Menu_Flip2Click();
  void Menu_Filter1Click();
  void Menu_Filter2Click();
  void Menu_Pin1Click();
  void Menu_Pin2Click();
  void Menu_Pos1Click();
  void Menu_Pos2Click();
  void Menu_Save1Click();
  void Menu_Save2Click();
  void Menu_SingleClick();
  void Menu_SwitchClick();
  void Menu_Language_Cht1Click();
  void Menu_Language_Chs1Click();
  void Menu_Language_Eng1Click();
  void Menu_VersionClick();
  void Menu_Exit1Click();
  void Menu_SaveSetClick();
  void Timer1Timer();
  void Timer2Timer();
  void NowTimerTimer();

  // Keys of the panes.
  void ToggleLiveView();
  void StepFrame();
  void ToggleInfo();
  void QuickSnapshot();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildPane(Pane& pane);
  void BuildPaneMenu(Pane& pane);
  void BuildShapeMenu();
  void BuildStatusLine(Pane& pane);
  void CheckSingleInstance();
  void ShutDown();
  void ShutDownCameras();

  void TogglePaneStretch(int digit);
  void TogglePaneOrientation(int digit, int bit);
  void FrameTick(int digit);
  void DrawInfo(Pane& pane, QImage& shown);
  void StartTimers();
  void ShowPicturePaneItems(Pane& pane);
  void ShowViewModeItems();
  void FollowScreenSizes();
  // The high-resolution counter, in FPerfFrequency units.
  static std::int64_t ReadCounter();
  // Lets events run until `done` holds or the time is up.
  void WaitWithMessages(int milliseconds, const std::function<bool()>& done);
  void SetPaneTimerPeriod(Pane& pane, int milliseconds);
  void StartPaneTimer(Pane& pane);
  void PushStoredSettings(int camera);
  void FilterCommand(int camera);
  void ResolutionCommand(int camera);
  void ViewPositionCommand(int digit);
  int PaneOfCamera(int camera) const;
  QImage SnapshotPicture(int digit);
  void SavePaneWithDialog(int digit);
  void SaveSnapshot(const QImage& picture, const QString& file);
  QString QuickSnapshotFolder() const;

  std::array<Pane, 2> FPanes;
  std::array<std::unique_ptr<CameraSlot>, 2> FCameras;
  platform::SingleInstance* FInstance = nullptr;
  bool FTerminateRequested = false;
  bool FShutDown = false;
  bool FShownOnce = false;
  bool FLayoutBusy = false;
  DisplayModeMemory FDisplayModeMemory;
  // A set file that existed but could not be read at start: never replaced.
  std::string FUnreadableSetFile;
  QString FSetUnreadMessage;
};

// The program's single instances of its windows.
extern TMainForm* MainForm;

}  // namespace orvanto::ui
