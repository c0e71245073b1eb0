#pragma once
// TColorForm: the colour window. A grid of standard colours, a button with
// the default colour (text 65) and one that opens the desktop's colour dialog
// (text 66); a pick is reported through `picked`. Esc closes it.

#include <QDialog>

#include "core/lang/language.h"
#include "core/shapes/shape_record.h"

class QPushButton;

namespace orvanto::ui {

class TColorForm : public QDialog {
  Q_OBJECT
 public:
  explicit TColorForm(QWidget* parent = nullptr);

  // The picker's default and selected colour.
  void SetColors(shapes::TColor color);
  shapes::TColor SelectedColor() const { return selected_; }
  void ApplyTexts(const lang::TextTable& texts);
  // The grid's colours, left to right and top to bottom.
  static const std::vector<shapes::TColor>& GridColors();

  QPushButton* Btn_Default = nullptr;
  QPushButton* Btn_Custom = nullptr;

 signals:
  // RzColorPickerChange: the operator picked a colour.
  void picked(shapes::TColor color);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Pick(shapes::TColor color);
  shapes::TColor default_ = shapes::clRed;
  shapes::TColor selected_ = shapes::clRed;
};

extern TColorForm* ColorForm;

}  // namespace orvanto::ui
