#pragma once
// TFOVForm: the drawing-tool palette. A small always-on-top tool window with
// seven tool buttons in one exclusive group: select, vertical line,
// horizontal line, rectangle, circle, free line and eraser. Editing the
// shapes works only while it shows; closing only hides it.

#include <QDialog>
#include <QPixmap>
#include <array>

#include "core/lang/language.h"
#include "core/shapes/shape_editor.h"

class QButtonGroup;
class QToolButton;

namespace orvanto::ui {

class TFOVForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFOVForm(QWidget* parent = nullptr);

  // Moves the down button to `tool` without telling anyone.
  void PressTool(shapes::Tool tool);
  shapes::Tool PressedTool() const;
  QToolButton* Button(shapes::Tool tool) const { return buttons_[static_cast<int>(tool)]; }
  // Caption and hints from the active table.
  void ApplyTexts(const lang::TextTable& texts);
  // Placed on the first monitor's work area.
  void PlaceOnFirstMonitor();

 signals:
  void toolChosen(shapes::Tool tool);
  void shown();
  void closed();
  // Keys other than Esc: the global keys.
  void keyPressed(QKeyEvent* event);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QButtonGroup* group_;
  std::array<QToolButton*, 7> buttons_{};
};

// The picture of a tool's button.
QPixmap ToolPicture(shapes::Tool tool);

extern TFOVForm* FOVForm;

}  // namespace orvanto::ui
