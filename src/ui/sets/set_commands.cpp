// TMainForm: the set commands of the pane menus — save under a new name and
// load (choose, delete) a set. Saving the current set is the main window's
// own Menu_SaveSetClick.

#include <QDialog>
#include <filesystem>

#include "core/app/set_keys.h"
#include "core/lang/text_ids.h"
#include "core/sets/set_files.h"
#include "ui/app/main_form.h"
#include "ui/app/message_box.h"
#include "ui/sets/change_set_form.h"
#include "ui/sets/input_dialog.h"
#include "ui/shapes/shape_layer.h"

namespace orvanto::ui {

using namespace lang::text;

void TMainForm::Menu_SaveNewSetClick() {
  const std::string name = InputDialog(this, Text(kWarning), Text(kNewProjectPrompt), QString(),
                                       Text(kOk), Text(kCancel))
                               .toStdString();
  if (name.empty()) return;  // nothing is saved
  // A name that cannot name the set's files (or would leave the Set folder)
  // is refused before anything changes.
  if (!sets::IsValidNewSetName(name) || !sets::CanCreateFile(FAppDir.SetFile(name, ".ini"))) {
    ShowMessage(this, Text(kInvalidProjectName));
    return;
  }
  // The settings in memory go to the new file; the old one is not read.
  FSetIni.Rename(FAppDir.SetFile(name, ".ini"));
  WriteKey(FSetIni, keys::SelectedSetFile, name);
  if (Status st = FSetIni.UpdateFile(); !st) {
    ShowMessage(
        this, OwnText(lang::ProgramText::kSetNotSaved).arg(QString::fromStdString(st.Describe())));
    return;
  }
  if (name != kDefaultSetName) {
    if (Status st = sets::RecordSelectedSet(FAppDir, name); !st)
      ShowMessage(
          this,
          OwnText(lang::ProgramText::kSetNotSaved).arg(QString::fromStdString(st.Describe())));
  }
  Menu_SaveSetClick();
  ApplyTexts();
}

void TMainForm::Menu_LoadSetClick() {
  if (ChangeSetForm == nullptr) return;
  // A current set the chooser does not list becomes the default set.
  if (!ChangeSetForm->Open(FAppDir, SelectedSetName(FSetIni), FTexts))
    WriteKey(FSetIni, keys::SelectedSetFile, kDefaultSetName);
  const bool ok = ChangeSetForm->exec() == QDialog::Accepted;
  const std::string current = SelectedSetName(FSetIni);
  std::error_code ec;
  // Cancelled after deleting the current set: what is selected is loaded.
  const bool currentDeleted = current != kDefaultSetName &&
                              !std::filesystem::exists(FAppDir.SetFile(current, ".d1"), ec) &&
                              !std::filesystem::exists(FAppDir.SetFile(current, ".d2"), ec);
  if (ok || currentDeleted) LoadSet(ChangeSetForm->SelectedSet());
  ApplyTexts();
}

// Loads set `name`: its shapes, its settings (a missing .ini gives the
// defaults and is created), then the load sequence. Unsaved changes of the
// previous set are dropped.
void TMainForm::LoadSet(const std::string& name) {
  if (name != kDefaultSetName) {
    if (Status st = sets::RecordSelectedSet(FAppDir, name); !st)
      ShowMessage(
          this,
          OwnText(lang::ProgramText::kSetNotSaved).arg(QString::fromStdString(st.Describe())));
  }
  TMemIniFile set;
  if (Status st = set.Open(FAppDir.SetFile(name, ".ini")); !st) {
    // What cannot be read is not replaced: the current set stays.
    ShowMessage(
        this,
        OwnText(lang::ProgramText::kSetUnreadable).arg(QString::fromStdString(st.Describe())));
    return;
  }
  FSetIni = std::move(set);
  FUnreadableSetFile.clear();
  WriteKey(FSetIni, keys::SelectedSetFile, name);
  FShapes->LoadLineFiles();
  if (Status st = FSetIni.UpdateFile(); !st)
    ShowMessage(
        this, OwnText(lang::ProgramText::kSetNotSaved).arg(QString::fromStdString(st.Describe())));
  ApplySet();
  FSetModified = false;
}

}  // namespace orvanto::ui
