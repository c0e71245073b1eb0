/*
 * Shows one picture and one radio item per inspection kind in a grid, with Done and Cancel below.
 * The constructor builds every widget and registers itself in the global WizardForm pointer.
 * ApplyTexts fills the captions from a text table and also keeps the "no mode" message that
 * NextCheck shows, so it should run before the dialog is used. Done checks that a kind is chosen,
 * hands that kind's preset to the callback given through SetTarget, and closes. Done, Cancel and
 * Escape all close through closeEvent, which clears the choice so the next opening starts with
 * nothing chosen.
 */
#include "ui/inspect/wizard_form.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/app/dialog_frame.h"
#include "ui/app/message_box.h"
#include "ui/lang/ui_text.h"

namespace orvanto::ui {

// Set by the constructor. It is reset to null on destruction only if it still points at that
// instance, so a newer wizard stays registered.
TWizardForm* WizardForm = nullptr;

namespace {

// Text numbers of the wizard's captions.
constexpr int kTextCaption = 96, kTextDone = 100, kTextExit = 87;
constexpr int kTextHeading = 103, kTextHeadingHint = 133, kTextNoMode = 116;
// Item i takes text kTextFirstItem + i, so the items use consecutive numbers; for example, the
// third item (i = 2) takes text 106.
constexpr int kTextFirstItem = 104;         // "Horizontal" ... "Right Datum"
// Picture i takes tooltip text kTextFirstPictureHint + i; for example, i = 2 gives 136.
constexpr int kTextFirstPictureHint = 134;  // what each kind checks

constexpr int kClientWidth = 292, kClientHeight = 243;

// The picture of one kind, in the colours of the panes: the frame red as a
// frame shape is drawn, the parts dark on white paper.
QPixmap KindPicture(int item) {
  // One palette index per pixel, stored row by row, so pixel (x, y) is at y * size + x.
  const inspect::WizardPicture inks = inspect::PaintWizardPicture(item);
  constexpr int size = inspect::kWizardPictureSize;
  QImage image(size, size, QImage::Format_Indexed8);
  // Palette indices 0 to 3 give white, red, dark grey and light grey; the inks choose among these
  // four entries.
  image.setColorTable(
      {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(48, 48, 48), qRgb(150, 150, 150)});
  for (int y = 0; y < size; ++y) {
    // Writing through scanLine keeps each row correct even though Indexed8 rows are padded to a
    // 4-byte boundary. A flat y * size offset into the image bits would drift whenever size is not
    // a multiple of 4.
    uchar* row = image.scanLine(y);
    for (int x = 0; x < size; ++x) row[x] = inks[static_cast<size_t>(y * size + x)];
  }
  return QPixmap::fromImage(image);
}

// A label shows "&&" as it is; the table writes "&" that way.
QString LabelText(QString text) { return text.replace(QStringLiteral("&&"), QStringLiteral("&")); }

}  // namespace

TWizardForm::TWizardForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("WizardForm"));
  setWindowFlags(kToolWindowFlags | Qt::WindowStaysOnTopHint);
  setFixedSize(kClientWidth, kClientHeight);
  CentreOnScreen(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Page = new QTabWidget(this);
  Page->setObjectName(QStringLiteral("Page"));
  Tab1 = new QWidget(Page);
  Tab1->setObjectName(QStringLiteral("Tab1"));
  Page->addTab(Tab1, QString());
  // There is a single tab and its bar is hidden, so the tab widget looks like a plain page and its
  // current index stays at 0.
  Page->tabBar()->hide();
  layout->addWidget(Page, 1);

  auto* tab = new QVBoxLayout(Tab1);
  tab->setContentsMargins(8, 6, 8, 6);
  Label2 = new QLabel(Tab1);
  Label2->setObjectName(QStringLiteral("Label2"));
  tab->addWidget(Label2);
  RadioGroup2_Mode = new QWidget(Tab1);
  RadioGroup2_Mode->setObjectName(QStringLiteral("RadioGroup2_Mode"));
  tab->addWidget(RadioGroup2_Mode, 1);
  // The group gives each item its kind index as its id, so checkedId() reads back the chosen kind
  // directly.
  modes_ = new QButtonGroup(this);
  // Three columns of two items, filled column by column; each item under its
  // picture.
  auto* grid = new QGridLayout(RadioGroup2_Mode);
  grid->setContentsMargins(0, 4, 0, 0);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(0);
  for (int i = 0; i < inspect::kWizardKinds; ++i) {
    // Kind i goes in column i / 2, with its picture on grid row (i % 2) * 2 and its item on the
    // row below. For example, i = 3 gives column 1, picture on row 2 and item on row 3.
    const int column = i / 2, row = (i % 2) * 2;
    auto* image = new QLabel(RadioGroup2_Mode);
    image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
    image->setFixedSize(inspect::kWizardPictureSize, inspect::kWizardPictureSize);
    image->setPixmap(KindPicture(i));
    // Presses on the picture reach eventFilter, which checks the matching item.
    image->installEventFilter(this);
    Images[static_cast<size_t>(i)] = image;
    auto* item = new QRadioButton(RadioGroup2_Mode);
    item->setObjectName(QStringLiteral("RadioGroup2_Mode%1").arg(i));
    modes_->addButton(item, i);
    Items[static_cast<size_t>(i)] = item;
    grid->addWidget(image, row, column, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(item, row + 1, column, Qt::AlignHCenter | Qt::AlignTop);
  }

  Panel_Down = new QWidget(this);
  Panel_Down->setObjectName(QStringLiteral("Panel_Down"));
  auto* buttons = new QHBoxLayout(Panel_Down);
  buttons->setContentsMargins(8, 6, 8, 8);
  buttons->addStretch(1);
  Btn_Done = new QPushButton(Panel_Down);
  Btn_Done->setObjectName(QStringLiteral("Btn_Done"));
  Btn_Cancel = new QPushButton(Panel_Down);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  for (QPushButton* b : {Btn_Done, Btn_Cancel}) {
    // With autoDefault off, no button becomes the default when it gets focus, so Enter does not
    // press Done or Cancel by itself.
    b->setAutoDefault(false);
    b->setFixedSize(75, 25);
    buttons->addWidget(b);
  }
  layout->addWidget(Panel_Down);
  connect(Btn_Done, &QPushButton::clicked, this, &TWizardForm::Btn_DoneClick);
  // Cancel writes no preset; closeEvent still clears the choice.
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::close);  // Btn_CancelClick

  // The wizard starts with no kind chosen, on its first page.
  FormParameterClean();
  WizardForm = this;
  // The lambda captures this instance's address and compares it before clearing, so destroying an
  // older wizard leaves a newer one registered.
  connect(this, &QObject::destroyed, [self = this] {
    if (WizardForm == self) WizardForm = nullptr;
  });
}

