// TMainForm::ApplyTexts: every caption, hint and state-dependent menu text
// from the active language table, then the layout.

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "core/app/set_keys.h"
#include "core/lang/text_ids.h"
#include "ui/app/later_windows.h"
#include "ui/app/main_form.h"
#include "ui/app/pane_image.h"
#include "ui/app/status_bar.h"
#include "ui/app/version_form.h"
#include "ui/lang/program_locale.h"
#include "ui/results/results_form.h"

namespace orvanto::ui {

using namespace lang::text;

namespace {

// Each set of controls that takes one fixed text.
struct FixedCaption {
  // A pointer to a member, so one table serves both panes' menus.
  QAction* PaneMenu::*item;
  int text;
};

// ApplyTexts sets every item in this table on each pane; their texts do not depend on state.
constexpr FixedCaption kFixedPaneCaptions[] = {
    {&PaneMenu::Menu_AddLine, kObjectSetup},
    {&PaneMenu::Menu_Single, kExpandMode},
    {&PaneMenu::Menu_Switch, kCameraSwitch},
    {&PaneMenu::Menu_Filter, kCcdFilter},
    {&PaneMenu::Menu_Pin, kCcdResolution},
    {&PaneMenu::Menu_Pos, kOrientationSetup},
    {&PaneMenu::Menu_Color, kLineColor},
    {&PaneMenu::Menu_SaveLine, kSaveLines},
    {&PaneMenu::Menu_ClearAll, kClearAllLines},
    {&PaneMenu::Menu_LoadSet, kLoadProject},
    {&PaneMenu::Menu_SaveSet, kSaveProject},
    {&PaneMenu::Menu_SaveNewSet, kSaveNewProject},
    {&PaneMenu::Menu_Save, kSnapPicture},
    {&PaneMenu::Menu_Exit, kExit},
    {&PaneMenu::Menu_Language_Cht, kTraditionalChinese},
    {&PaneMenu::Menu_Language_Chs, kSimplifiedChinese},
    {&PaneMenu::Menu_Language_Eng, kEnglish},
    {&PaneMenu::Menu_Pixel, kPixelSystem},
    {&PaneMenu::Menu_Imperial, kImperialSystem},
    {&PaneMenu::Menu_Metric, kMetricSystem},
    {&PaneMenu::Menu_Version, kVersionInfo},
};

// Same scheme for submenus, whose title is set instead of their text.
struct SubmenuCaption {
  QMenu* PaneMenu::*menu;
  int text;
};

constexpr SubmenuCaption kSubmenuCaptions[] = {
    {&PaneMenu::Menu_Setup, kOptions},
    {&PaneMenu::Menu_Language, kLanguage},
    {&PaneMenu::Menu_UsedProject, kProjectInfo},
    {&PaneMenu::Menu_Inspect, kInspect},
    {&PaneMenu::Menu_Coordinate, kCoordinateSystem},
};

}  // namespace

void TMainForm::ApplyTexts() {
  ApplyProgramLocale(FTexts.language());
  Menu_ChangeColor->setText(Text(kColorChange));
  Menu_Repeat->setText(Text(kRepeatPattern));
  Menu_Inspect->setText(Text(kInspectSetupItem));
  Menu_DeleteShape->setText(Text(kDelete));

  // The default set is shown under its translated name.
  QString setName = QString::fromStdString(SelectedSetName(FSetIni));
  if (setName == QString::fromUtf8(kDefaultSetName.data(), kDefaultSetName.size()))
    setName = Text(kDefault);
  // Language codes 1, 2 and 3 check the Traditional Chinese, Simplified Chinese and English items.
  const int language = ReadKey(FSetIni, keys::Language);

  for (auto& pane : FPanes) {
    PaneMenu& m = pane->menu;
    for (const FixedCaption& c : kFixedPaneCaptions) (m.*c.item)->setText(Text(c.text));
    for (const SubmenuCaption& c : kSubmenuCaptions) (m.*c.menu)->setTitle(Text(c.text));
    pane->ShowPictureItems(FTexts);
    m.Menu_PName->setText(QStringLiteral("[ ") + setName + QStringLiteral(" ] ") + Text(kIsInUse));
    // These texts follow each pane's current flags, so switching language keeps them in step with
    // the modes.
    m.Menu_Sim->setText(Text(pane->FSimulating ? kDisableFileSource : kEnableFileSource));
    m.Menu_Start->setText(Text(pane->FInspecting ? kCloseInspect : kStartInspect));
    m.Menu_ResetCounters->setText(OwnText(lang::ProgramText::kResetCountersItem));
    m.Menu_Results->setText(OwnText(lang::ProgramText::kResultsItem));
    m.Menu_Language_Cht->setChecked(language == 1);
    m.Menu_Language_Chs->setChecked(language == 2);
    m.Menu_Language_Eng->setChecked(language == 3);
    // A camera's fault stays; the start message is for running panes.
    pane->ShowCameraStatus(FTexts, pane->Timer->isActive());
  }

  // Any other system number keeps the active one.
  if (const auto coordinates = shapes::ReadCoordinates(FSetIni)) ShowCoordinates(*coordinates);

  // Open secondary windows are translated too. FormResize runs last.
  if (VersionForm != nullptr) VersionForm->ApplyTexts(*this);
  ApplyLaterWindowTexts(*this);
  if (ResultsForm != nullptr) ResultsForm->ApplyTexts(FTexts);
  FormResize();
}

void TMainForm::Menu_Language_Cht1Click() { SwitchLanguage(lang::kTraditionalChinese); }
void TMainForm::Menu_Language_Chs1Click() { SwitchLanguage(lang::kSimplifiedChinese); }
void TMainForm::Menu_Language_Eng1Click() { SwitchLanguage(lang::kEnglish); }

// Loads the table first, because ApplyTexts reads from it; the change then counts as a settings
// change.
void TMainForm::SwitchLanguage(int n) {
  LoadLanguage(n);
  ApplyTexts();
  FSetModified = true;
}

}  // namespace orvanto::ui
