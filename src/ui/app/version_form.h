#pragma once
// TVersionForm: the version box, shown without waiting from the pane menus.

#include <QDialog>

class QPushButton;

namespace orvanto::ui {

class TMainForm;

inline constexpr char kProductLine[] = "Orvanto ver 0.24.7 Build 1";

class TVersionForm : public QDialog {
  Q_OBJECT
 public:
  explicit TVersionForm(QWidget* parent = nullptr);
  void ApplyTexts(const TMainForm& main);

  QPushButton* Btn_Exit = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

extern TVersionForm* VersionForm;

// Shows the box without waiting for it.
void ShowVersionForm();

}  // namespace orvanto::ui
