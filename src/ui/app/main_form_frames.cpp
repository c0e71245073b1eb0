// TMainForm: the panes' timers, their orientation and stretch toggles and the
// snapshots. The work of each pane is PaneView's.

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include "core/app/set_keys.h"
#include "core/camera/frame_transform.h"
#include "ui/app/main_form.h"
#include "ui/app/message_box.h"
#include "ui/app/pane_image.h"
#include "ui/app/snapshot.h"

namespace orvanto::ui {

void TMainForm::Timer1Timer() { FrameTick(kUpperPane); }
void TMainForm::Timer2Timer() { FrameTick(kLowerPane); }

void TMainForm::FrameTick(PaneNumber pane) {
  const CameraNumber camera = CameraOfPane(pane);
  CameraSlot& slot = Camera(camera);
  PaneAt(pane).Tick(slot.SampleGrabber, slot.Filter,
                    {FTexts, FSetIni, CameraLost(camera), FLiveView, FShowInfo, FPerfFrequency});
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
  WriteKey(FSetIni, number, keys::Stretch, pane.CCD->stretch());
  FormResize();
  ApplyTexts();
  FSetModified = true;
}

void TMainForm::TogglePaneOrientation(PaneNumber number, int bit) {
  PaneView& pane = PaneAt(number);
  pane.ToggleOrientation(bit);
  WriteKey(FSetIni, number, bit == camera::kMirror ? keys::Mirror : keys::Flip,
           (pane.CCD->tag() & bit) != 0);
  ApplyTexts();
  FSetModified = true;
}

void TMainForm::Menu_Save1Click() { SavePaneWithDialog(kUpperPane); }
void TMainForm::Menu_Save2Click() { SavePaneWithDialog(kLowerPane); }

void TMainForm::SavePaneWithDialog(PaneNumber pane) {
  if (!IsCameraBound(SameDigitCamera(pane))) return;
  const QImage picture = PaneAt(pane).SnapshotPicture();
  const QString file = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("."),
                                                    QStringLiteral("Bitmaps (*.bmp)"));
  if (file.isEmpty()) return;
  QString name = file;
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".bmp");
  SaveSnapshot(picture, name);
}

void TMainForm::SaveSnapshot(const QImage& picture, const QString& file) {
  if (Status st = WriteSnapshot(picture, file); !st)
    ShowMessage(this, OwnText(lang::ProgramText::kPictureNotWritten)
                          .arg(file, QString::fromStdString(st.Describe())));
}

void TMainForm::QuickSnapshot() {
  const QString folder = QuickSnapshotFolder(QString::fromStdString(FAppDir.appDir.string()));
  const QDateTime now = QDateTime::currentDateTime();
  for (PaneNumber pane : kPanes) {
    if (!IsCameraBound(SameDigitCamera(pane))) continue;
    SaveSnapshot(PaneAt(pane).SnapshotPicture(), QuickSnapshotFile(folder, pane, now));
  }
}

}  // namespace orvanto::ui
