#pragma once
// TWizardForm: the inspection wizard. Six typical kinds of inspection as
// pictures; Done presets the settings dialog for the chosen kind (its check
// boxes and edge settings). The frame itself is written only when the
// operator then saves in the dialog.

#include <QDialog>
#include <array>
#include <functional>

#include "core/inspect/wizard_presets.h"
#include "core/lang/language.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace orvanto::ui {

class TWizardForm : public QDialog {
  Q_OBJECT
 public:
  explicit TWizardForm(QWidget* parent = nullptr);

  // Where Done writes the chosen kind's preset: the settings dialog.
  using PresetTarget = std::function<void(const inspect::WizardPreset&)>;
  void SetTarget(PresetTarget target) { target_ = std::move(target); }
  // The global keys of the shape editor get the window's key presses first.
  void SetGlobalKeys(std::function<void(QKeyEvent*)> keys) { globalKeys_ = std::move(keys); }

  void ApplyTexts(const lang::TextTable& texts);
  // No kind chosen, first page.
  void FormParameterClean();
  // The settings dialog's FormEnable and FormDisable: the page, the buttons,
  // the heading and the choice together.
  void SetUsable(bool on);

  // The chosen item of RadioGroup2_Mode, -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index);

  QTabWidget* Page = nullptr;
  QWidget* Tab1 = nullptr;
  QLabel* Label2 = nullptr;
  QWidget* RadioGroup2_Mode = nullptr;
  std::array<QRadioButton*, inspect::kWizardKinds> Items{};  // the choice's items
  std::array<QLabel*, inspect::kWizardKinds> Images{};       // Image1 to Image6
  QWidget* Panel_Down = nullptr;
  QPushButton* Btn_Done = nullptr;
  QPushButton* Btn_Cancel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool NextCheck();
  void Btn_DoneClick();
  void FormParameterWrite();

  QButtonGroup* modes_ = nullptr;
  PresetTarget target_;
  std::function<void(QKeyEvent*)> globalKeys_;
  QString noModeText_;  // "Selected check mode!" in the active language
};

extern TWizardForm* WizardForm;

}  // namespace orvanto::ui
