/*
 * Paints the pane's current picture and passes mouse presses and moves on as signals. A stretched
 * picture fills the widget. Otherwise it is drawn at the top left and the uncovered strips are
 * filled black, because the opaque-paint attribute means nothing else clears them.
 */
#include "ui/app/pane_image.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvanto::ui {

PaneImage::PaneImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Move events arrive even with no button held.
  setMouseTracking(true);
}

void PaneImage::setStretch(bool on) {
  if (stretch_ == on) return;
  stretch_ = on;
  update();
}

void PaneImage::setPicture(const QImage& image) {
  picture_ = image;
  update();
}

void PaneImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (picture_.isNull()) {
    p.fillRect(rect(), Qt::black);
    return;
  }
  if (stretch_) {
    p.drawImage(rect(), picture_);
  } else {
    p.drawImage(0, 0, picture_);
    if (picture_.width() < width())
      p.fillRect(picture_.width(), 0, width() - picture_.width(), height(), Qt::black);
    if (picture_.height() < height())
      p.fillRect(0, picture_.height(), picture_.width(), height() - picture_.height(), Qt::black);
  }
}

void PaneImage::mousePressEvent(QMouseEvent* event) { emit mousePressed(event); }
void PaneImage::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(event); }

}  // namespace orvanto::ui
