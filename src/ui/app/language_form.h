#pragma once
// TLanguageForm: the first-run language chooser. Created last at start-up;
// it asks for the language on a first run and then shows the main window.

#include <QDialog>

class QComboBox;
class QPushButton;

namespace orvanto::ui {

class TLanguageForm : public QDialog {
  Q_OBJECT
 public:
  explicit TLanguageForm(QWidget* parent = nullptr);

  // The creation handler: the chooser on a first run, then the main window.
  void FormCreate();
  // The chosen language number, 1 to 3.
  int ChosenLanguage() const;

  QComboBox* ComboBox = nullptr;
  QPushButton* Btn_Ok = nullptr;
};

extern TLanguageForm* LanguageForm;

}  // namespace orvanto::ui
