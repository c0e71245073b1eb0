/*
 * Builds the repeat window: four line edits with labels, and a tool button whose menu holds a 10 x
 * 10 grid of cells. Typing, Up/Down spins and grid choices all end in EditChange, which normalises
 * the fields, shows them back and writes the pattern text through target_. Releasing any key other
 * than Up/Down in a field runs EditKeyUp, which derives the text with RepeatTextAfterKey from the
 * previous text. While Show fills the fields, filling_ makes EditChange return at once.
 */
#include "ui/shapes/repeat_form.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include "core/lang/text_ids.h"
#include "ui/app/dialog_frame.h"
#include "ui/lang/ui_text.h"

namespace orvanto::ui {

TRepeatForm* RepeatForm = nullptr;

namespace {

// The spin steps of a field: up and down by 1 within the field's range.
struct FieldRange {
  int low, high;
};
// Ranges in field order: both intervals are 0 to 2000, and both repeats are 1 to 100.
constexpr FieldRange kRanges[4] = {{0, 2000}, {0, 2000}, {1, 100}, {1, 100}};
constexpr int kGridSize = 10;  // the grid offers up to 10 x 10 copies

}  // namespace

TRepeatForm::TRepeatForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RepeatForm"));
  setWindowFlags(kToolWindowFlags | Qt::WindowStaysOnTopHint);
  CentreOnScreen(this);
  auto* grid = new QGridLayout(this);
  // Pointers to the member fields, so the loop can create each widget and store it in place.
  QLineEdit** edits[4] = {&Edit1, &Edit2, &Edit3, &Edit4};
  QLabel** labels[4] = {&Label1, &Label2, &Label3, &Label4};
  for (int i = 0; i < 4; ++i) {
    *labels[i] = new QLabel(this);
    (*labels[i])->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    *edits[i] = new QLineEdit(this);
    QLineEdit* edit = *edits[i];
    edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    edit->setFixedWidth(60);
    // The filter routes the field's key events through eventFilter for the spin steps and the
    // key-up handling.
    edit->installEventFilter(this);
    // textEdited fires only on user edits, not on setText, so programmatic fills do not trigger
    // it.
    connect(edit, &QLineEdit::textEdited, this, &TRepeatForm::EditChange);
    grid->addWidget(*labels[i], i, 0);
    grid->addWidget(edit, i, 1);
  }
  TableSelector = new QToolButton(this);
  TableSelector->setObjectName(QStringLiteral("TableSelector"));
  TableSelector->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(TableSelector);
  auto* cells = new QWidget(menu);
  auto* cellGrid = new QGridLayout(cells);
  cellGrid->setSpacing(1);
  for (int r = 1; r <= kGridSize; ++r)
    for (int c = 1; c <= kGridSize; ++c) {
      auto* cell = new QToolButton(cells);
      cell->setObjectName(QStringLiteral("Cell%1x%2").arg(c).arg(r));
      cell->setFixedSize(14, 14);
      // Cell (c, r) sits at grid position (r-1, c-1). A click closes the menu and then sets the X
      // repeat to c and the Y repeat to r; cell 3x2 gives X repeat "3" and Y repeat "2".
      connect(cell, &QToolButton::clicked, this, [this, menu, c, r] {
        menu->close();
        TableSelectorSelectTableSize(c, r);
      });
      cellGrid->addWidget(cell, r - 1, c - 1);
    }
  auto* action = new QWidgetAction(menu);
  action->setDefaultWidget(cells);
  menu->addAction(action);
  TableSelector->setMenu(menu);
  grid->addWidget(TableSelector, 4, 0, 1, 2);
  // The fields start from a default RepeatEdits, and everything stays disabled until FormEnable.
  Show({});
  SetEnabledAll(false);
  RepeatForm = this;
  connect(this, &QObject::destroyed, [self = this] {
    if (RepeatForm == self) RepeatForm = nullptr;
  });
}

