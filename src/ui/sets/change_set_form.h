#pragma once
// TChangeSetForm: the set chooser. A list whose first line is the group line
// "//Project List", then the default set, then every set with line files;
// OK loads the chosen set, Delete removes a set's line files at once.

#include <QDialog>
#include <string>

#include "core/app/program_folder.h"
#include "core/lang/language.h"

class QListWidget;
class QPushButton;

namespace orvanto::ui {

class TChangeSetForm : public QDialog {
  Q_OBJECT
 public:
  explicit TChangeSetForm(QWidget* parent = nullptr);

  // Fills the list from the Set folder and preselects `current`; false when
  // the current set is not listed (the default set is preselected then).
  bool Open(const ProgramFolder& folder, const std::string& current, const lang::TextTable& texts);
  // The set of the selected line: its name, or the default set's name for
  // the group line, the default line or no selection.
  std::string SelectedSet() const;

  QListWidget* SetList = nullptr;
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Delete = nullptr;
  QPushButton* Btn_Cancel = nullptr;

 public slots:
  void Btn_DeleteClick();
  void SetListClick();
  void SetListDblClick();

 private:
  ProgramFolder folder_;
};

extern TChangeSetForm* ChangeSetForm;

}  // namespace orvanto::ui
