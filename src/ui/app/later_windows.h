#pragma once
// Windows of the program that are created at start-up and reached through
// their global pointers. Their contents come with their own features; until
// then each is a window with its caption.

#include <QDialog>

namespace orvanto::ui {

class TMainForm;

// The hidden holder of the two panes' shape lists.
class TFlowForm : public QWidget {
  Q_OBJECT
 public:
  explicit TFlowForm(QWidget* parent = nullptr);
};
class TWizardForm : public QDialog {
  Q_OBJECT
 public:
  explicit TWizardForm(QWidget* parent = nullptr);
};

extern TFlowForm* FlowForm;
extern TWizardForm* WizardForm;

// Window captions of these windows from the active table.
void ApplyLaterWindowTexts(const TMainForm& main);

}  // namespace orvanto::ui
