/*
 * Runs a modal one-line prompt whose geometry comes from LayoutInputDialog, a pure function of
 * font measures. InputDialog measures the 52 letters in the dialog's font. It lays out once with
 * zero heights only to learn the label width, asks the word-wrapped label its height at that
 * width, then lays out again with that height and the edit's preferred height. Cancel or closing
 * returns the initial text unchanged.
 */
#include "ui/sets/input_dialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>

#include "ui/app/dialog_frame.h"

namespace orvanto::ui {

namespace {

// (a x b) / c with a 64-bit product, rounded to the nearest integer.
int MulDiv(int a, int b, int c) {
  // The 64-bit product keeps a * b from overflowing int; c must not be zero (callers pass 52, 4 or
  // 8). Halves round away from zero: MulDiv(5,1,2) = (5+1)/2 = 3, MulDiv(-5,1,2) = -3.
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = c / 2;
  return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

}  // namespace

InputDialogLayout LayoutInputDialog(int lettersWidth, int lettersHeight, int labelHeight,
                                    int editHeight) {
  // x is the rounded average letter width: letters 364 pixels wide give x = 7, so clientWidth =
  // MulDiv(180,7,4) = 315.
  const int x = MulDiv(lettersWidth, 1, 52);
  const int y = lettersHeight;
  InputDialogLayout l;
  l.clientWidth = MulDiv(180, x, 4);
  l.label = QRect(MulDiv(8, x, 4), MulDiv(8, y, 8), MulDiv(164, x, 4), labelHeight);
  l.edit = QRect(l.label.left(), l.label.top() + labelHeight + 5, MulDiv(164, x, 4), editHeight);
  // The edit sits 5 pixels under the label, the buttons 15 under the edit, and 13 pixels stay
  // below them, so the height grows with the wrapped prompt.
  const int buttonTop = l.edit.top() + editHeight + 15;
  const int buttonWidth = MulDiv(50, x, 4), buttonHeight = MulDiv(14, y, 8);
  l.okButton = QRect(MulDiv(38, x, 4), buttonTop, buttonWidth, buttonHeight);
  l.cancelButton = QRect(MulDiv(92, x, 4), buttonTop, buttonWidth, buttonHeight);
  l.clientHeight = buttonTop + buttonHeight + 13;
  return l;
}

QString InputDialog(QWidget* parent, const QString& caption, const QString& prompt,
                    const QString& initial, const QString& okCaption,
                    const QString& cancelCaption) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("InputDialog"));
  dialog.setWindowFlags(kDialogWindowFlags);
  dialog.setWindowTitle(caption);
  CentreOnScreen(&dialog);

  const QFontMetrics fm(dialog.font());
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int lettersWidth = fm.horizontalAdvance(letters), lettersHeight = fm.height();

  auto* label = new QLabel(prompt, &dialog);
  label->setObjectName(QStringLiteral("Prompt"));
  label->setWordWrap(true);
  auto* edit = new QLineEdit(initial, &dialog);
  edit->setObjectName(QStringLiteral("Edit"));
  edit->setMaxLength(255);
  edit->selectAll();
  auto* ok = new QPushButton(okCaption, &dialog);
  ok->setObjectName(QStringLiteral("Btn_Ok"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(cancelCaption, &dialog);
  cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

  // The label's width does not depend on the heights, so a pass with zeros is enough to get it.
  const int probeWidth = LayoutInputDialog(lettersWidth, lettersHeight, 0, 0).label.width();
  const int labelHeight = label->heightForWidth(probeWidth);
  const InputDialogLayout l =
      LayoutInputDialog(lettersWidth, lettersHeight, labelHeight > 0 ? labelHeight : fm.height(),
                        edit->sizeHint().height());
  label->setGeometry(l.label);
  edit->setGeometry(l.edit);
  ok->setGeometry(l.okButton);
  cancel->setGeometry(l.cancelButton);
  dialog.setFixedSize(l.clientWidth, l.clientHeight);
  edit->setFocus();
  return dialog.exec() == QDialog::Accepted ? edit->text() : initial;
}

}  // namespace orvanto::ui
