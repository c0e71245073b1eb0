#pragma once
// Snapshot files of the panes: the quick snapshot's folder and names, and
// writing a picture as a bitmap file.

#include <QDateTime>
#include <QImage>
#include <QString>

#include "core/app/pane_numbers.h"
#include "core/base/status.h"

namespace orvanto::ui {

// The desktop folder, or the program's folder where there is no desktop.
QString QuickSnapshotFolder(const QString& programFolder);

// "Cam1 (2026-12-13) 05-21-18.bmp" in the folder.
QString QuickSnapshotFile(const QString& folder, PaneNumber pane, const QDateTime& when);

// Writes the picture as a bitmap file through a temporary file, so a failed
// write keeps what the file held; the status carries the system's reason.
Status WriteSnapshot(const QImage& picture, const QString& file);

}  // namespace orvanto::ui
