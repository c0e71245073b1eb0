/*
 * Builds one camera pane's widgets, status line, timer and context menu, and does the pane's work
 * on each timer tick. A tick takes the next picture from the file source or from the camera's
 * grabber into the back buffer and swaps it to the front. It then tracks whether the camera is
 * lost or stalled, runs the inspection pass, draws the overlay and hands the result to the
 * PaneImage. Frames already turned the way the pane shows them are wrapped without a copy; the
 * others are copied and turned. The status line shows a camera fault first, then a fault of the
 * pass, then the start message. TMainForm calls Tick from the pane's timer and passes the shared
 * state in a PaneTick.
 */
#include "ui/app/pane_view.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <chrono>
#include <cstring>

#include "core/app/set_keys.h"
#include "core/camera/frame_transform.h"
#include "core/inspect/inspect_pane.h"
#include "core/lang/text_ids.h"
#include "ui/app/led_display.h"
#include "ui/app/pane_image.h"
#include "ui/app/status_bar.h"
#include "ui/camera/camera_fault_text.h"
#include "ui/inspect/pane_pass_paint.h"
#include "ui/lang/ui_text.h"
#include "ui/results/results_recorder.h"
#include "ui/shapes/figure_painter.h"

namespace orvanto::ui {

using namespace lang::text;

namespace {

// For example, ("Panel", 2) gives "Panel2"; both panes' widgets carry their digit in their object
// names.
QString Numbered(const char* name, int digit) {
  return QString::fromLatin1(name) + QString::number(digit);
}

QAction* AddItem(QMenu* menu, const QString& name) {
  auto* action = menu->addAction(QString());
  action->setObjectName(name);
  return action;
}

// The submenu's action gets the same name as the submenu.
QMenu* AddSubmenu(QMenu* menu, const QString& name) {
  auto* sub = menu->addMenu(QString());
  sub->setObjectName(name);
  sub->menuAction()->setObjectName(name);
  return sub;
}

// A camera frame as a picture without copying it. The picture holds the
// frame, so the capture thread reads no new frame into it while the picture
// or a copy of it lives; drawing on a copy gives that copy its own pixels.
QImage SharedPicture(std::shared_ptr<const platform::CameraFrame> frame) {
  using Held = std::shared_ptr<const platform::CameraFrame>;
  // The held shared_ptr stays on the heap until QImage's cleanup function deletes it, which
  // happens when the last image sharing these bytes goes away.
  auto* held = new Held(std::move(frame));
  const platform::CameraFrame& f = **held;
  return QImage(
      f.bytes.data(), f.width, f.height, f.stride, QImage::Format_BGR888,
      [](void* info) { delete static_cast<Held*>(info); }, held);
}

}  // namespace

PaneView::PaneView(PaneNumber number, QWidget* form) : number_(number) {
  const int d = number.value();
  Panel = new QWidget(form);
  Panel->setObjectName(Numbered("Panel", d));
  // Starting geometry only; the lower pane begins directly below the upper one.
  Panel->setGeometry(0, d == 1 ? 0 : 320, 800, 320);
  Panel->setAutoFillBackground(true);
  QPalette pal = Panel->palette();
  pal.setColor(QPalette::Window, Qt::black);
  Panel->setPalette(pal);

  CCD = new PaneImage(Panel);
  CCD->setObjectName(Numbered("CCD", d));
  CCD->setGeometry(0, 0, 800, 301);
  CCD->setContextMenuPolicy(Qt::CustomContextMenu);

  Led_Status = new LedDisplay(Panel);
  Led_Status->setObjectName(Numbered("Led_Status", d));
  Led_Status->setGeometry(684, 0, 116, 69);
  // Hidden until SetInspecting turns inspection on.
  Led_Status->hide();

  BuildStatusLine();

  // Parented to the form, not the panel. SetTimerPeriod later replaces the interval set here.
  Timer = new QTimer(form);
  Timer->setObjectName(Numbered("Timer", d));
  Timer->setInterval(66);
  Timer->setTimerType(Qt::PreciseTimer);

  BuildMenu(form);
}

void PaneView::BuildStatusLine() {
  const int d = number_.value();
  RzStatusBar = new StatusBar(Panel);
  RzStatusBar->setObjectName(Numbered("RzStatusBar", d));
  RzStatusBar->setGeometry(0, 301, 800, 19);
  // Pane 1's status panes are named "RzStatusPanel_…" and every other pane's "RzStatusPanel2_…".
  const QString prefix =
      d == 1 ? QStringLiteral("RzStatusPanel_") : QStringLiteral("RzStatusPanel2_");
  const auto centre = Qt::AlignCenter;
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  StatusPanes& s = status;
  StatusBar* bar = RzStatusBar;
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

void PaneView::BuildMenu(QWidget* form) {
  const int d = number_.value();
  PaneMenu& m = menu;
  QMenu* popup = new QMenu(form);
  popup->setObjectName(Numbered("PopupMenu", d));
  PopupMenu = popup;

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
  m.Menu_Inspect->addSeparator();
  m.Menu_ResetCounters = AddItem(m.Menu_Inspect, Numbered("Menu_ResetCounters", d));
  m.Menu_Results = AddItem(m.Menu_Inspect, Numbered("Menu_Results", d));
  popup->addSeparator();
  m.Menu_Save = AddItem(popup, Numbered("Menu_Save", d));
  m.Menu_ClearAll = AddItem(popup, Numbered("Menu_ClearAll", d));
  m.Menu_LoadSet = AddItem(popup, Numbered("Menu_LoadSet", d));
  m.Menu_SaveSet = AddItem(popup, Numbered("Menu_SaveSet", d));
  m.Menu_SaveNewSet = AddItem(popup, Numbered("Menu_SaveNewSet", d));
  popup->addSeparator();
  m.Menu_UsedProject = AddSubmenu(popup, Numbered("Menu_UsedProject", d));
  m.Menu_PName = AddItem(m.Menu_UsedProject, Numbered("Menu_PName", d));
  // Display only: ApplyTexts writes the set name into it.
  m.Menu_PName->setEnabled(false);
  m.Menu_Version = AddItem(popup, Numbered("Menu_Version", d));
  popup->addSeparator();
  m.Menu_Exit = AddItem(popup, Numbered("Menu_Exit", d));
}

// Nanoseconds from the steady clock; DrawInfo divides differences of these by tick.perfFrequency.
std::int64_t PaneView::ReadCounter() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void PaneView::Tick(platform::TSampleGrabber& grabber, const platform::TFilter& filter,
                    const PaneTick& tick) {
  // With live view off the timer stops, but this tick still runs to the end.
  if (!tick.liveView) Timer->stop();
  // A different grabber means another camera now feeds the pane, so taken_ restarts at 0 for it.
  if (&grabber != lastGrabber_) {  // the pane shows the other camera now
    lastGrabber_ = &grabber;
    taken_ = 0;
  }
  // The camera's capture thread turns its frames as this pane shows them,
  // so a new frame is shown as it arrives, nothing copied. A frame turned
  // otherwise (read before the pane's orientation changed, or for the pane
  // that showed this camera before) is copied once into the picture buffer
  // the pane does not show, turned the rest of the way in the same pass.
  // Nothing is copied while no frame came. The file source gives its next
  // picture instead.
  QImage& back = buffers_[1 - front_];
  const int code = CCD->tag();
  // The grabber is given the pane's current orientation, so later frames arrive already turned.
  grabber.SetTurn(code);
  auto copyInto = [&back](const uint8_t* bytes, int width, int height, int stride, int turn) {
    // The buffer is reused unless something (a snapshot, the picture of a
    // dialog) still holds it.
    if (back.width() != width || back.height() != height ||
        back.format() != QImage::Format_BGR888 || !back.isDetached())
      back = QImage(width, height, QImage::Format_BGR888);
    // Converts the frame into the back buffer, applying the given turn.
    camera::CopyFrame(bytes, stride, back.bits(), static_cast<int>(back.bytesPerLine()), width,
                      height, turn);
  };
  // When the file source is on but its list is empty, the camera is used.
  const bool fromFile = FSimulating && !FSimPictures.empty();
  if (fromFile) {
    // Keeps the index in range before reading. With 3 pictures the order is 0, 1, 2, 0 and so on.
    if (FSimIndex >= static_cast<int>(FSimPictures.size())) FSimIndex = 0;
    const QImage& next = FSimPictures[static_cast<size_t>(FSimIndex)];
    // With no turn, or with a picture not in BGR888, the picture is used as it is.
    if (code == 0 || next.format() != QImage::Format_BGR888)
      back = next;  // shared with the list: nothing is drawn into it
    else
      copyInto(next.constBits(), next.width(), next.height(), static_cast<int>(next.bytesPerLine()),
               code);
    FSimIndex = (FSimIndex + 1) % static_cast<int>(FSimPictures.size());
  }
  bool fresh = fromFile;
  if (!fromFile) {
    if (std::shared_ptr<const platform::CameraFrame> f = grabber.ShareNewFrame(taken_)) {
      fresh = true;
      // A frame that already has the pane's turn and a stride that is a multiple of 4 is wrapped
      // without a copy. Any other frame is copied with code ^ turn. For example, a frame turned
      // with mirror (1) for a pane that wants mirror and flip (3) needs 3 ^ 1 = 2, so only a flip.
      if (f->turn == code && f->stride % 4 == 0)
        back = SharedPicture(std::move(f));
      else  // mirror and flip commute and undo themselves
        copyInto(f->bytes.data(), f->width, f->height, f->stride, code ^ f->turn);
    }
  }
  // The buffers swap only when a new picture came; otherwise the previous front buffer is drawn
  // again.
  if (fresh) {
    front_ = 1 - front_;
    FPaneBitmap = buffers_[front_];
  }
  // A camera that went away, or sends nothing, keeps its last frame; the
  // status says so until it delivers again.
  const platform::TFilterGraph& graph = filter.FilterGraph();
  const bool lost = tick.cameraLost || grabber.DeviceLost();
  const bool stalled = !lost && graph.Stalled();
  // The status changes only on a transition, so it is not rewritten every tick and text written
  // elsewhere stays in place.
  if (lost != lost_ || stalled != stalled_) {
    lost_ = lost;
    stalled_ = stalled;
    // An empty DeviceInfo stands in when no device is bound.
    const platform::DeviceInfo device = filter.BaseFilter().value_or(platform::DeviceInfo{});
    if (lost)
      ShowCameraFault(tick.texts, device, {StatusCode::DeviceLost, device.path});
    else if (stalled)
      ShowCameraFault(tick.texts, device, {StatusCode::DeviceStalled, device.path});
    else
      ShowCameraStarted(tick.texts);
  }
  // Nothing is drawn before the first picture arrives.
  if (FPaneBitmap.isNull()) return;
  // The picture shares the bitmap's data until something draws on it; the
  // pass and the overlay draw on the shown picture only.
  QImage shown = FPaneBitmap;
  // shown shares FPaneBitmap's data; drawing on it gives it its own copy.
  InspectShown(shown, tick);
  if (tick.showInfo) DrawInfo(shown, tick);
  CCD->setPicture(shown);
}

// The pane's inspection pass over the frame, drawn into the shown picture,
// and the LED read-out.
void PaneView::InspectShown(QImage& shown, const PaneTick& tick) {
  // Without shapes there is no pass and no update of the LED.
  if (tick.shapes == nullptr) return;
  inspect::PaneInput in;
  // The pass reads the pane bitmap at 24 bits per pixel, not the picture being drawn on.
  in.frame = {const_cast<uint8_t*>(FPaneBitmap.constBits()), FPaneBitmap.width(),
              FPaneBitmap.height(), FPaneBitmap.bytesPerLine(), 24};
  in.pictureLeft = CCD->x();
  in.pictureTop = CCD->y();
  in.records = tick.shapes;
  in.cameraBound = tick.cameraBound;
  in.inspecting = FInspecting;
  in.clearWidth = tick.clearWidth;
  in.texts = inspect::VerdictTextsOf(tick.texts);
  const auto start = std::chrono::steady_clock::now();
  const inspect::PaneResult pass = inspect::InspectPane(in, FWorkRows);
  if (!pass.processed) return;
  // The status is refreshed only when the pass's fault changes. ShowCameraStatus still gives a
  // camera fault priority.
  if (PassFault fault = PassFaultOf(pass); fault != passFault_) {
    passFault_ = fault;
    ShowCameraStatus(tick.texts, true);
  }
  if (!pass.items.empty()) {
    // Calling bits() on the non-const image detaches it, so painting leaves FPaneBitmap untouched.
    shown.bits();  // the shown picture gets its own pixels
    PaintPanePass(shown, pass, tick.texts.language());
  }
  // Results are recorded only while inspecting. The duration runs from before the pass until now,
  // so it includes the painting.
  if (tick.results != nullptr && FInspecting)
    tick.results->Passed(number_, pass, std::chrono::steady_clock::now() - start, shown,
                         results::Clock::now());
  Led_Status->setCaption(QString::fromStdString(pass.ledCaption));
  // Without a colour from the pass the LED keeps its last one.
  if (pass.ledColor) {
    Led_Status->setOnColor(ToQColor(*pass.ledColor));
  }
}

void PaneView::SetFileSource(std::vector<QImage> pictures) {
  FSimPictures = std::move(pictures);
  FSimIndex = 0;
  // An empty list turns the file source off.
  FSimulating = !FSimPictures.empty();
}

void PaneView::SetInspecting(bool on) {
  FInspecting = on;
  // The caption is cleared on every change, and the LED is visible only while inspecting.
  Led_Status->setCaption(QString());
  Led_Status->setVisible(on);
}

void PaneView::DrawInfo(QImage& shown, const PaneTick& tick) {
  auto text = [&tick](int n) { return UiText(tick.texts, n); };
  QPainter p(&shown);
  p.setPen(Qt::yellow);
  // Text is placed relative to the picture, so it stays at the panel's visible corner. A picture
  // moved to x = -100 puts the text at x = 102 in the picture, which is 2 pixels from the panel's
  // edge; y is adjusted by top the same way.
  const int x = 2 - CCD->x();
  const int top = CCD->y();
  const QFontMetrics fm(p.font());
  auto out = [&](int y, const QString& line) { p.drawText(x, y - top + fm.ascent(), line); };
  // A depth of 8 gives the mono mark, and any other depth the RGB mark.
  QString info = text(kInformation) + text(shown.depth() == 8 ? kMonoMark : kRgbMark);
  // The marks come from the settings keys, not from the widget.
  info += text(ReadKey(tick.set, number_, keys::Stretch) ? kStretchMark : kNoMark);
  info += text(ReadKey(tick.set, number_, keys::Mirror) ? kMirrorMark : kNoMark);
  info += text(ReadKey(tick.set, number_, keys::Flip) ? kFlipMark : kNoMark);
  out(16, info + QStringLiteral(" "));
  out(30, text(kResolution) +
              QStringLiteral("%1 x %2 ").arg(FPaneBitmap.width()).arg(FPaneBitmap.height()));
  out(44, text(kOrientation) + QStringLiteral("X: %1, Y: %2 ").arg(-CCD->x()).arg(-CCD->y()));

  const std::int64_t now = ReadCounter();
  // A lost camera shows 0.00 fps and restarts the count from this tick.
  if (lost_) {
    // No frames come from a camera that is gone.
    rateText_ = QString::number(0.0, 'f', 2) +
                (number_ == kUpperPane ? QStringLiteral(" fps ") : QStringLiteral(" fps"));
    rateFrames_ = 1.0f;
    rateStart_ = now;
    out(2, text(kFrameRate) + rateText_);
    return;
  }
  // elapsed is the counter difference divided by tick.perfFrequency. Past 0.5 the rate becomes
  // frames / elapsed: for example, 8 frames over 0.52 gives 15.38. The count then restarts at 1
  // for this tick. Frames are counted only on ticks that draw the info.
  const float elapsed =
      static_cast<float>(now - rateStart_) / static_cast<float>(tick.perfFrequency);
  if (elapsed > 0.5f) {
    const float rate = rateFrames_ / elapsed;
    rateText_ = QString::number(static_cast<double>(rate), 'f', 2) +
                (number_ == kUpperPane ? QStringLiteral(" fps ") : QStringLiteral(" fps"));
    rateFrames_ = 1.0f;
    rateStart_ = now;
  } else {
    rateFrames_ += 1.0f;
  }
  out(2, text(kFrameRate) + rateText_);
}

// A deep copy, so the snapshot survives the frames that follow.
QImage PaneView::SnapshotPicture() const { return CCD->picture().copy(); }

void PaneView::ToggleStretch() { CCD->setStretch(!CCD->stretch()); }

// Sets or clears the bit by adding or subtracting it. Tag 1 with bit 2 becomes 3; tag 3 with bit 1
// becomes 2.
void PaneView::ToggleOrientation(int bit) {
  const bool on = (CCD->tag() & bit) == 0;
  CCD->setTag(on ? CCD->tag() + bit : CCD->tag() - bit);
}

void PaneView::ShowPictureItems(const lang::TextTable& texts) {
  const bool stretched = CCD->stretch();
  const int tag = CCD->tag();
  menu.Menu_Stretch->setText(UiText(texts, stretched ? kNoneStretch : kForceStretch));
  menu.Menu_Stretch->setChecked(stretched);
  // Bit 1 is mirror and bit 2 is flip, as kept in the picture's tag.
  menu.Menu_Mirror->setText(UiText(texts, (tag & 1) ? kDisableMirror : kEnableMirror));
  menu.Menu_Mirror->setChecked(tag & 1);
  menu.Menu_Flip->setText(UiText(texts, (tag & 2) ? kDisableFlip : kEnableFlip));
  menu.Menu_Flip->setChecked(tag & 2);
}

void PaneView::SetTimerPeriod(int milliseconds) {
  Timer->setInterval(milliseconds);
  // A zero or negative period stops the timer. Since the interval is kept, StartTimer will not
  // restart it.
  if (milliseconds <= 0) Timer->stop();
}

void PaneView::StartTimer() {
  if (Timer->interval() > 0) Timer->start();
}

void PaneView::RestartRate(std::int64_t now) { rateStart_ = now; }

void PaneView::ShowCameraStarted(const lang::TextTable& texts) {
  // Clears the fault and the lost and stalled flags, so the next Tick compares against a running
  // camera.
  fault_.reset();
  lost_ = false;
  stalled_ = false;
  status.Error->setText(
      UiText(texts, number_ == kUpperPane ? kCcd1InitialSucceed : kCcd12InitialSucceed));
  status.Error->setToolTip(QString());
}

void PaneView::ShowCameraFault(const lang::TextTable& texts, const platform::DeviceInfo& device,
                               const Status& why) {
  // The fault stays until ShowCameraStarted clears it.
  fault_ = Fault{device, why};
  ShowCameraStatus(texts, false);
}

// The first verdict item that carries a message wins. Without one, the fault is the pattern the
// pass skipped.
PaneView::PassFault PaneView::PassFaultOf(const inspect::PaneResult& pass) {
  PassFault fault;
  for (const inspect::PaneItem& item : pass.items) {
    if (item.kind == inspect::PaneItem::kVerdict && item.message != inspect::kNoMessage) {
      fault.message = item.message;
      return fault;
    }
  }
  fault.repeat = pass.skippedPattern;
  return fault;
}

void PaneView::ShowPassFault(const lang::TextTable& texts) {
  // A message of 0 means the fault is the skipped repeat pattern. Its tooltip shows the requested
  // counts next to the largest allowed, kMaxRepeatCount in each direction.
  if (passFault_.message != 0) {
    status.Error->setText(UiText(texts, passFault_.message));
    status.Error->setToolTip(QString());
  } else {
    const inspect::RepeatPattern& r = *passFault_.repeat;
    status.Error->setText(ProgramUiText(texts, lang::ProgramText::kRepeatTooLargeShort));
    status.Error->setToolTip(ProgramUiText(texts, lang::ProgramText::kRepeatTooLarge)
                                 .arg(QStringLiteral("%1 x %2").arg(r.countX).arg(r.countY))
                                 .arg(QStringLiteral("%1 x %1").arg(inspect::kMaxRepeatCount)));
  }
}

// A camera fault comes first, then a pass fault, then the start message. With started false and
// neither fault, the text is left as it is.
void PaneView::ShowCameraStatus(const lang::TextTable& texts, bool started) {
  if (!fault_) {
    if (passFault_)
      ShowPassFault(texts);
    else if (started)
      ShowCameraStarted(texts);
    return;
  }
  status.Error->setText(ProgramUiText(texts, lang::CameraFaultTextsOf(fault_->why.code()).status));
  status.Error->setToolTip(CameraFaultSentence(texts, fault_->device, fault_->why));
}

}  // namespace orvanto::ui
