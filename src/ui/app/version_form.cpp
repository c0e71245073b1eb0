/*
 * Builds the fixed-size frameless version box with its title, product-line text and exit button,
 * and paints its gradient background. It publishes the one instance through the VersionForm
 * pointer that ShowVersionForm uses. ApplyTexts must be called to give the button its caption.
 */
#include "ui/app/version_form.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include "core/lang/text_ids.h"
#include "ui/app/dialog_frame.h"
#include "ui/app/main_form.h"

namespace orvanto::ui {

// Set by the constructor and cleared when that same dialog is destroyed; null means no box exists.
TVersionForm* VersionForm = nullptr;

TVersionForm::TVersionForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("VersionForm"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // With no system frame there is no title bar, and the fixed size matches the label and button
  // geometry set below.
  setFixedSize(392, 116);
  CentreOnScreen(this);

  auto* title = new QLabel(QStringLiteral("Orvanto"), this);
  title->setObjectName(QStringLiteral("Image_Title"));
  title->setGeometry(1, 0, 390, 56);
  title->setAlignment(Qt::AlignCenter);
  QFont titleFont(QStringLiteral("Verdana"));
  titleFont.setPixelSize(34);
  titleFont.setBold(true);
  title->setFont(titleFont);
  title->setStyleSheet(QStringLiteral("color: white;"));

  auto* info = new QLabel(this);
  info->setObjectName(QStringLiteral("Label_Info"));
  info->setGeometry(7, 61, 226, 50);
  info->setText(
      QStringLiteral("Orvanto inspection systems\n%1\norvanto.example").arg(kProductLine));
  QFont infoFont(QStringLiteral("Verdana"));
  infoFont.setPointSize(10);
  infoFont.setBold(true);
  infoFont.setItalic(true);
  info->setFont(infoFont);
  auto* shadow = new QGraphicsDropShadowEffect(info);
  shadow->setOffset(1, 1);
  shadow->setBlurRadius(0);
  info->setGraphicsEffect(shadow);

  Btn_Exit = new QPushButton(this);
  Btn_Exit->setObjectName(QStringLiteral("Btn_Exit"));
  Btn_Exit->setGeometry(309, 84, 75, 25);
  connect(Btn_Exit, &QPushButton::clicked, this, &QDialog::reject);  // Esc closes too
  VersionForm = this;
  // The check keeps a newer instance's pointer from being cleared when an older dialog is
  // destroyed.
  connect(this, &QObject::destroyed, [self = this] {
    if (VersionForm == self) VersionForm = nullptr;
  });
}

void TVersionForm::ApplyTexts(const TMainForm& main) {
  Btn_Exit->setText(main.Text(lang::text::kExit));
}

void TVersionForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient g(0, 0, width(), height());
  g.setColorAt(0, QColor(40, 70, 130));
  g.setColorAt(1, QColor(170, 190, 220));
  p.fillRect(rect(), g);
}

void ShowVersionForm() {
  // Does nothing before the dialog exists or after it is destroyed; show() returns at once instead
  // of running a modal loop.
  if (VersionForm == nullptr) return;
  VersionForm->show();
  VersionForm->raise();
}

}  // namespace orvanto::ui
