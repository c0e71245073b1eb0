// TMainForm: the panes' timers, their orientation and stretch toggles and the
// snapshots. The work of each pane is PaneView's.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include "core/app/set_keys.h"
#include "core/camera/frame_transform.h"
#include "core/lang/text_ids.h"
#include "ui/app/main_form.h"
#include "ui/app/message_box.h"
#include "ui/app/pane_image.h"
#include "ui/app/snapshot.h"
#include "ui/app/status_bar.h"
#include "ui/results/results_recorder.h"
#include "ui/shapes/shape_layer.h"

namespace orvanto::ui {

// The timers belong to panes, not cameras. CameraOfPane picks the slot that feeds each pane, and
// that camera need not have the pane's digit.
void TMainForm::Timer1Timer() { FrameTick(kUpperPane); }
void TMainForm::Timer2Timer() { FrameTick(kLowerPane); }

void TMainForm::FrameTick(PaneNumber pane) {
  const CameraNumber camera = CameraOfPane(pane);
  CameraSlot& slot = Camera(camera);
  // Collects the form-wide state PaneView::Tick needs. shapes and results may be null, and the
  // pane then skips the pass or the recording.
  PaneTick tick{FTexts, FSetIni, CameraLost(camera), FLiveView, FShowInfo, FPerfFrequency};
  tick.shapes = PaneShapes(pane);
  // A pane's pass needs the camera of its own digit (Filter1 for pane 1).
  tick.cameraBound = IsCameraBound(SameDigitCamera(pane));
  tick.clearWidth = FClearWidth;
  tick.results = FResults.get();
  PaneAt(pane).Tick(slot.SampleGrabber, slot.Filter, tick);
}

// Null while no shape layer exists.
const shapes::ShapeList* TMainForm::PaneShapes(PaneNumber pane) const {
  return FShapes != nullptr ? &FShapes->Editor().List(ShapeLayer::EditorPane(pane)) : nullptr;
}

void TMainForm::Menu_Sim1Click() { SwitchFileSource(kUpperPane); }
void TMainForm::Menu_Sim2Click() { SwitchFileSource(kLowerPane); }

void TMainForm::SwitchFileSource(PaneNumber number) {
  const CameraNumber camera = SameDigitCamera(number);
  // Turning the source on opens a file dialog; turning it off only clears the list. The timer
  // stays stopped meanwhile, because processEvents below would otherwise deliver ticks while
  // pictures load.
  if (!IsCameraBound(camera)) return;
  PaneView& pane = PaneAt(number);
  pane.Timer->stop();
  if (FShapes != nullptr) FShapes->ClearSelection();
  const bool wasOn = pane.FSimulating;
  // wasOn is read first because clearing the list sets FSimulating to false.
  pane.SetFileSource({});
  if (!wasOn) {
    const QStringList files = QFileDialog::getOpenFileNames(
        this, QString(), QString::fromStdString(FAppDir.appDir.string()),
        QStringLiteral("Bitmaps (*.bmp)"));
    std::vector<QImage> pictures;
    int unreadable = 0;
    for (const QString& file : files) {
      QImage picture(file);
      // Files that give no picture are counted and skipped. If none can be read, SetFileSource
      // gets an empty list and the source stays off.
      if (picture.isNull()) {
        ++unreadable;
      } else {
        // The pictures take the same BGR888 layout as camera frames, so Tick can copy and turn
        // them like a frame.
        pictures.push_back(picture.convertToFormat(QImage::Format_BGR888));
      }
      // Many pictures take a while: the window keeps answering meanwhile.
      QCoreApplication::processEvents();
    }
    if (unreadable > 0)
      pane.status.Error->setText(OwnText(lang::ProgramText::kPicturesSkipped).arg(unreadable));
    pane.SetFileSource(std::move(pictures));
    if (pane.FSimulating) {
      // The pictures are shown from the pane's corner.
      pane.CCD->move(0, 0);
      // The stored position follows the move, so the next layout keeps the picture at the corner.
      WriteKey(FSetIni, camera, keys::PosX, 0);
      WriteKey(FSetIni, camera, keys::PosY, 0);
    }
  }
  pane.menu.Menu_Sim->setText(
      Text(pane.FSimulating ? lang::text::kDisableFileSource : lang::text::kEnableFileSource));
  // StartTimer starts only when the interval is positive.
  pane.StartTimer();
}

void TMainForm::Menu_Start1Click() { SwitchInspection(kUpperPane); }
void TMainForm::Menu_Start2Click() { SwitchInspection(kLowerPane); }

void TMainForm::SwitchInspection(PaneNumber number) {
  if (!IsCameraBound(SameDigitCamera(number))) return;
  PaneView& pane = PaneAt(number);
  pane.SetInspecting(!pane.FInspecting);
  // The recorder learns of each start, and of each stop together with the time it happened.
  if (FResults) {
    if (pane.FInspecting)
      FResults->Started(number);
    else
      FResults->Stopped(number, results::Clock::now());
  }
  pane.menu.Menu_Start->setText(
      Text(pane.FInspecting ? lang::text::kCloseInspect : lang::text::kStartInspect));
}

void TMainForm::Menu_Stretch1Click() { TogglePaneStretch(kUpperPane); }
void TMainForm::Menu_Stretch2Click() { TogglePaneStretch(kLowerPane); }
void TMainForm::Menu_Mirror1Click() { TogglePaneOrientation(kUpperPane, camera::kMirror); }
void TMainForm::Menu_Mirror2Click() { TogglePaneOrientation(kLowerPane, camera::kMirror); }
void TMainForm::Menu_Flip1Click() { TogglePaneOrientation(kUpperPane, camera::kFlip); }
void TMainForm::Menu_Flip2Click() { TogglePaneOrientation(kLowerPane, camera::kFlip); }

void TMainForm::TogglePaneStretch(PaneNumber number) {
  PaneView& pane = PaneAt(number);
  pane.ToggleStretch();
  // The stored flag is read back from the widget after the toggle. The layout is redone because
  // stretching changes the picture's size, and ApplyTexts refreshes the menu's checks and texts.
  WriteKey(FSetIni, number, keys::Stretch, pane.CCD->stretch());
  FormResize();
  ApplyTexts();
  FSetModified = true;
}

void TMainForm::TogglePaneOrientation(PaneNumber number, int bit) {
  PaneView& pane = PaneAt(number);
  pane.ToggleOrientation(bit);
  // bit is kMirror or kFlip and selects the stored key; the value stored is that bit's state after
  // the toggle.
  WriteKey(FSetIni, number, bit == camera::kMirror ? keys::Mirror : keys::Flip,
           (pane.CCD->tag() & bit) != 0);
  ApplyTexts();
  FSetModified = true;
}

void TMainForm::Menu_Save1Click() { SavePaneWithDialog(kUpperPane); }
void TMainForm::Menu_Save2Click() { SavePaneWithDialog(kLowerPane); }

void TMainForm::SavePaneWithDialog(PaneNumber pane) {
  if (!IsCameraBound(SameDigitCamera(pane))) return;
  // The picture is taken before the dialog opens, so it is the frame shown at the click and not
  // one that arrives while the dialog is up.
  const QImage picture = SnapshotOf(pane);
  const QString file = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("."),
                                                    QStringLiteral("Bitmaps (*.bmp)"));
  if (file.isEmpty()) return;
  QString name = file;
  // A name without a suffix gets .bmp appended: "part1" becomes "part1.bmp", while "part1.png" is
  // kept as given.
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".bmp");
  SaveSnapshot(picture, name);
}

