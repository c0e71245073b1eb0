// TMainForm: the per-frame path of the panes, their orientation and stretch
// toggles, the information overlay and the snapshots.

#include <QAction>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>
#include <chrono>
#include <cstring>

#include "core/app/set_keys.h"
#include "core/base/file_io.h"
#include "core/camera/frame_transform.h"
#include "core/lang/text_ids.h"
#include "ui/app/main_form.h"
#include "ui/app/message_box.h"
#include "ui/app/pane_image.h"
#include "ui/app/status_bar.h"

namespace orvanto::ui {

namespace {}  // namespace

std::int64_t TMainForm::ReadCounter() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TMainForm::Timer1Timer() { FrameTick(1); }
void TMainForm::Timer2Timer() { FrameTick(2); }

void TMainForm::FrameTick(int digit) {
  Pane& pane = PaneAt(digit);
  if (!FLiveView) pane.Timer->stop();
  CameraSlot& slot = Camera(CameraOfPane(digit));
  bool fresh = false;
  if (slot.SampleGrabber.GetBitmap(pane.frame)) {
    fresh = true;
    // The shown picture may still share the last frame: write the new one
    // into a fresh bitmap instead of copying the old one first.
    if (pane.FPaneBitmap.width() != pane.frame.width ||
        pane.FPaneBitmap.height() != pane.frame.height ||
        pane.FPaneBitmap.format() != QImage::Format_BGR888 || !pane.FPaneBitmap.isDetached())
      pane.FPaneBitmap = QImage(pane.frame.width, pane.frame.height, QImage::Format_BGR888);
    const size_t rowBytes = static_cast<size_t>(pane.frame.width) * 3;
    for (int y = 0; y < pane.frame.height; ++y)
      std::memcpy(pane.FPaneBitmap.scanLine(y),
                  pane.frame.bytes.data() + static_cast<size_t>(y) * pane.frame.stride, rowBytes);
  }
  // A camera that went away keeps its last frame; its pane says so once.
  if (slot.SampleGrabber.DeviceLost() && !pane.lossReported) {
    pane.lossReported = true;
    pane.status.Error->setText(QString::fromStdString(slot.FilterGraph.LastError().Describe()));
  }
  if (pane.FPaneBitmap.isNull()) return;
  // Only a new frame is turned: the kept one already is.
  const int code = pane.CCD->tag();
  if (fresh && code != 0) {
    camera::TransformFrame(pane.FPaneBitmap.bits(), pane.FPaneBitmap.width(),
                           pane.FPaneBitmap.height(),
                           static_cast<int>(pane.FPaneBitmap.bytesPerLine()), 24, code);
  }
  // The picture shares the bitmap's data until something draws on it.
  QImage shown = pane.FPaneBitmap;
  if (FShowInfo) DrawInfo(pane, shown);
  pane.CCD->setPicture(shown);
}

void TMainForm::DrawInfo(Pane& pane, QImage& shown) {
  QPainter p(&shown);
  p.setPen(Qt::yellow);
  const int x = 2 - pane.CCD->x();
  const int top = pane.CCD->y();
  const QFontMetrics fm(p.font());
  auto out = [&](int y, const QString& text) { p.drawText(x, y - top + fm.ascent(), text); };
  QString info = Text(lang::text::kInformation) +
                 Text(shown.depth() == 8 ? lang::text::kMonoMark : lang::text::kRgbMark);
  info += Text(ReadKey(FSetIni, pane.digit, keys::Stretch) ? lang::text::kStretchMark
                                                           : lang::text::kNoMark);
  info += Text(ReadKey(FSetIni, pane.digit, keys::Mirror) ? lang::text::kMirrorMark
                                                          : lang::text::kNoMark);
  info +=
      Text(ReadKey(FSetIni, pane.digit, keys::Flip) ? lang::text::kFlipMark : lang::text::kNoMark);
  out(16, info + QStringLiteral(" "));
  out(30,
      Text(lang::text::kResolution) +
          QStringLiteral("%1 x %2 ").arg(pane.FPaneBitmap.width()).arg(pane.FPaneBitmap.height()));
  out(44, Text(lang::text::kOrientation) +
              QStringLiteral("X: %1, Y: %2 ").arg(-pane.CCD->x()).arg(-pane.CCD->y()));

  const std::int64_t now = ReadCounter();
  const float elapsed =
      static_cast<float>(now - pane.FRateStart) / static_cast<float>(FPerfFrequency);
  if (elapsed > 0.5f) {
    const float rate = pane.FRateFrames / elapsed;
    pane.rateText = QString::number(static_cast<double>(rate), 'f', 2) +
                    (pane.digit == 1 ? QStringLiteral(" fps ") : QStringLiteral(" fps"));
    pane.FRateFrames = 1.0f;
    pane.FRateStart = now;
  } else {
    pane.FRateFrames += 1.0f;
  }
  out(2, Text(lang::text::kFrameRate) + pane.rateText);
}

void TMainForm::Menu_Stretch1Click() { TogglePaneStretch(1); }
void TMainForm::Menu_Stretch2Click() { TogglePaneStretch(2); }
void TMainForm::Menu_Mirror1Click() { TogglePaneOrientation(1, camera::kMirror); }
void TMainForm::Menu_Mirror2Click() { TogglePaneOrientation(2, camera::kMirror); }
void TMainForm::Menu_Flip1Click() { TogglePaneOrientation(1, camera::kFlip); }
void TMainForm::Menu_Flip2Click() { TogglePaneOrientation(2, camera::kFlip); }

void TMainForm::TogglePaneStretch(int digit) {
  Pane& pane = PaneAt(digit);
  pane.CCD->setStretch(!pane.CCD->stretch());
  WriteKey(FSetIni, digit, keys::Stretch, pane.CCD->stretch());
  FormResize();
  ApplyTexts();
  FSetModified = true;
}

void TMainForm::TogglePaneOrientation(int digit, int bit) {
  Pane& pane = PaneAt(digit);
  const bool on = (pane.CCD->tag() & bit) == 0;
  pane.CCD->setTag(on ? pane.CCD->tag() + bit : pane.CCD->tag() - bit);
  FSetIni.WriteBool(CameraSection(digit), bit == camera::kMirror ? "Mirror" : "Flip", on);
  ApplyTexts();
  FSetModified = true;
}

// The pane's picture as shown: transformed frame with the marks drawn on it.
QImage TMainForm::SnapshotPicture(int digit) { return PaneAt(digit).CCD->picture().copy(); }

void TMainForm::Menu_Save1Click() { SavePaneWithDialog(1); }
void TMainForm::Menu_Save2Click() { SavePaneWithDialog(2); }

void TMainForm::SavePaneWithDialog(int digit) {
  if (!IsCameraBound(digit)) return;
  const QImage picture = SnapshotPicture(digit);
  const QString file = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("."),
                                                    QStringLiteral("Bitmaps (*.bmp)"));
  if (file.isEmpty()) return;
  QString name = file;
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".bmp");
  SaveSnapshot(picture, name);
}

