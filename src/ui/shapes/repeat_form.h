#pragma once
// TRepeatForm: the repeat pattern window. Four spin fields (X and Y interval,
// X and Y repeat) and a grid for choosing both repeats at once; every change
// writes the selected shape's RepeatText. Enabled only while a shape is
// selected.

#include <QDialog>
#include <functional>
#include <string>

#include "core/lang/language.h"
#include "core/shapes/repeat_edits.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace orvanto::ui {

class TRepeatForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRepeatForm(QWidget* parent = nullptr);

  // Where the window writes: the selected record's RepeatText (none: no
  // shape is selected).
  using PatternTarget = std::function<std::string*()>;
  void SetTarget(PatternTarget target) { target_ = std::move(target); }
  // Global keys of the shape editor get the window's key presses first.
  void SetGlobalKeys(std::function<void(QKeyEvent*)> keys) { globalKeys_ = std::move(keys); }

  // Fills the fields from the selected record and enables them.
  void FormEnable();
  void FormDisable();
  // The grid's choice: columns and rows become the X and Y repeat.
  void TableSelectorSelectTableSize(int columns, int rows);
  void ApplyTexts(const lang::TextTable& texts);

  QLineEdit* Edit1 = nullptr;  // X interval
  QLineEdit* Edit2 = nullptr;  // Y interval
  QLineEdit* Edit3 = nullptr;  // X repeat
  QLineEdit* Edit4 = nullptr;  // Y repeat
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QToolButton* TableSelector = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EditChange();
  void EditKeyUp();
  shapes::RepeatEdits Edits() const;
  void Show(const shapes::RepeatEdits& edits);
  void SetEnabledAll(bool on);

  PatternTarget target_;
  std::function<void(QKeyEvent*)> globalKeys_;
  bool filling_ = false;
};

extern TRepeatForm* RepeatForm;

}  // namespace orvanto::ui
