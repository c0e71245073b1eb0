#pragma once
// TLanguageForm: the first-run language chooser. Created last at start-up;
// on a first run the program asks it for the language (Program::Start).

#include <QDialog>

class QComboBox;
class QPushButton;

namespace orvanto::ui {

class TLanguageForm : public QDialog {
  Q_OBJECT
 public:
  explicit TLanguageForm(QWidget* parent = nullptr);

  // Shows the chooser and waits; the chosen language number, 1 to 3. Closing
  // the window by its close button also takes the selected item.
  int Ask();
  // The chosen language number, 1 to 3.
  int ChosenLanguage() const;

  QComboBox* ComboBox = nullptr;
  QPushButton* Btn_Ok = nullptr;
};

extern TLanguageForm* LanguageForm;

}  // namespace orvanto::ui
