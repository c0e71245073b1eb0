/*
 * Names quick snapshots and writes pictures as BMP files: the picture is first encoded whole into
 * a memory buffer, and only then handed to WriteFileAtomic as one block of bytes.
 */
#include "ui/app/snapshot.h"

#include <QBuffer>
#include <QDir>
#include <QStandardPaths>

#include "core/base/file_io.h"

namespace orvanto::ui {

QString QuickSnapshotFolder(const QString& programFolder) {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  // A desktop path that is empty or names no existing folder falls back to the program folder.
  if (!desktop.isEmpty() && QDir(desktop).exists()) return desktop;
  return programFolder;
}

QString QuickSnapshotFile(const QString& folder, PaneNumber pane, const QDateTime& when) {
  const QString stamp = when.toString(QStringLiteral(" (yyyy-MM-dd) hh-mm-ss"));
  return QDir(folder).filePath(QStringLiteral("Cam%1%2.bmp").arg(pane.value()).arg(stamp));
}

Status WriteSnapshot(const QImage& picture, const QString& file) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // An encoding failure is reported before any file is touched.
  if (!picture.save(&buffer, "BMP"))
    return {StatusCode::InvalidArgument, "the picture cannot be coded"};
  return WriteFileAtomic(file.toStdString(),
                         std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace orvanto::ui
