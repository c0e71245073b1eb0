/*
 * Builds the set chooser and refills it on each Open: a bold heading at row 0, the default set at
 * row 1, then the names sets::ChooserSetNames gives for the Set folder, in that order. Open keeps
 * the folder so that Delete can pass it to sets::DeleteSetLines with the selected row's name
 * before removing that row. SelectedSet turns the current row back into a set name. The click
 * handlers keep the heading from being chosen. The global ChangeSetForm points at the live dialog.
 */
#include "ui/sets/change_set_form.h"

#include <QListWidget>
#include <QPushButton>

#include "core/app/set_keys.h"
#include "core/lang/text_ids.h"
#include "core/sets/set_files.h"
#include "ui/app/dialog_frame.h"
#include "ui/lang/ui_text.h"

namespace orvanto::ui {

// Set by the constructor and reset on destruction only while it still points at that same dialog,
// so a later instance is never cleared by an earlier one.
TChangeSetForm* ChangeSetForm = nullptr;

namespace {
// Row indices follow the order in which Open adds items; set names start at row 2.
constexpr int kGroupLine = 0;
constexpr int kDefaultLine = 1;
}  // namespace

TChangeSetForm::TChangeSetForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ChangeSetForm"));
  setWindowFlags(kToolWindowFlags | Qt::WindowStaysOnTopHint);
  setFixedSize(320, 176);
  CentreOnScreen(this);
  SetList = new QListWidget(this);
  SetList->setObjectName(QStringLiteral("SetList"));
  SetList->setGeometry(8, 8, 305, 129);
  SetList->setUniformItemSizes(true);
  Btn_Ok = new QPushButton(this);
  Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
  Btn_Ok->setGeometry(8, 144, 75, 25);
  Btn_Ok->setDefault(true);
  Btn_Delete = new QPushButton(this);
  Btn_Delete->setObjectName(QStringLiteral("Btn_Delete"));
  Btn_Delete->setGeometry(160, 144, 75, 25);
  Btn_Delete->setAutoDefault(false);
  Btn_Cancel = new QPushButton(this);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  Btn_Cancel->setGeometry(240, 144, 75, 25);
  Btn_Cancel->setAutoDefault(false);
  connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Btn_Delete, &QPushButton::clicked, this, &TChangeSetForm::Btn_DeleteClick);
  connect(SetList, &QListWidget::itemClicked, this, &TChangeSetForm::SetListClick);
  connect(SetList, &QListWidget::itemDoubleClicked, this, &TChangeSetForm::SetListDblClick);
  ChangeSetForm = this;
  connect(this, &QObject::destroyed, [self = this] {
    if (ChangeSetForm == self) ChangeSetForm = nullptr;
  });
}

bool TChangeSetForm::Open(const ProgramFolder& folder, const std::string& current,
                          const lang::TextTable& texts) {
  folder_ = folder;
  setWindowTitle(UiText(texts, lang::text::kSelectProject));
  Btn_Ok->setText(UiText(texts, lang::text::kOk));
  Btn_Delete->setText(UiText(texts, lang::text::kDeleteSet));
  Btn_Cancel->setText(UiText(texts, lang::text::kCancel));

  SetList->clear();
  // The group line: a heading in bold, in the highlight colour.
  auto* group = new QListWidgetItem(UiText(texts, lang::text::kProjectList).mid(2), SetList);
  QFont bold = group->font();
  bold.setBold(true);
  group->setFont(bold);
  group->setForeground(palette().color(QPalette::Highlight));
  new QListWidgetItem(UiText(texts, lang::text::kDefaultProject), SetList);
  int select = kDefaultLine;
  for (const std::string& name : sets::ChooserSetNames(folder.SetDir())) {
    new QListWidgetItem(QString::fromStdString(name), SetList);
    // When no name matches, select stays at the default row; when names repeat, the last match
    // wins.
    if (name == current) select = SetList->count() - 1;
  }
  for (int i = 0; i < SetList->count(); ++i) SetList->item(i)->setSizeHint(QSize(0, 16));
  SetList->setCurrentRow(select);
  // Example: current "A" not in the folder leaves select at 1 and returns false, unless current is
  // the default set's name itself.
  return current == kDefaultSetName || select != kDefaultLine;
}

std::string TChangeSetForm::SelectedSet() const {
  const int row = SetList->currentRow();
  // Row 0, row 1, no current row (-1) or a current item that is not selected all give the default
  // set, because after a deletion the list is left with no row selected.
  if (row <= kDefaultLine || SetList->currentItem() == nullptr ||
      !SetList->currentItem()->isSelected())
    return std::string(kDefaultSetName);
  return SetList->item(row)->text().toStdString();
}

void TChangeSetForm::Btn_DeleteClick() {
  const int row = SetList->currentRow();
  // Deletion only happens for a selected row holding a set name, never for the heading or the
  // default set.
  if (row <= kDefaultLine || !SetList->item(row)->isSelected()) return;
  sets::DeleteSetLines(folder_, SetList->item(row)->text().toStdString());
  delete SetList->takeItem(row);
  // Nothing stays selected after a deletion.
  SetList->setCurrentRow(-1);
  SetList->clearSelection();
}

void TChangeSetForm::SetListClick() {
  // A click on the heading moves the current row to the default set, so the heading never stays
  // chosen.
  if (SetList->currentRow() == kGroupLine) SetList->setCurrentRow(kDefaultLine);
}

void TChangeSetForm::SetListDblClick() {
  // A double click goes through the OK button, the same path as pressing OK.
  if (SetList->currentRow() != kGroupLine) Btn_Ok->click();
}

}  // namespace orvanto::ui
