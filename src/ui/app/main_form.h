#pragma once
// TMainForm: the borderless main window with its two camera panes, their
// context menus and status lines, the clock and the per-pane frame timers.
// The window is the hub the other windows reach through MainForm; the work
// of each pane is done once, in PaneView, for both panes.

#include <QImage>
#include <QSize>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/app/display_switch.h"
#include "core/app/pane_numbers.h"
#include "core/app/program_folder.h"
#include "core/base/ini_file.h"
#include "core/camera/camera_props.h"
#include "core/inspect/image_steps.h"
#include "core/lang/language.h"
#include "core/lang/program_texts.h"
#include "core/shapes/coordinates.h"
#include "core/shapes/shape_editor.h"
#include "platform/camera/capture_graph.h"
#include "platform/camera/dev_enum.h"
#include "ui/app/pane_view.h"

class QAction;
class QMenu;
class QSocketNotifier;
class QTimer;

namespace orvanto::platform {
class SingleInstance;
}

namespace orvanto::ui {

class ShapeLayer;
class ResultsRecorder;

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

  // Cameras. The results keep the numbers callers have always compared.
  enum ConnectResult : int { kConnected = 0, kTryNextDevice = 1, kNoDeviceAtIndex = -1 };
  enum ClassifyResult : int {
    kNoSuchSlot = -2,
    kSlotUnbound = -1,
    kKnownVendor = 0,
    kUnknownVendor = 1
  };
  void ConnectCameras();
  ConnectResult ConnectCamera(CameraNumber camera, int deviceIndex);
  void DisconnectCamera(CameraNumber camera);
  ClassifyResult ClassifyCamera(CameraNumber camera);
  bool IsCameraBound(CameraNumber camera) const;

  // Camera properties and capture format.
  void SetCameraProperty(CameraNumber camera, int kind, int index, int value);
  void SaveCameraProperties(CameraNumber camera);
  void SetCaptureFormat(CameraNumber camera, int frameInterval, int width, int height);
  void ReadCaptureFormat(CameraNumber camera);
  // Waits, letting timers and other events run meanwhile.
  void DelayWithMessages(int milliseconds);

  // Why the cameras that could not be bound at the last connection failed.
  struct CameraFault {
    platform::DeviceInfo device;
    Status why;
  };
  // The sentence for one failed camera, in the active language.
  QString CameraFaultMessage(const platform::DeviceInfo& device, const Status& why) const;
  // Cameras were plugged in: a camera a slot lost that came back (on the same
  // USB port, else of the same vendor and product) is bound to its slot again
  // with the set's settings, and its pane goes on.
  void CamerasArrived();
  // Whether the slot's camera was pulled out and has not come back.
  bool CameraLost(CameraNumber camera) const;

  // Display mode while the program runs.
  void SaveDisplayMode();
  void SwitchDisplayMode();
  void RestoreDisplayMode();

  // The text of line n of the active table, for display.
  QString Text(int n) const;
  // One of the program's own texts, in the active language.
  QString OwnText(lang::ProgramText text) const;

