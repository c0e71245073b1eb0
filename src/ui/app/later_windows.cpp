#include "ui/app/later_windows.h"

#include "core/lang/text_ids.h"
#include "ui/app/main_form.h"
#include "ui/camera/set_pos_form.h"
#include "ui/sets/change_set_form.h"
#include "ui/shapes/fov_form.h"

namespace orvanto::ui {

TColorForm* ColorForm = nullptr;
TFlowForm* FlowForm = nullptr;
TWizardForm* WizardForm = nullptr;
TSetupForm* SetupForm = nullptr;
TRepeatForm* RepeatForm = nullptr;

namespace {
template <typename W, typename Ptr>
void Register(W* self, Ptr& global, const char* name) {
  self->setObjectName(QString::fromLatin1(name));
  global = self;
  QObject::connect(self, &QObject::destroyed, [&global, self] {
    if (global == self) global = nullptr;
  });
}
}  // namespace

TColorForm::TColorForm(QWidget* parent) : QDialog(parent) {
  Register(this, ColorForm, "ColorForm");
}
TFlowForm::TFlowForm(QWidget* parent) : QWidget(parent) { Register(this, FlowForm, "FlowForm"); }
TWizardForm::TWizardForm(QWidget* parent) : QDialog(parent) {
  Register(this, WizardForm, "WizardForm");
}
TSetupForm::TSetupForm(QWidget* parent) : QDialog(parent) {
  Register(this, SetupForm, "SetupForm");
}
TRepeatForm::TRepeatForm(QWidget* parent) : QDialog(parent) {
  Register(this, RepeatForm, "RepeatForm");
}

void ApplyLaterWindowTexts(const TMainForm& main) {
  if (ColorForm) ColorForm->setWindowTitle(main.Text(lang::text::kLineColorCaption));
  if (SetPosForm) SetPosForm->setWindowTitle(main.Text(lang::text::kChangeViewPosition));
  if (FOVForm) FOVForm->ApplyTexts(main.FTexts);
  if (SetupForm) SetupForm->setWindowTitle(main.Text(lang::text::kInspectSetupCaption));
  if (WizardForm) WizardForm->setWindowTitle(main.Text(lang::text::kInspectWizard));
  if (RepeatForm)
    RepeatForm->setWindowTitle(QStringLiteral(" ") + main.Text(lang::text::kRepeatPatternCaption));
}

}  // namespace orvanto::ui
