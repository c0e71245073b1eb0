/*
 * Builds the colour tool window: 32 fixed swatches in four rows of eight, a button painted with
 * the default colour and a button opening QColorDialog. Every route ends in Pick, which stores the
 * selection and emits picked. SetColors sets both the default and the selection and repaints the
 * default button. Colours are TColor values with red in the low byte, converted by FromQColor and
 * ToQColor.
 */
#include "ui/shapes/color_form.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "core/lang/text_ids.h"
#include "ui/app/dialog_frame.h"
#include "ui/lang/ui_text.h"
#include "ui/shapes/figure_painter.h"

namespace orvanto::ui {

// Cleared on destruction only while it still points at that same window.
TColorForm* ColorForm = nullptr;

namespace {

shapes::TColor FromQColor(const QColor& c) {
  // Example: QColor(255,0,0) gives 0x0000FF, the BGR layout GridColors uses.
  return static_cast<shapes::TColor>(c.red() | c.green() << 8 | c.blue() << 16);
}

void Paint(QPushButton* button, shapes::TColor color) {
  button->setStyleSheet(
      QStringLiteral("background-color: %1; border: 1px solid gray;").arg(ToQColor(color).name()));
}

}  // namespace

const std::vector<shapes::TColor>& TColorForm::GridColors() {
  // The usual standard colours, in BGR as colour texts store them.
  static const std::vector<shapes::TColor> colors = {
      0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
      0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
      0x4080FF, 0x80FF80, 0xFF8040, 0x8000FF, 0x0080FF, 0x40C080, 0xC08000, 0xFF80FF,
      0x004080, 0x408000, 0x804000, 0x400080, 0x80C0FF, 0xC0FFC0, 0xFFC080, 0xC0C0FF,
  };
  return colors;
}

TColorForm::TColorForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ColorForm"));
  setWindowFlags(kToolWindowFlags | Qt::WindowStaysOnTopHint);
  setFixedSize(152, 145);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(2);
  const auto& colors = GridColors();
  for (size_t i = 0; i < colors.size(); ++i) {
    auto* cell = new QPushButton(this);
    cell->setObjectName(QStringLiteral("Color%1").arg(i));
    cell->setFixedSize(16, 16);
    cell->setFocusPolicy(Qt::NoFocus);
    Paint(cell, colors[i]);
    const shapes::TColor c = colors[i];
    connect(cell, &QPushButton::clicked, this, [this, c] { Pick(c); });
    // Colour i goes to row i / 8, column i % 8, so colour 9 sits at row 1, column 1; rows 4 and 5
    // hold the wide buttons.
    grid->addWidget(cell, static_cast<int>(i / 8), static_cast<int>(i % 8));
  }
  Btn_Default = new QPushButton(this);
  Btn_Default->setObjectName(QStringLiteral("Btn_Default"));
  // Reads default_ when clicked, so the latest SetColors decides what this button picks.
  connect(Btn_Default, &QPushButton::clicked, this, [this] { Pick(default_); });
  grid->addWidget(Btn_Default, 4, 0, 1, 8);
  Btn_Custom = new QPushButton(this);
  Btn_Custom->setObjectName(QStringLiteral("Btn_Custom"));
  connect(Btn_Custom, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(ToQColor(selected_), this);
    // A cancelled colour dialog returns an invalid colour, and then nothing is picked.
    if (c.isValid()) Pick(FromQColor(c));
  });
  grid->addWidget(Btn_Custom, 5, 0, 1, 8);
  ColorForm = this;
  connect(this, &QObject::destroyed, [self = this] {
    if (ColorForm == self) ColorForm = nullptr;
  });
}

void TColorForm::SetColors(shapes::TColor color) {
  default_ = selected_ = color;
  Paint(Btn_Default, color);
}

void TColorForm::ApplyTexts(const lang::TextTable& texts) {
  setWindowTitle(UiText(texts, lang::text::kLineColorCaption));
  Btn_Default->setText(UiText(texts, lang::text::kLineColorInUse));
  Btn_Custom->setText(UiText(texts, lang::text::kOptionLineColor));
}

void TColorForm::Pick(shapes::TColor color) {
  selected_ = color;
  emit picked(color);
}

void TColorForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  // Keys other than Esc keep QDialog's handling.
  QDialog::keyPressEvent(event);
}

}  // namespace orvanto::ui
