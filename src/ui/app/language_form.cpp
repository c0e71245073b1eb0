/*
 * Builds the fixed-size language dialog by hand: a combo box of three languages starting at the
 * first item, and an OK button that accepts. The dialog records itself in the LanguageForm global
 * until it is destroyed.
 */
#include "ui/app/language_form.h"

#include <QComboBox>
#include <QPushButton>

#include "ui/app/dialog_frame.h"

namespace orvanto::ui {

TLanguageForm* LanguageForm = nullptr;

TLanguageForm::TLanguageForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LanguageForm"));
  setWindowTitle(QStringLiteral("Select Language"));
  setWindowFlags(kDialogWindowFlags);
  CentreOnScreen(this);
  setFixedSize(295, 29);
  ComboBox = new QComboBox(this);
  ComboBox->setObjectName(QStringLiteral("ComboBox"));
  ComboBox->setGeometry(5, 4, 201, 21);
  ComboBox->addItem(QStringLiteral("繁體中文 ( Traditional Chinese ) "));
  ComboBox->addItem(QStringLiteral("简体中文 ( Simplified Chinese )"));
  ComboBox->addItem(QStringLiteral("英文 ( English )"));
  ComboBox->setCurrentIndex(0);
  Btn_Ok = new QPushButton(QStringLiteral("OK"), this);
  Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
  Btn_Ok->setGeometry(213, 6, 75, 17);
  connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
  LanguageForm = this;
  // The global is cleared only if it still points at this dialog, so a dialog registered later is
  // not erased.
  connect(this, &QObject::destroyed, [self = this] {
    if (LanguageForm == self) LanguageForm = nullptr;
  });
}

// Item indices 0 to 2 map to language numbers 1 to 3, so the first item gives 1.
int TLanguageForm::ChosenLanguage() const { return ComboBox->currentIndex() + 1; }

int TLanguageForm::Ask() {
  exec();
  return ChosenLanguage();
}

}  // namespace orvanto::ui
