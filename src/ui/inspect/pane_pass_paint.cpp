#include "ui/inspect/pane_pass_paint.h"

#include <QPainter>
#include <algorithm>

#include "core/lang/text_codec.h"
#include "ui/shapes/figure_painter.h"

namespace orvanto::ui {

namespace {

// The binary values written straight into the rows of the picture.
void PaintBinary(QImage& shown, const inspect::BinaryPicture& binary) {
  const Rect r = binary.rect().BoundedTo({0, 0, shown.width(), shown.height()});
  for (int y = r.top; y < r.bottom(); ++y)
    binary.PaintRow(y, r.left, r.width, 3, shown.scanLine(y) + 3 * r.left);
}

}  // namespace

void PaintPanePass(QImage& shown, const inspect::PaneResult& pass, int language) {
  // Binary areas first touch the bytes; the painter opens for the rest.
  QPainter painter;
  bool opaqueText = true;  // texts on white until the first outline clears the brush
  for (const inspect::PaneItem& item : pass.items) {
    if (item.kind == inspect::PaneItem::kBinaryArea) {
      if (painter.isActive()) painter.end();
      PaintBinary(shown, item.binary);
      continue;
    }
    if (!painter.isActive()) {
      painter.begin(&shown);
      painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (item.kind == inspect::PaneItem::kVerdict) {
      painter.setPen(ToQColor(item.color));
      painter.setBackgroundMode(opaqueText ? Qt::OpaqueMode : Qt::TransparentMode);
      painter.setBackground(Qt::white);
      const QFontMetrics fm(painter.font());
      painter.drawText(item.rect.left + 1, item.rect.top + fm.ascent(),
                       QString::fromStdString(lang::ToUtf8(item.text, language)));
      continue;
    }
    opaqueText = false;
    const inspect::Outline& o = item.outline;
    painter.setPen(QPen(ToQColor(item.color), 1));
    painter.setBrush(Qt::NoBrush);
    switch (o.figure) {
      case inspect::OutlineFigure::kLine: {
        // A line does not set its end point.
        const int dx = (o.x2 > o.x1) - (o.x2 < o.x1), dy = (o.y2 > o.y1) - (o.y2 < o.y1);
        if (dx != 0 || dy != 0) painter.drawLine(o.x1, o.y1, o.x2 - dx, o.y2 - dy);
        break;
      }
      case inspect::OutlineFigure::kRectangle:
        painter.drawRect(o.x1, o.y1, o.x2 - o.x1 - 1, o.y2 - o.y1 - 1);
        break;
      default:
        painter.drawEllipse(o.x1, o.y1, o.x2 - o.x1 - 1, o.y2 - o.y1 - 1);
        break;
    }
  }
}

}  // namespace orvanto::ui