// Through a temporary file, so a failed write keeps what the file held, and
// with the system's reason when it fails.
void TMainForm::SaveSnapshot(const QImage& picture, const QString& file) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  Status st{StatusCode::InvalidArgument, "the picture cannot be coded"};
  if (picture.save(&buffer, "BMP"))
    st = WriteFileAtomic(file.toStdString(), std::string_view(bytes.constData(), bytes.size()));
  if (!st)
    ShowMessage(this, OwnText(lang::ProgramText::kPictureNotWritten)
                          .arg(file, QString::fromStdString(st.Describe())));
}

QString TMainForm::QuickSnapshotFolder() const {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (!desktop.isEmpty() && QDir(desktop).exists()) return desktop;
  return QString::fromStdString(FAppDir.appDir.string());
}

void TMainForm::QuickSnapshot() {
  const QString folder = QuickSnapshotFolder();
  const QString stamp =
      QDateTime::currentDateTime().toString(QStringLiteral(" (yyyy-MM-dd) hh-mm-ss"));
  for (int digit : {1, 2}) {
    if (!IsCameraBound(digit)) continue;
    const QString file = QDir(folder).filePath(QStringLiteral("Cam%1%2.bmp").arg(digit).arg(stamp));
    SaveSnapshot(SnapshotPicture(digit), file);
  }
}

}  // namespace orvanto::ui