void TWizardForm::ApplyTexts(const lang::TextTable& t) {
  setWindowTitle(UiText(t, kTextCaption));
  Label2->setText(LabelText(UiText(t, kTextHeading)));
  Label2->setToolTip(UiText(t, kTextHeadingHint));
  for (int i = 0; i < inspect::kWizardKinds; ++i) {
    // Item i and picture i take the i-th texts after their first text numbers.
    Items[static_cast<size_t>(i)]->setText(UiText(t, kTextFirstItem + i));
    Images[static_cast<size_t>(i)]->setToolTip(UiText(t, kTextFirstPictureHint + i));
  }
  Btn_Done->setText(UiText(t, kTextDone));
  Btn_Cancel->setText(UiText(t, kTextExit));
  // Kept for NextCheck, which shows it when Done is pressed with nothing chosen.
  noModeText_ = UiText(t, kTextNoMode);
}

// Returns -1 while no item is checked.
int TWizardForm::ItemIndex() const { return modes_->checkedId(); }

void TWizardForm::SetItemIndex(int index) {
  if (index >= 0 && index < inspect::kWizardKinds) {
    // Checking one item of the exclusive group unchecks whichever item was checked before.
    Items[static_cast<size_t>(index)]->setChecked(true);
    return;
  }
  // An exclusive group keeps one item checked; let go of it for a moment.
  modes_->setExclusive(false);
  for (QRadioButton* item : Items) item->setChecked(false);
  // Exclusivity comes back once every item is clear, so later clicks again leave exactly one item
  // checked.
  modes_->setExclusive(true);
}

void TWizardForm::FormParameterClean() {
  SetItemIndex(-1);
  Page->setCurrentIndex(0);
}

void TWizardForm::SetUsable(bool on) {
  // Disabling Tab1 and Panel_Down also disables the items, pictures and buttons inside them.
  // eventFilter then ignores presses on the pictures.
  for (QWidget* w : std::initializer_list<QWidget*>{Tab1, Panel_Down, Label2, RadioGroup2_Mode})
    w->setEnabled(on);
}

// Done needs a chosen kind (or a later page, of which there is none yet).
bool TWizardForm::NextCheck() {
  // Only the first page needs a choice. With a kind chosen (ItemIndex not -1), Done goes on;
  // otherwise the message shows and the dialog stays open.
  if (Page->currentIndex() != 0 || ItemIndex() != -1) return true;
  ShowMessage(this, noModeText_);
  return false;
}

void TWizardForm::Btn_DoneClick() {
  // The preset is written before close(), because closeEvent clears the choice and ItemIndex would
  // then read -1.
  if (!NextCheck()) return;
  FormParameterWrite();
  close();
}

void TWizardForm::FormParameterWrite() {
  const auto preset = inspect::WizardPresetOf(ItemIndex());
  // Without a preset for the index or without a target, nothing is written; Done still closes the
  // dialog.
  if (!preset || !target_) return;
  target_(*preset);
}

void TWizardForm::keyPressEvent(QKeyEvent* event) {
  // The shape editor's keys see every press first, Escape included.
  if (globalKeys_) globalKeys_(event);
  if (event->key() == Qt::Key_Escape) {
    // Escape goes through close(), so closeEvent runs and clears the choice as it does for Cancel.
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TWizardForm::closeEvent(QCloseEvent* event) {
  // Runs on every close, including the one after Done, so a reopened wizard shows no choice.
  FormParameterClean();
  QDialog::closeEvent(event);
}

// A press on a kind's picture chooses that kind, as a press on its item does.
bool TWizardForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < inspect::kWizardKinds; ++i)
      if (watched == Images[static_cast<size_t>(i)] && Items[static_cast<size_t>(i)]->isEnabled()) {
        Items[static_cast<size_t>(i)]->setChecked(true);
        // Returning true consumes the press, so the label itself does nothing more with it.
        return true;
      }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace orvanto::ui
