#pragma once
// The picture of a camera pane. It shows the pane's current frame at its own
// size: scaled to fit when stretched, pixel for pixel otherwise. Tag holds the
// orientation code (bit 0 mirror, bit 1 flip).

#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace orvanto::ui {

class PaneImage : public QWidget {
  Q_OBJECT
 public:
  explicit PaneImage(QWidget* parent = nullptr);

  bool stretch() const { return stretch_; }
  void setStretch(bool on);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  const QImage& picture() const { return picture_; }
  // Shows the frame; the image is shared, not copied.
  void setPicture(const QImage& image);

 signals:
  void mousePressed(QMouseEvent* event);
  void mouseMoved(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  bool stretch_ = false;
  int tag_ = 0;
};

}  // namespace orvanto::ui