QImage TMainForm::SnapshotOf(PaneNumber pane) const {
  const PaneView& view = *FPanes[pane.index()];
  QImage picture = view.SnapshotPicture();
  // Shapes are drawn only when FSaveLines is set. A null picture is returned untouched.
  if (!FSaveLines || picture.isNull()) return picture;
  // The shapes lie over the picture as shown: a stretched picture is
  // resampled to its shown size first.
  if (view.CCD->stretch() && picture.size() != view.CCD->size())
    picture = picture.scaled(view.CCD->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The picture's position in the panel is passed so the shapes land where they appear on screen.
  // For example, a 1280 x 720 frame stretched into an 800 x 301 widget has already been scaled to
  // 800 x 301 above.
  FShapes->PaintShapes(picture, pane, view.CCD->pos());
  return picture;
}

void TMainForm::SaveSnapshot(const QImage& picture, const QString& file) {
  // Only a failure is reported, with the file name and the status description.
  if (Status st = WriteSnapshot(picture, file); !st)
    ShowMessage(this, OwnText(lang::ProgramText::kPictureNotWritten)
                          .arg(file, QString::fromStdString(st.Describe())));
}

void TMainForm::QuickSnapshot() {
  const QString folder = QuickSnapshotFolder(QString::fromStdString(FAppDir.appDir.string()));
  // One timestamp serves every pane, so the files of one quick snapshot carry the same time. Panes
  // whose camera is unbound are skipped.
  const QDateTime now = QDateTime::currentDateTime();
  for (PaneNumber pane : kPanes) {
    if (!IsCameraBound(SameDigitCamera(pane))) continue;
    SaveSnapshot(SnapshotOf(pane), QuickSnapshotFile(folder, pane, now));
  }
}

}  // namespace orvanto::ui
