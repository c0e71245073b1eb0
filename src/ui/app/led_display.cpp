/*
 * Paints the caption right-aligned in bold, at two thirds of the widget's height (at least 8 px),
 * over a near-black fill. The setters repaint only when the value actually changes.
 */
#include "ui/app/led_display.h"

#include <QPainter>

namespace orvanto::ui {

// Opaque painting is allowed because paintEvent fills the whole rectangle before drawing.
LedDisplay::LedDisplay(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void LedDisplay::setCaption(const QString& text) {
  if (caption_ == text) return;
  caption_ = text;
  update();
}

void LedDisplay::setOnColor(const QColor& color) {
  if (onColor_ == color) return;
  onColor_ = color;
  update();
}

void LedDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(16, 16, 16));
  QFont f = font();
  f.setBold(true);
  f.setPixelSize(qMax(8, height() * 2 / 3));
  p.setFont(f);
  p.setPen(onColor_);
  p.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignVCenter, caption_);
}

}  // namespace orvanto::ui
