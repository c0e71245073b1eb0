#include "ui/app/program_start.h"

#include <QApplication>

#include "ui/app/language_form.h"
#include "ui/app/later_windows.h"
#include "ui/app/main_form.h"
#include "ui/app/version_form.h"
#include "ui/camera/set_pos_form.h"
#include "ui/inspect/setup_form.h"
#include "ui/inspect/wizard_form.h"
#include "ui/lang/program_locale.h"
#include "ui/results/results_form.h"
#include "ui/sets/change_set_form.h"
#include "ui/shapes/color_form.h"
#include "ui/shapes/fov_form.h"
#include "ui/shapes/repeat_form.h"
#include "ui/shapes/shape_layer.h"

namespace orvanto::ui {

Program::Program() = default;

// Windows are destroyed in the reverse order of their creation, the main
// window last.
Program::~Program() {
  while (!windows_.empty()) windows_.pop_back();
}

bool Program::Start() {
  QApplication::setApplicationName(QStringLiteral("Orvanto"));
  ApplyProgramLocale(lang::kDefaultLanguage);
  auto* main = new TMainForm();
  windows_.emplace_back(main);
  main->FormCreate();
  // A second start, a folder that cannot be used or no camera: the message
  // (if any) has been shown and the other windows are not needed.
  if (main->TerminateRequested()) return false;
  windows_.emplace_back(new TSetPosForm());
  windows_.emplace_back(new TColorForm(main));
  windows_.emplace_back(new TChangeSetForm(main));
  windows_.emplace_back(new TFlowForm());
  // Owned by the main window so that it stays above it.
  auto* palette = new TFOVForm(main);
  windows_.emplace_back(palette);
  main->Shapes().AttachPalette(palette);
  // Owned by the main window as the settings dialog is, so that the wizard
  // it opens stays above it.
  windows_.emplace_back(new TWizardForm(main));
  windows_.emplace_back(new TSetupForm(main));
  windows_.emplace_back(new TRepeatForm(main));
  // The tool windows pass their key presses to the global keys first.
  if (RepeatForm != nullptr)
    RepeatForm->SetGlobalKeys([main](QKeyEvent* e) { main->Shapes().GlobeKeyDown(e); });
  if (SetupForm != nullptr)
    SetupForm->SetGlobalKeys([main](QKeyEvent* e) { main->Shapes().GlobeKeyDown(e); });
  // The wizard presets the settings dialog, which opens and closes it.
  if (WizardForm != nullptr && SetupForm != nullptr) {
    WizardForm->SetGlobalKeys([main](QKeyEvent* e) { main->Shapes().GlobeKeyDown(e); });
    SetupForm->SetWizard(WizardForm);
    WizardForm->SetTarget([](const inspect::WizardPreset& preset) {
      if (SetupForm != nullptr) SetupForm->ApplyWizardPreset(preset);
    });
  }
  windows_.emplace_back(new TVersionForm());
  if (main->Results() != nullptr) windows_.emplace_back(new TResultsForm(*main->Results(), main));
  auto* chooser = new TLanguageForm();
  windows_.emplace_back(chooser);
  // The shape lists of the set, kept by the hidden FlowForm's creation.
  main->Shapes().LoadLineFiles();
  // The chooser's creation step: the language on a first run, then the main
  // window is shown.
  if (main->FirstRun() && !main->TerminateRequested()) main->FinishFirstRun(chooser->Ask());
  if (main->TerminateRequested()) return false;
  main->show();
  return true;
}

}  // namespace orvanto::ui
