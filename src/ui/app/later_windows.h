#pragma once
// The hidden window that holds the shape lists, and the texts pass of the
// windows created after the main window.

#include <QWidget>

namespace orvanto::ui {

class TMainForm;

// The hidden holder of the two panes' shape lists.
class TFlowForm : public QWidget {
  Q_OBJECT
 public:
  explicit TFlowForm(QWidget* parent = nullptr);
};

extern TFlowForm* FlowForm;

// Captions, hints and items of the windows created after the main window,
// from the active table.
void ApplyLaterWindowTexts(const TMainForm& main);

}  // namespace orvanto::ui