void TRepeatForm::ApplyTexts(const lang::TextTable& texts) {
  // The caption gets a leading space.
  setWindowTitle(QStringLiteral(" ") + UiText(texts, lang::text::kRepeatPatternCaption));
  Label1->setText(UiText(texts, lang::text::kXInterval));
  Label2->setText(UiText(texts, lang::text::kYInterval));
  Label3->setText(UiText(texts, lang::text::kXRepeat));
  Label4->setText(UiText(texts, lang::text::kYRepeat));
  TableSelector->setText(UiText(texts, lang::text::kRepeatCount));
}

shapes::RepeatEdits TRepeatForm::Edits() const {
  return {Edit1->text().toStdString(), Edit2->text().toStdString(), Edit3->text().toStdString(),
          Edit4->text().toStdString()};
}

void TRepeatForm::Show(const shapes::RepeatEdits& e) {
  filling_ = true;
  Edit1->setText(QString::fromStdString(e.dx));
  Edit2->setText(QString::fromStdString(e.dy));
  Edit3->setText(QString::fromStdString(e.countX));
  Edit4->setText(QString::fromStdString(e.countY));
  filling_ = false;
}

void TRepeatForm::SetEnabledAll(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, Label1, Label2,
                                                    Label3, Label4, TableSelector})
    w->setEnabled(on);
}

void TRepeatForm::FormEnable() {
  // With no target, or a target that returns null, an empty pattern text is parsed.
  std::string* text = target_ ? target_() : nullptr;
  Show(shapes::EditsFromRepeatText(text != nullptr ? *text : std::string()));
  EditChange();  // the record holds the pattern read back from the fields
  SetEnabledAll(true);
}

void TRepeatForm::FormDisable() { SetEnabledAll(false); }

void TRepeatForm::TableSelectorSelectTableSize(int columns, int rows) {
  shapes::RepeatEdits e = Edits();
  e.countX = std::to_string(columns);
  e.countY = std::to_string(rows);
  Show(e);
  EditChange();
}

// Every change: the fields as integers, and the record's pattern from them.
void TRepeatForm::EditChange() {
  // Ignores calls made while Show is filling the fields.
  if (filling_) return;
  shapes::RepeatEdits e = Edits();
  shapes::NormalizeEdits(e);
  Show(e);
  // The pattern is written only when the target returns a record's text.
  if (std::string* text = target_ ? target_() : nullptr) *text = shapes::RepeatTextOf(e);
}

void TRepeatForm::EditKeyUp() {
  // A typed character has already reached EditChange through textEdited. On release, this method
  // recomputes the text from the fields and the record's current text.
  shapes::RepeatEdits e = Edits();
  shapes::NormalizeEdits(e);
  Show(e);
  if (std::string* text = target_ ? target_() : nullptr)
    *text = shapes::RepeatTextAfterKey(e, *text);
}

bool TRepeatForm::eventFilter(QObject* watched, QEvent* event) {
  QLineEdit* edits[4] = {Edit1, Edit2, Edit3, Edit4};
  for (int i = 0; i < 4; ++i) {
    if (watched != edits[i]) continue;
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // The spin steps: Up and Down within the field's range.
      if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        bool ok = false;
        // Text that is not a number starts from the field's low end. An X repeat of "abc" stepped
        // up becomes 2, and "100" stepped up stays 100.
        int v = edits[i]->text().toInt(&ok);
        if (!ok) v = kRanges[i].low;
        v += key->key() == Qt::Key_Up ? 1 : -1;
        v = std::clamp(v, kRanges[i].low, kRanges[i].high);
        edits[i]->setText(QString::number(v));
        EditChange();
        // The key is consumed, so the line edit never sees Up or Down.
        return true;
      }
    } else if (event->type() == QEvent::KeyRelease) {
      const int k = static_cast<QKeyEvent*>(event)->key();
      if (k != Qt::Key_Up && k != Qt::Key_Down) EditKeyUp();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TRepeatForm::keyPressEvent(QKeyEvent* event) {
  // The global keys get every press first, Esc included. Esc then closes the window.
  if (globalKeys_) globalKeys_(event);
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace orvanto::ui
