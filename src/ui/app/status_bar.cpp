/*
 * Lays out a status line of fixed-width labels: each addPane makes a StatusPane as a direct child
 * and re-places every pane, and each resize repeats that placement, so positions depend only on
 * pane widths and sides, never on the text shown.
 */
#include "ui/app/status_bar.h"

#include <QLinearGradient>
#include <QPainter>

namespace orvanto::ui {

StatusPane::StatusPane(const QString& name, int width, bool rightSide, Qt::Alignment textAlign,
                       QWidget* parent)
    : QLabel(parent), rightSide_(rightSide) {
  setObjectName(name);
  setFixedWidth(width);
  setAlignment(textAlign);
  // Plain text, so a status message is never taken as rich-text markup.
  setTextFormat(Qt::PlainText);
}

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {}

StatusPane* StatusBar::addPane(const QString& name, int width, bool rightSide,
                               Qt::Alignment textAlign, const QColor& textColor) {
  auto* pane = new StatusPane(name, width, rightSide, textAlign, this);
  // The default QColor() is invalid, so a pane added without a colour keeps its inherited text
  // colour.
  if (textColor.isValid()) {
    QPalette pal = pane->palette();
    pal.setColor(QPalette::WindowText, textColor);
    pane->setPalette(pal);
  }
  placePanes();
  return pane;
}

void StatusBar::resizeEvent(QResizeEvent*) { placePanes(); }

void StatusBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, palette().color(QPalette::Light));
  g.setColorAt(1, palette().color(QPalette::Button));
  p.fillRect(rect(), g);
}

// Left panes run from the left edge in creation order; right panes are
// stacked from the right edge, the last created outermost.
void StatusBar::placePanes() {
  int left = 0;
  int right = width();
  // Direct children only, in the order they were added, which fixes the left-to-right order and
  // which right pane is outermost.
  const auto panes = findChildren<StatusPane*>(QString(), Qt::FindDirectChildrenOnly);
  for (StatusPane* p : panes) {
    if (p->rightSide()) continue;
    p->setGeometry(left, 0, p->width(), height());
    left += p->width();
  }
  for (auto it = panes.rbegin(); it != panes.rend(); ++it) {
    StatusPane* p = *it;
    if (!p->rightSide()) continue;
    right -= p->width();
    p->setGeometry(right, 0, p->width(), height());
  }
}

}  // namespace orvanto::ui
