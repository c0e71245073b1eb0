#pragma once
// TSetPosForm: the view position dialog. A quarter-scale map of a pane's
// picture with a hatched frame marking what the pane shows; dragging the
// frame moves the pane's picture when the mouse is released.

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>

#include "core/camera/view_position.h"

namespace orvanto::ui {

class PaneImage;

// The view frame on the map.
class ViewFrame : public QWidget {
  Q_OBJECT
 public:
  explicit ViewFrame(QWidget* parent);

 signals:
  void pressed(QMouseEvent* event);
  void moved(QMouseEvent* event);
  void released(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override { emit pressed(event); }
  void mouseMoveEvent(QMouseEvent* event) override { emit moved(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { emit released(event); }
};

class TSetPosForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSetPosForm(QWidget* parent = nullptr);

  // Prepares the map for pane `digit` (1 or 2) whose picture is `picture`;
  // `errorText` is what the dialog says when it has no pane to move.
  void Open(int digit, QSize paneClient, QSize bitmap, PaneImage* picture,
            const QString& errorText);
  // The picture's offset in its pane, as the dialog left it.
  QPoint PictureOffset() const;

  QWidget* Panel = nullptr;
  ViewFrame* Shape = nullptr;
  int Tag = 0;  // the pane the dialog works on

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ObjectMouseDown(QMouseEvent* event);
  void ObjectMouseMove(QMouseEvent* event);
  void ObjectMouseUp(QMouseEvent* event);

  PaneImage* picture_ = nullptr;
  QString errorText_;
  camera::DragStart FPress;
  bool FDragging = false;
};

extern TSetPosForm* SetPosForm;

}  // namespace orvanto::ui
