/*
 * Builds the tool palette dialog. It has seven checkable buttons with painted pictures in an
 * exclusive QButtonGroup, where each button's id is its tool's enum value. A click emits
 * toolChosen. Showing and hiding emit shown and closed, and keys other than plain Esc are
 * forwarded through keyPressed. The global FOVForm points at the live instance and is cleared when
 * that instance is destroyed.
 */
#include "ui/shapes/fov_form.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QToolButton>

#include "ui/app/qt_geometry.h"
#include "ui/lang/ui_text.h"

namespace orvanto::ui {

// Set by the constructor. It is cleared on destruction only if it still points at the destroyed
// instance, so a newer palette keeps its pointer.
TFOVForm* FOVForm = nullptr;

namespace {

constexpr int kButtonSize = 32;
constexpr int kPictureSize = 24;

}  // namespace

QPixmap ToolPicture(shapes::Tool tool) {
  using shapes::Tool;
  // Each picture is drawn on a transparent 24 x 24 pixmap. The straight tools are drawn without
  // antialiasing; the circle, free line and eraser are drawn with it. A value outside the listed
  // tools returns the blank pixmap.
  QPixmap pixmap(kPictureSize, kPictureSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor ink(Qt::black), red(Qt::red);
  switch (tool) {
    case Tool::Select: {
      // The arrow pointer.
      QPolygon arrow;
      arrow << QPoint(6, 3) << QPoint(6, 19) << QPoint(10, 15) << QPoint(13, 21) << QPoint(15, 20)
            << QPoint(12, 14) << QPoint(17, 14);
      p.setPen(ink);
      p.setBrush(Qt::white);
      p.drawPolygon(arrow);
      break;
    }
    case Tool::VerticalLine:
      p.fillRect(11, 2, 2, 20, red);
      break;
    case Tool::HorizontalLine:
      p.fillRect(2, 11, 20, 2, red);
      break;
    case Tool::Frame:
      p.setPen(QPen(red, 2));
      p.drawRect(4, 6, 16, 12);
      break;
    case Tool::Circle:
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(red, 2));
      p.drawEllipse(QRectF(4, 4, 16, 16));
      break;
    case Tool::FreeLine:
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(red, 2));
      p.drawLine(4, 20, 20, 4);
      break;
    case Tool::Eraser: {
      // A tilted eraser block, its rubber end pink.
      p.setRenderHint(QPainter::Antialiasing, true);
      // The painter is moved to the pixmap's centre and turned 35 degrees. The pink part, from -9
      // to -1, and the blue part, from -1 to 9, then form one tilted block across the centre.
      p.translate(12, 12);
      p.rotate(-35);
      p.setPen(ink);
      p.setBrush(QColor(240, 150, 170));
      p.drawRect(QRectF(-9, -4, 8, 8));
      p.setBrush(QColor(90, 120, 220));
      p.drawRect(QRectF(-1, -4, 10, 8));
      break;
    }
  }
  return pixmap;
}

TFOVForm::TFOVForm(QWidget* parent) : QDialog(parent), group_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("FOVForm"));
  FOVForm = this;
  connect(this, &QObject::destroyed, [self = this] {
    if (FOVForm == self) FOVForm = nullptr;
  });
  // A tool window that stays on top and shows only a title and a close button.
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("Bar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  group_->setExclusive(true);
  // Button i stands for Tool i and has group id i. Both idClicked and Button() rely on the tools
  // numbering 0 to 6 in this order.
  for (int i = 0; i < 7; ++i) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QStringLiteral("Btn%1").arg(i));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFixedSize(kButtonSize, kButtonSize);
    b->setIcon(QIcon(ToolPicture(static_cast<shapes::Tool>(i))));
    b->setIconSize(QSize(kPictureSize, kPictureSize));
    // The buttons never take keyboard focus, so key presses stay with the dialog.
    b->setFocusPolicy(Qt::NoFocus);
    group_->addButton(b, i);
    row->addWidget(b);
    buttons_[i] = b;
  }
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(bar);
  connect(group_, &QButtonGroup::idClicked, this,
          [this](int id) { emit toolChosen(static_cast<shapes::Tool>(id)); });
  // setChecked does not emit idClicked, so toolChosen is not emitted while the palette is built.
  PressTool(shapes::Tool::Select);
  // The size is fixed only after all buttons are laid out, so the hint covers the whole row.
  setFixedSize(sizeHint());
  PlaceOnFirstMonitor();
}

void TFOVForm::PressTool(shapes::Tool tool) { Button(tool)->setChecked(true); }

shapes::Tool TFOVForm::PressedTool() const {
  const int id = group_->checkedId();
  // No checked button gives -1, which reads as Select.
  return id < 0 ? shapes::Tool::Select : static_cast<shapes::Tool>(id);
}

void TFOVForm::ApplyTexts(const lang::TextTable& texts) {
  setWindowTitle(UiText(texts, shapes::kTextPaletteCaption));
  for (int i = 0; i < 7; ++i)
    buttons_[i]->setToolTip(UiText(texts, shapes::ToolHintText(static_cast<shapes::Tool>(i))));
}

void TFOVForm::PlaceOnFirstMonitor() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) return;
  // Uses the first entry of the screen list. With no screens, the palette stays where it is.
  const Point at = shapes::PalettePlace(FromQRect(screens.first()->availableGeometry()));
  move(at.x, at.y);
}

void TFOVForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  emit shown();
}

void TFOVForm::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  emit closed();
}

void TFOVForm::keyPressEvent(QKeyEvent* event) {
  // Only Esc without modifiers closes. Closing hides the dialog, and hideEvent then emits closed.
  // Any other key, including Esc with modifiers, goes out through keyPressed.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  emit keyPressed(event);
}

}  // namespace orvanto::ui