  PaneView& PaneAt(PaneNumber pane) { return *FPanes[pane.index()]; }
  // The shapes on both panes and their editor.
  ShapeLayer& Shapes() { return *FShapes; }
  // The results of the inspecting panes (null when the program folder
  // could not be prepared).
  ResultsRecorder* Results() { return FResults.get(); }
  // Carries out a command of the global keys.
  void RunKeyCommand(shapes::KeyCommand command);
  // A pane's picture as the snapshots save it: with the shapes painted in
  // when "Save Lines" is on.
  QImage SnapshotOf(PaneNumber pane) const;
  CameraSlot& Camera(CameraNumber camera) { return *FCameras[camera.index()]; }
  // The camera shown in a pane: the upper pane shows FShowCameraNum.
  CameraNumber CameraOfPane(PaneNumber pane) const;
  PaneNumber PaneOfCamera(CameraNumber camera) const;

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
  void Menu_Start1Click();
  void Menu_Start2Click();
  void Menu_ResetCounters1Click();
  void Menu_ResetCounters2Click();
  void Menu_ResultsClick();
  void Menu_Sim1Click();
  void Menu_Sim2Click();
  void Menu_SingleClick();
  void Menu_SwitchClick();
  void Menu_Language_Cht1Click();
  void Menu_Language_Chs1Click();
  void Menu_Language_Eng1Click();
  void Menu_VersionClick();
  void Menu_Exit1Click();
  void Menu_SaveSetClick();
  void Menu_SaveNewSetClick();
  void Menu_LoadSetClick();
  // Shapes: the palette, clearing a pane, the "Save Lines" switch, the
  // shape menu.
  void Menu_AddLine1Click();
  void Menu_ClearAll1Click();
  void Menu_ClearAll2Click();
  void Menu_SaveLineClick();
  void Menu_DeleteShapeClick();
  // Shape colour and repeat patterns.
  void Menu_ColorClick();
  void Menu_ChangeColorClick();
  void Menu_RepeatClick();
  void RzColorPickerChange(shapes::TColor color);
  // The inspection settings of the selected frame.
  void Menu_InspectClick();
  // The coordinate systems of the read-outs.
  void Menu_CoordinatePixelClick();
  void Menu_CoordinateImperialClick();
  void Menu_CoordinateMetricClick();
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
  void ConnectPane(PaneView& pane);
  void BuildShapeMenu();
  void CheckSingleInstance();
  void ShutDown();
  void ShutDownCameras();

  void TogglePaneStretch(PaneNumber pane);
  void TogglePaneOrientation(PaneNumber pane, int bit);
  void FrameTick(PaneNumber pane);
  void SwitchInspection(PaneNumber pane);
  void ResetCounters(PaneNumber pane);
  void SwitchFileSource(PaneNumber pane);
  // The shape list a pane's inspection pass walks (none before the shape
  // lists are on screen).
  const shapes::ShapeList* PaneShapes(PaneNumber pane) const;
  void StartTimers();
  void ShowViewModeItems();
  void FollowScreenSizes();
  // Lets events run until `done` holds or the time is up.
  void WaitWithMessages(int milliseconds, const std::function<bool()>& done);
  void PushStoredSettings(CameraNumber camera);
  void RebindLostCameras();
  void ReconnectCamera(CameraNumber camera, int deviceIndex);
  // Tells the operator that the camera is gone; false when it is not.
  bool CameraGone(CameraNumber camera);
  void PushStoredProperty(CameraNumber camera, const camera::PropertyInfo& property);
  void FilterCommand(CameraNumber camera);
  void ResolutionCommand(CameraNumber camera);
  void ViewPositionCommand(PaneNumber pane);
  void SavePaneWithDialog(PaneNumber pane);
  void SaveSnapshot(const QImage& picture, const QString& file);
  void LoadSet(const std::string& name);
  // The coordinate system shown now, from the system panes and FConvRate.
  shapes::Coordinates ActiveCoordinates() const;
  void ShowCoordinates(const shapes::Coordinates& coordinates);
  void UseCoordinates(const std::optional<shapes::Coordinates>& chosen);
  void AskCoordinates(shapes::CoordinateSystem system);

  // Records why the slot's device failed and answers "try the next one".
  ConnectResult CameraFailed(CameraNumber camera, const Status& why);
  void ShowCameraFaults();

  std::array<std::unique_ptr<PaneView>, 2> FPanes;
  // Counters, NG pictures, journal and broker of the inspecting panes.
  std::unique_ptr<ResultsRecorder> FResults;
  std::vector<CameraFault> FCameraFaults;
  // The size a camera delivers where the set holds one it refused (the
  // operator kept the stored size): the layout uses it while it lasts.
  std::array<std::optional<QSize>, 2> FDeliveredSize;
  // The camera a slot lost, until it is bound again.
  std::array<std::optional<platform::DeviceInfo>, 2> FLostDevice;
  std::unique_ptr<platform::DeviceWatch> FDeviceWatch;
  QSocketNotifier* FWatchNotifier = nullptr;
  std::array<std::unique_ptr<CameraSlot>, 2> FCameras;
  ShapeLayer* FShapes = nullptr;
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
