#pragma once
// One camera pane of the main window (pane 1 the upper, pane 2 the lower):
// its panel, picture, LED read-out, status line, frame timer and context
// menu, and what it does on each tick: take the newest frame of the camera it
// shows, turn it by its orientation code and show it with the information
// overlay. Object names carry the pane's digit ("CCD1", "Menu_Save2").

#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/app/pane_numbers.h"
#include "core/base/ini_file.h"
#include "core/inspect/image_steps.h"
#include "core/inspect/inspect_pane.h"
#include "core/lang/language.h"
#include "core/lang/program_texts.h"
#include "core/shapes/shape_record.h"
#include "platform/camera/capture_graph.h"

class QAction;
class QMenu;
class QTimer;
class QWidget;

namespace orvanto::ui {

class LedDisplay;
class PaneImage;
class StatusBar;
class StatusPane;

// The items of one pane's context menu (PopupMenu1 or PopupMenu2).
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
  QAction* Menu_ResetCounters = nullptr;  // the results of the pane's passes
  QAction* Menu_Results = nullptr;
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

// What the main window lends a pane for one tick.
class ResultsRecorder;

struct PaneTick {
  const lang::TextTable& texts;
  const TMemIniFile& set;
  bool cameraLost = false;  // the camera shown was pulled out and is not back
  bool liveView = true;
  bool showInfo = false;
  std::int64_t perfFrequency = 1000000000;
  // The pane's shape list for its inspection pass (none: no pass), whether
  // its camera is bound, and the line shapes' margin.
  const shapes::ShapeList* shapes = nullptr;
  bool cameraBound = true;
  int clearWidth = 2;
  // Where the passes of an inspecting pane are counted and logged.
  ResultsRecorder* results = nullptr;
};

class PaneView {
 public:
  // Builds the pane's widgets inside `form`; `menuOwner` owns the menus.
  PaneView(PaneNumber number, QWidget* form);
  PaneView(const PaneView&) = delete;
  PaneView& operator=(const PaneView&) = delete;

  PaneNumber number() const { return number_; }

  // One tick of the pane's timer with the camera it shows (its filter and
  // grabber): a camera that went away, or sends nothing for a while, is
  // said in the error status while the last picture stays.
  void Tick(platform::TSampleGrabber& grabber, const platform::TFilter& filter,
            const PaneTick& tick);
  // The picture as shown (transformed frame with the overlay), for snapshots.
  QImage SnapshotPicture() const;

  // Switches the pane's inspection: the LED shows (empty) while it is on.
  void SetInspecting(bool on);
  // The file source: the pictures shown in turn, one per tick, instead of
  // the camera's frames while the list is not empty.
  void SetFileSource(std::vector<QImage> pictures);
  std::vector<QImage> FSimPictures;
  int FSimIndex = 0;  // the next picture

  // The view toggles: the picture's state; the caller records the keys.
  void ToggleStretch();
  void ToggleOrientation(int bit);
  // Captions and check marks of the stretch, mirror and flip items.
  void ShowPictureItems(const lang::TextTable& texts);

  // A period of 0 ms stops the timer rather than ticking without pause.
  void SetTimerPeriod(int milliseconds);
  void StartTimer();
  // Restarts the frame-rate measurement (the counter's value now).
  void RestartRate(std::int64_t now);
  // The error status: the start message of the pane's slot, or what is
  // wrong with a camera (a short text, the whole sentence as tool tip).
  // ShowCameraStatus shows it again, in the active language; the start
  // message only when `started`.
  void ShowCameraStarted(const lang::TextTable& texts);
  void ShowCameraFault(const lang::TextTable& texts, const platform::DeviceInfo& device,
                       const Status& why);
  void ShowCameraStatus(const lang::TextTable& texts, bool started);
  // What keeps the pane's pass from inspecting (a picture the steps cannot
  // grab, a frame outside the picture, a repeat pattern past the limit),
  // said once in the error status while it lasts; the status goes back to
  // the camera's when the pass works again.
  struct PassFault {
    int message = 0;  // a step's text number, or 0
    std::optional<inspect::RepeatPattern> repeat;
    bool operator==(const PassFault&) const = default;
    explicit operator bool() const { return message != 0 || repeat.has_value(); }
  };
  static PassFault PassFaultOf(const inspect::PaneResult& pass);
  bool CameraLost() const { return lost_; }
  // The frame rate the information overlay shows ("29.97 fps").
  const QString& RateText() const { return rateText_; }

  // The high-resolution counter, in nanoseconds.
  static std::int64_t ReadCounter();

  QWidget* Panel = nullptr;
  PaneImage* CCD = nullptr;
  LedDisplay* Led_Status = nullptr;
  StatusBar* RzStatusBar = nullptr;
  StatusPanes status;
  QTimer* Timer = nullptr;
  QMenu* PopupMenu = nullptr;
  PaneMenu menu;
  QImage FPaneBitmap;           // the frame as acquired and transformed
  inspect::WorkArea FWorkRows;  // the pane's image analysis work area
  bool FInspecting = false;
  bool FSimulating = false;

 private:
  void BuildStatusLine();
  void BuildMenu(QWidget* form);
  void DrawInfo(QImage& shown, const PaneTick& tick);
  void InspectShown(QImage& shown, const PaneTick& tick);
  void ShowPassFault(const lang::TextTable& texts);

  PaneNumber number_;
  // Two picture buffers: the one shown and the one the next frame goes to.
  QImage buffers_[2];
  int front_ = 0;
  PassFault passFault_;
  const platform::TSampleGrabber* lastGrabber_ = nullptr;
  std::uint64_t taken_ = 0;  // the grabber's mark of the frame taken last
  std::int64_t rateStart_ = 0;
  float rateFrames_ = 1.0e-7f;
  // The camera shown was gone, or silent, at the last tick.
  bool lost_ = false;
  bool stalled_ = false;
  struct Fault {
    platform::DeviceInfo device;
    Status why;
  };
  std::optional<Fault> fault_;  // what the error status says, if not the start
  QString rateText_;            // the last measured frame rate
};

}  // namespace orvanto::ui
