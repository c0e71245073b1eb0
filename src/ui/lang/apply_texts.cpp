// TMainForm::ApplyTexts: every caption, hint and state-dependent menu text
// from the active language table, then the layout.

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "core/app/set_keys.h"
#include "ui/app/main_form.h"
#include "ui/app/pane_image.h"
#include "ui/app/status_bar.h"
#include "ui/app/later_windows.h"
#include "ui/app/version_form.h"

namespace orvanto::ui {

namespace {

// Each set of controls that takes one fixed text.
struct FixedCaption {
  // A pointer to a QAction member of PaneMenu, so one table captions the same item in every pane's
  // menu.
  QAction* PaneMenu::*item;
  int text;
};

// Each pane menu action and its fixed text number, applied to every pane by ApplyTexts.
constexpr FixedCaption kFixedPaneCaptions[] = {
    {&PaneMenu::Menu_AddLine, 5},     {&PaneMenu::Menu_Single, 182},
    {&PaneMenu::Menu_Switch, 183},    {&PaneMenu::Menu_Filter, 14},
    {&PaneMenu::Menu_Pin, 15},        {&PaneMenu::Menu_Pos, 16},
    {&PaneMenu::Menu_Color, 17},      {&PaneMenu::Menu_SaveLine, 11},
    {&PaneMenu::Menu_ClearAll, 22},   {&PaneMenu::Menu_LoadSet, 193},
    {&PaneMenu::Menu_SaveSet, 23},    {&PaneMenu::Menu_SaveNewSet, 185},
    {&PaneMenu::Menu_Save, 24},       {&PaneMenu::Menu_Exit, 25},
    {&PaneMenu::Menu_Language_Cht, 8}, {&PaneMenu::Menu_Language_Chs, 9},
    {&PaneMenu::Menu_Language_Eng, 10}, {&PaneMenu::Menu_Pixel, 168},
    {&PaneMenu::Menu_Imperial, 169},  {&PaneMenu::Menu_Metric, 170},
    {&PaneMenu::Menu_Version, 50},
};

struct SubmenuCaption {
  QMenu* PaneMenu::*menu;
  int text;
};

// Submenus get their text through setTitle rather than setText, so they have a table of their own.
constexpr SubmenuCaption kSubmenuCaptions[] = {
    {&PaneMenu::Menu_Setup, 13},      {&PaneMenu::Menu_Language, 20},
    {&PaneMenu::Menu_UsedProject, 194}, {&PaneMenu::Menu_Inspect, 56},
    {&PaneMenu::Menu_Coordinate, 167},
};

}  // namespace

void TMainForm::ApplyTexts() {
  Menu_ChangeColor->setText(Text(4));
  Menu_Repeat->setText(Text(147));
  Menu_Inspect->setText(Text(6));
  Menu_DeleteShape->setText(Text(7));

  QString setName = QString::fromStdString(SelectedSetName(FSetIni));
  // The default set is shown under text 195 rather than its stored name.
  if (setName == QString::fromUtf8(kDefaultSetName.data(), kDefaultSetName.size()))
    setName = Text(195);
  // Language 1, 2 or 3 checks the Traditional Chinese, Simplified Chinese or English item; a
  // missing entry counts as 1.
  const int language = FSetIni.ReadInteger(kSectionSet, "Language", 1);

  for (Pane& pane : FPanes) {
    PaneMenu& m = pane.menu;
    for (const FixedCaption& c : kFixedPaneCaptions) (m.*c.item)->setText(Text(c.text));
    for (const SubmenuCaption& c : kSubmenuCaptions) (m.*c.menu)->setTitle(Text(c.text));
    ShowPicturePaneItems(pane);
    m.Menu_PName->setText(QStringLiteral("[ ") + setName + QStringLiteral(" ] ") + Text(196));
    // The simulate and start items name the action their state allows: for example, a simulating
    // pane shows text 58 and an idle one shows 57.
    m.Menu_Sim->setText(Text(pane.FSimulating ? 58 : 57));
    m.Menu_Start->setText(Text(pane.FInspecting ? 60 : 59));
    m.Menu_Language_Cht->setChecked(language == 1);
    m.Menu_Language_Chs->setChecked(language == 2);
    m.Menu_Language_Eng->setChecked(language == 3);
    // The error line is rewritten only while the pane's timer runs, using text 35 when digit is 1
    // and text 36 otherwise.
    if (pane.Timer->isActive()) pane.status.Error->setText(Text(pane.digit == 1 ? 35 : 36));
  }

  const int coordinate = FSetIni.ReadInteger(kSectionSet, "Coordinate", 1);
  // A coordinate outside 1 to 3 leaves FConvRate and the status texts as they were.
  if (coordinate >= 1 && coordinate <= 3) {
    // Coordinate 1 forces the rate to 1.0. Coordinate 2 or 3 reads ConvRate, with a default of
    // 1.0, and shows text 163 or 164.
    FConvRate = coordinate == 1 ? 1.0 : FSetIni.ReadFloat(kSectionSet, "ConvRate", 1.0);
    for (Pane& pane : FPanes) {
      pane.status.System->setTag(coordinate);
      pane.status.System->setText(Text(161 + coordinate));
    }
  }

  // The version window is updated only if it exists.
  if (VersionForm != nullptr) VersionForm->ApplyTexts(*this);
  ApplyLaterWindowTexts(*this);
  // The layout is redone after every caption has changed, so it fits the new texts.
  FormResize();
}

// Captions and check marks of a pane's stretch, mirror and flip items follow
// its picture.
void TMainForm::ShowPicturePaneItems(Pane& pane) {
  // Bit 0 of the picture's tag means mirrored and bit 1 means flipped. For example, tag 3 shows
  // texts 27 and 29 with both items checked.
  const bool stretched = pane.CCD->stretch();
  const int tag = pane.CCD->tag();
  pane.menu.Menu_Stretch->setText(Text(stretched ? 19 : 18));
  pane.menu.Menu_Stretch->setChecked(stretched);
  pane.menu.Menu_Mirror->setText(Text((tag & 1) ? 27 : 26));
  pane.menu.Menu_Mirror->setChecked(tag & 1);
  pane.menu.Menu_Flip->setText(Text((tag & 2) ? 29 : 28));
  pane.menu.Menu_Flip->setChecked(tag & 2);
}

void TMainForm::Menu_Language_Cht1Click() { SwitchLanguage(lang::kTraditionalChinese); }
void TMainForm::Menu_Language_Chs1Click() { SwitchLanguage(lang::kSimplifiedChinese); }
void TMainForm::Menu_Language_Eng1Click() { SwitchLanguage(lang::kEnglish); }

void TMainForm::SwitchLanguage(int n) {
  // The table is loaded first, because ApplyTexts reads it. The settings are then marked as
  // changed.
  LoadLanguage(n);
  ApplyTexts();
  FSetModified = true;
}

}  // namespace orvanto::ui
