/*
 * Registers the hidden shape-list holder under its object name and in the FlowForm global. It also
 * passes the main window's text table to each later window that exists when the call is made.
 */
#include "ui/app/later_windows.h"

#include "core/lang/text_ids.h"
#include "ui/app/main_form.h"
#include "ui/camera/set_pos_form.h"
#include "ui/inspect/setup_form.h"
#include "ui/inspect/wizard_form.h"
#include "ui/sets/change_set_form.h"
#include "ui/shapes/color_form.h"
#include "ui/shapes/fov_form.h"
#include "ui/shapes/repeat_form.h"

namespace orvanto::ui {

TFlowForm* FlowForm = nullptr;

namespace {
// The global is set now and cleared on destruction only while it still names this widget. The
// lambda keeps a reference to the global, so the global must outlive the widget.
template <typename W, typename Ptr>
void Register(W* self, Ptr& global, const char* name) {
  self->setObjectName(QString::fromLatin1(name));
  global = self;
  QObject::connect(self, &QObject::destroyed, [&global, self] {
    if (global == self) global = nullptr;
  });
}
}  // namespace

TFlowForm::TFlowForm(QWidget* parent) : QWidget(parent) { Register(this, FlowForm, "FlowForm"); }

void ApplyLaterWindowTexts(const TMainForm& main) {
  if (ColorForm) ColorForm->ApplyTexts(main.FTexts);
  if (SetPosForm) SetPosForm->setWindowTitle(main.Text(lang::text::kChangeViewPosition));
  if (FOVForm) FOVForm->ApplyTexts(main.FTexts);
  if (SetupForm) SetupForm->ApplyTexts(main.FTexts);
  if (WizardForm) WizardForm->ApplyTexts(main.FTexts);
  if (RepeatForm) RepeatForm->ApplyTexts(main.FTexts);
}

}  // namespace orvanto::ui
