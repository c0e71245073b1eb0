/*
 * Builds and runs the inspection settings dialog for a frame shape: the constructor builds a count
 * tab, four edge tabs and a button row. Open gets the frame record from the source set by
 * SetSources, cuts its parameter string into five working copies, sets the tab checks from the
 * record's mask and fills the controls from the copies. Save and Apply call the modified callback,
 * then SaveSetBack builds a new mask and parameter string from the controls, writes them into the
 * record and cuts the copies again. Auto detection and the wizard preset change the controls and
 * copies, but the record changes only on Save or Apply.
 */
#include "ui/inspect/setup_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/app/dialog_frame.h"
#include "ui/inspect/wizard_form.h"
#include "ui/lang/ui_text.h"

namespace orvanto::ui {

// Set to each new instance by the constructor and cleared when that instance is destroyed.
// Menu_InspectClick does nothing while it is null.
TSetupForm* SetupForm = nullptr;

namespace {

// Text numbers of the dialog's captions and hints.
constexpr int kTabTexts[5] = {69, 70, 71, 72, 73};    // "Count Limit" ... "Right Limit"
constexpr int kCheckTexts[5] = {74, 75, 76, 77, 78};  // "Enable count limit check" ...
// Mask bits of the top, bottom, left and right checks, in the order of Edges; bit 1 is the count
// check. Example: count and left checked give 1 + 8 = 9.
constexpr int kEdgeBits[4] = {2, 4, 8, 16};
constexpr int kTextSizeRange = 79, kTextCountRange = 80, kTextMaximum = 81, kTextMinimum = 82;
constexpr int kTextInterval = 84, kTextFilter = 85, kTextSave = 86, kTextExit = 87;
constexpr int kTextBlack = 88, kTextWhite = 89, kTextTouchOk = 90, kTextTouchNg = 91;
constexpr int kTextApply = 92, kTextWizard = 97, kTextAuto = 101, kTextCaption = 68;
constexpr int kTextWidth = 198, kTextLowTolerance = 199, kTextHighTolerance = 200;
constexpr int kHintSize = 130, kHintCount = 131, kHintFilter = 132, kHintInterval = 140;
constexpr int kHintEdgeInterval = 141, kHintOkNg = 142;

constexpr int kClientWidth = 392, kClientHeight = 266;

// Tabs a little narrower than the desktop style draws them, so that the five
// tabs fit the dialog's width side by side.
class NarrowTabs : public QProxyStyle {
 public:
  // Only the horizontal space inside a tab changes; every other metric comes from the base style.
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 10;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// A tolerance slider with its read-out: "Low Tol.", the value and
// "High Tol." over the slider. `digit` names the labels (Label1_Value, ...).
QWidget* ToleranceBlock(QWidget* parent, int digit, int low, QSlider*& slider, QLabel*& value) {
  // The block is parented to `parent`, so the caller only places it in a layout. `slider` and
  // `value` are out-parameters that the caller keeps as members.
  auto* block = new QWidget(parent);
  block->setMinimumWidth(170);
  auto* v = new QVBoxLayout(block);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* labels = new QHBoxLayout;
  auto* small = new QLabel(block);
  small->setObjectName(QStringLiteral("Label%1_SmallTolerance").arg(digit));
  // The centre label takes the stretch, so the two end labels sit at the block's edges.
  value = new QLabel(block);
  value->setObjectName(QStringLiteral("Label%1_Value").arg(digit));
  value->setAlignment(Qt::AlignCenter);
  auto* large = new QLabel(block);
  large->setObjectName(QStringLiteral("Label%1_LargeTolerance").arg(digit));
  large->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  labels->addWidget(small);
  labels->addWidget(value, 1);
  labels->addWidget(large);
  v->addLayout(labels);
  slider = new QSlider(Qt::Horizontal, block);
  slider->setObjectName(QStringLiteral("TB_Tolerance%1").arg(digit));
  // The lower bound is 1 for the count tab and 0 for the edge tabs (the `low` argument). The upper
  // bound is 50 in both.
  slider->setRange(low, 50);
  slider->setValue(25);
  v->addWidget(slider);
  QLabel* shown = value;
  QObject::connect(slider, &QSlider::valueChanged, shown,
                   [shown](int p) { shown->setText(QString::number(p) + QStringLiteral("%")); });
  // The slider's setValue(25) runs before the connect, so no valueChanged reaches this label. The
  // starting text is therefore set by hand.
  value->setText(QStringLiteral("25%"));
  return block;
}

// A fixed-width line edit whose text is cut at `length` characters: 6 for the size and count
// fields, 5 for the edge widths.
QLineEdit* Field(QWidget* parent, const QString& name, int length) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(length);
  e->setFixedWidth(60);
  return e;
}

// A choice of two items in a row or a column, under one name (the items are
// the name followed by 0 and 1).
QWidget* TwoItems(QWidget* parent, const QString& name, bool row, QRadioButton*& first,
                  QRadioButton*& second) {
  auto* group = new QWidget(parent);
  group->setObjectName(name);
  QBoxLayout* box = row ? static_cast<QBoxLayout*>(new QHBoxLayout(group))
                        : static_cast<QBoxLayout*>(new QVBoxLayout(group));
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(row ? 12 : 2);
  first = new QRadioButton(group);
  first->setObjectName(name + QStringLiteral("0"));
  // The first item starts checked, so the group always has one item chosen before SectionWrite
  // sets it.
  first->setChecked(true);
  second = new QRadioButton(group);
  second->setObjectName(name + QStringLiteral("1"));
  box->addWidget(first);
  box->addWidget(second);
  // In a row, the stretch keeps the two items at the left instead of spreading them across the
  // group.
  if (row) box->addStretch(1);
  return group;
}

QVBoxLayout* TabLayout(QWidget* tab) {
  auto* v = new QVBoxLayout(tab);
  v->setContentsMargins(6, 4, 6, 4);
  v->setSpacing(2);
  return v;
}

QGridLayout* GroupLayout(QGroupBox* group) {
  auto* g = new QGridLayout(group);
  g->setContentsMargins(8, 4, 8, 4);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(3);
  return g;
}

}  // namespace

TSetupForm::TSetupForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SetupForm"));
  // A tool window that stays above the main window, with a fixed size.
  setWindowFlags(kToolWindowFlags | Qt::WindowStaysOnTopHint);
  setFixedSize(kClientWidth, kClientHeight);
  CentreOnScreen(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->setSpacing(0);
  Page = new QTabWidget(this);
  Page->setObjectName(QStringLiteral("Page"));
  auto* tabStyle = new NarrowTabs;
  // setStyle does not take ownership of the style. Parenting it to the tab bar deletes it together
  // with the bar.
  tabStyle->setParent(Page->tabBar());
  Page->tabBar()->setStyle(tabStyle);
  layout->addWidget(Page, 1);

  // Count tab.
  auto* tab1 = new QWidget(Page);
  tab1->setObjectName(QStringLiteral("Tab1"));
  auto* v1 = TabLayout(tab1);
  CheckBox1 = new QCheckBox(tab1);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  v1->addWidget(CheckBox1);
  GroupBox1 = new QGroupBox(tab1);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  v1->addWidget(GroupBox1, 1);
  auto* g1 = GroupLayout(GroupBox1);
  // Edit1/Edit2 hold the size maximum and minimum, Edit3/Edit4 the count maximum and minimum.
  // EditExit relies on these pairs.
  Edit1 = Field(GroupBox1, QStringLiteral("Edit1"), 6);
  Edit2 = Field(GroupBox1, QStringLiteral("Edit2"), 6);
  Edit3 = Field(GroupBox1, QStringLiteral("Edit3"), 6);
  Edit4 = Field(GroupBox1, QStringLiteral("Edit4"), 6);
  auto* maxHeading = new QLabel(GroupBox1);
  maxHeading->setObjectName(QStringLiteral("Label1_Max"));
  auto* minHeading = new QLabel(GroupBox1);
  minHeading->setObjectName(QStringLiteral("Label1_Min"));
  Label1_Size = new QLabel(GroupBox1);
  Label1_Size->setObjectName(QStringLiteral("Label1_Size"));
  Label1_Count = new QLabel(GroupBox1);
  Label1_Count->setObjectName(QStringLiteral("Label1_Count"));
  g1->addWidget(maxHeading, 0, 1);
  g1->addWidget(minHeading, 0, 2);
  g1->addWidget(Label1_Size, 1, 0);
  g1->addWidget(Edit1, 1, 1);
  g1->addWidget(Edit2, 1, 2);
  g1->addWidget(Label1_Count, 2, 0);
  g1->addWidget(Edit3, 2, 1);
  g1->addWidget(Edit4, 2, 2);
  Btn_Auto = new QPushButton(GroupBox1);
  Btn_Auto->setObjectName(QStringLiteral("Btn_Auto"));
  Btn_Auto->setAutoDefault(false);
  g1->addWidget(Btn_Auto, 1, 3);
  CheckBox1_OpenClose = new QCheckBox(GroupBox1);
  CheckBox1_OpenClose->setObjectName(QStringLiteral("CheckBox1_OpenClose"));
  g1->addWidget(CheckBox1_OpenClose, 2, 3);
  RadioGroup1_ObjectColor = TwoItems(GroupBox1, QStringLiteral("RadioGroup1_ObjectColor"), true,
                                     ObjectBlack, ObjectWhite);
  g1->addWidget(RadioGroup1_ObjectColor, 3, 0, 1, 4);
  CheckBox1_Interval = new QCheckBox(GroupBox1);
  CheckBox1_Interval->setObjectName(QStringLiteral("CheckBox1_Interval"));
  // The interval check shares row 4 with the tolerance block and sits at the block's bottom, level
  // with the slider.
  g1->addWidget(CheckBox1_Interval, 4, 0, 1, 2, Qt::AlignBottom);
  g1->addWidget(ToleranceBlock(GroupBox1, 1, 1, TB_Tolerance1, Label1_Value), 4, 2, 1, 2);
  g1->setColumnStretch(0, 1);
  g1->setRowStretch(5, 1);
  Page->addTab(tab1, QString());
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { GroupBox1->setEnabled(true); });
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
    connect(e, &QLineEdit::editingFinished, this, [this, e] { EditExit(e); });
  connect(Btn_Auto, &QPushButton::clicked, this, &TSetupForm::Btn_AutoClick);

  // The four edge tabs.
  for (int i = 0; i < 4; ++i) {
    // Object names use two numbers: the mask bit (CheckBox2, 4, 8, 16; GroupBox; RadioGroup) and
    // the tab digit 2 to 5 (Tab, labels, TB_Tolerance). ApplyTexts looks the tolerance labels up
    // by the digit.
    const int bit = kEdgeBits[i];
    const int digit = i + 2;
    EdgeControls& c = Edges[static_cast<size_t>(i)];
    auto* tab = new QWidget(Page);
    tab->setObjectName(QStringLiteral("Tab%1").arg(digit));
    auto* v = TabLayout(tab);
    c.check = new QCheckBox(tab);
    c.check->setObjectName(QStringLiteral("CheckBox%1").arg(bit));
    v->addWidget(c.check);
    c.group = new QGroupBox(tab);
    c.group->setObjectName(QStringLiteral("GroupBox%1").arg(bit));
    // An edge group starts disabled and then follows its check through the toggled connection
    // below. SectionSelect also sets it directly.
    c.group->setEnabled(false);
    v->addWidget(c.group, 1);
    auto* g = GroupLayout(c.group);
    c.interval = new QCheckBox(c.group);
    c.interval->setObjectName(QStringLiteral("CheckBox%1_Interval").arg(bit));
    g->addWidget(c.interval, 0, 0, Qt::AlignBottom);
    g->addWidget(ToleranceBlock(c.group, digit, 0, c.tolerance, c.value), 0, 1);
    c.okng = TwoItems(c.group, QStringLiteral("RadioGroup%1_OKNG").arg(bit), false, c.ok, c.ng);
    g->addWidget(c.okng, 1, 0, 1, 2);
    auto* widthRow = new QHBoxLayout;
    c.widthLabel = new QLabel(c.group);
    c.widthLabel->setObjectName(QStringLiteral("Label%1_Width").arg(digit));
    // Edit5 to Edit8 for top, bottom, left and right.
    c.width = Field(c.group, QStringLiteral("Edit%1").arg(i + 5), 5);
    widthRow->addWidget(c.widthLabel);
    widthRow->addWidget(c.width);
    widthRow->addStretch(1);
    g->addLayout(widthRow, 2, 0, 1, 2);
    g->setColumnStretch(0, 1);
    g->setRowStretch(3, 1);
    Page->addTab(tab, QString());
    // The connections hold the widget pointers themselves, not the Edges element.
    QGroupBox* group = c.group;
    QCheckBox* check = c.check;
    connect(check, &QCheckBox::toggled, group, &QGroupBox::setEnabled);
    QLineEdit* width = c.width;
    // An edge width is only normalised. Unlike the count fields, it has no pair to order.
    connect(width, &QLineEdit::editingFinished, this, [width] {
      width->setText(
          QString::fromStdString(inspect::NormalizeRangeField(width->text().toStdString())));
    });
  }

  Panel_Down = new QWidget(this);
  Panel_Down->setObjectName(QStringLiteral("Panel_Down"));
  auto* buttons = new QHBoxLayout(Panel_Down);
  buttons->setContentsMargins(4, 6, 4, 6);
  Btn_Ok = new QPushButton(Panel_Down);
  Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
  Btn_Cancel = new QPushButton(Panel_Down);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  Btn_Apply = new QPushButton(Panel_Down);
  Btn_Apply->setObjectName(QStringLiteral("Btn_Apply"));
  Btn_Wizard = new QPushButton(Panel_Down);
  Btn_Wizard->setObjectName(QStringLiteral("Btn_Wizard"));
  buttons->addWidget(Btn_Wizard);
  buttons->addStretch(1);
  for (QPushButton* b : {Btn_Ok, Btn_Apply, Btn_Cancel}) buttons->addWidget(b);
  for (QPushButton* b : {Btn_Ok, Btn_Cancel, Btn_Apply, Btn_Wizard}) {
    b->setAutoDefault(false);
    b->setFixedSize(75, 25);
  }
  layout->addWidget(Panel_Down);
  // The modified callback runs before the write-back and close, and it runs even when SaveSetBack
  // finds no frame to write to.
  connect(Btn_Ok, &QPushButton::clicked, this, [this] {
    if (modified_) modified_();
    SaveSetBack();
    close();
  });
  connect(Btn_Apply, &QPushButton::clicked, this, [this] {
    if (modified_) modified_();
    SaveSetBack();
  });
  // Cancel only closes the dialog. Controls already changed stay in the dialog, but the record
  // keeps its old text.
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::close);
  connect(Btn_Wizard, &QPushButton::clicked, this, &TSetupForm::Btn_WizardClick);
  SetupForm = this;
  // The check keeps the destruction of an older instance from clearing a pointer that already
  // names a newer one.
  connect(this, &QObject::destroyed, [self = this] {
    if (SetupForm == self) SetupForm = nullptr;
  });
}

// The three callbacks are stored as given. Open, SaveSetBack, ApplyWizardPreset and Btn_AutoClick
// call them again each time, so they always see the current selection.
void TSetupForm::SetSources(FrameSource frame, Detector detect, std::function<void()> modified) {
  frame_ = std::move(frame);
  detect_ = std::move(detect);
  modified_ = std::move(modified);
}

void TSetupForm::SetWizard(TWizardForm* wizard) { wizard_ = wizard; }

void TSetupForm::ApplyTexts(const lang::TextTable& t) {
  setWindowTitle(UiText(t, kTextCaption));
  // Tab i takes kTabTexts[i]: the count tab first, then top, bottom, left and right.
  for (int i = 0; i < 5; ++i) Page->setTabText(i, UiText(t, kTabTexts[i]));
  CheckBox1->setText(UiText(t, kCheckTexts[0]));
  for (int digit = 1; digit <= 5; ++digit) {
    // Tab digit-1 holds the tolerance block named with that digit, so the labels are found by name
    // inside each tab page.
    Page->widget(digit - 1)
        ->findChild<QLabel*>(QStringLiteral("Label%1_SmallTolerance").arg(digit))
        ->setText(UiText(t, kTextLowTolerance));
    Page->widget(digit - 1)
        ->findChild<QLabel*>(QStringLiteral("Label%1_LargeTolerance").arg(digit))
        ->setText(UiText(t, kTextHighTolerance));
  }
  for (int i = 0; i < 4; ++i) {
    EdgeControls& c = Edges[static_cast<size_t>(i)];
    c.check->setText(UiText(t, kCheckTexts[i + 1]));
    c.interval->setText(UiText(t, kTextInterval));
    c.interval->setToolTip(UiText(t, kHintEdgeInterval));
    c.ok->setText(UiText(t, kTextTouchOk));
    c.ng->setText(UiText(t, kTextTouchNg));
    c.okng->setToolTip(UiText(t, kHintOkNg));
    c.widthLabel->setText(UiText(t, kTextWidth));
  }
  GroupBox1->findChild<QLabel*>(QStringLiteral("Label1_Max"))->setText(UiText(t, kTextMaximum));
  GroupBox1->findChild<QLabel*>(QStringLiteral("Label1_Min"))->setText(UiText(t, kTextMinimum));
  Label1_Size->setText(UiText(t, kTextSizeRange));
  Label1_Count->setText(UiText(t, kTextCountRange));
  for (QWidget* w : std::initializer_list<QWidget*>{Label1_Size, Edit1, Edit2})
    w->setToolTip(UiText(t, kHintSize));
  for (QWidget* w : std::initializer_list<QWidget*>{Label1_Count, Edit3, Edit4})
    w->setToolTip(UiText(t, kHintCount));
  CheckBox1_OpenClose->setText(UiText(t, kTextFilter));
  CheckBox1_OpenClose->setToolTip(UiText(t, kHintFilter));
  CheckBox1_Interval->setText(UiText(t, kTextInterval));
  CheckBox1_Interval->setToolTip(UiText(t, kHintInterval));
  ObjectBlack->setText(UiText(t, kTextBlack));
  ObjectWhite->setText(UiText(t, kTextWhite));
  Btn_Auto->setText(UiText(t, kTextAuto));
  Btn_Ok->setText(UiText(t, kTextSave));
  Btn_Cancel->setText(UiText(t, kTextExit));
  Btn_Apply->setText(UiText(t, kTextApply));
  Btn_Wizard->setText(UiText(t, kTextWizard));
}

// Order matters: the working copies are cut first, then the first tab is shown and everything
// enabled, then the checks come from the mask, and last the controls are filled from the copies.
// With no frame, the dialog is not shown.
void TSetupForm::Open() {
  shapes::TShapeRecord* record = frame_ ? frame_() : nullptr;
  if (record == nullptr) return;
  CutSections(record->Params);
  FormEnable();
  // SetRefresh: the checks from the mask, the controls from the copies.
  SectionSelect(ParseInt32Or(record->Shape.Hint));
  SectionWrite();
  show();
  raise();
}

void TSetupForm::CutSections(const std::string& params) {
  std::string* copies[5] = {&FCountSection, &FTopSection, &FBottomSection, &FLeftSection,
                            &FRightSection};
  // Copy i takes field i + 1 of the parameter string, in the order count, top, bottom, left,
  // right. SectionWrite joins them back in the same order.
  for (int i = 0; i < 5; ++i)
    *copies[i] = inspect::SplitField(params, inspect::kSectionSeparator, i + 1);
}

int TSetupForm::ParseInt32Or(const std::string& text) {
  bool ok = false;
  // Surrounding spaces are trimmed before parsing, so " 9 " gives 9. Text that is not a whole
  // number gives 0, which clears every check.
  const int v = QString::fromStdString(text).trimmed().toInt(&ok);
  return ok ? v : 0;
}

void TSetupForm::FormEnable() {
  Page->setCurrentIndex(0);
  SetUsable(true);
}

void TSetupForm::FormDisable() {
  Page->setCurrentIndex(0);
  SetUsable(false);
}

void TSetupForm::SetUsable(bool on) {
  // The tab pages are disabled rather than the tab widget, so the tabs can still be switched. The
  // wizard follows the dialog.
  for (int i = 0; i < Page->count(); ++i) Page->widget(i)->setEnabled(on);
  Panel_Down->setEnabled(on);
  if (wizard_) wizard_->SetUsable(on);
}

void TSetupForm::SectionSelect(int mask) {
  CheckBox1->setChecked(mask & 1);
  // Only the edge groups follow their bits. The count group is enabled whatever bit 1 says.
  GroupBox1->setEnabled(true);
  for (size_t i = 0; i < Edges.size(); ++i) {
    const bool on = (mask & kEdgeBits[i]) != 0;
    Edges[i].check->setChecked(on);
    Edges[i].group->setEnabled(on);
  }
}

void TSetupForm::SectionWrite() {
  const std::string sep(inspect::kSectionSeparator);
  // The five copies are joined with the section separator into one string and read back as a
  // whole. This makes the same parse work for a freshly cut record and for copies changed by the
  // wizard or by Auto.
  const inspect::TDialogParams f =
      inspect::ReadDialogParams(FCountSection + sep + FTopSection + sep + FBottomSection + sep +
                                FLeftSection + sep + FRightSection);
  CheckBox1_Interval->setChecked(f.Interval);
  CheckBox1_OpenClose->setChecked(f.OpenClose);
  (f.ObjectColor == 1 ? ObjectWhite : ObjectBlack)->setChecked(true);
  Edit1->setText(QString::fromStdString(f.SizeMax));
  Edit2->setText(QString::fromStdString(f.SizeMin));
  Edit3->setText(QString::fromStdString(f.CountMax));
  Edit4->setText(QString::fromStdString(f.CountMin));
  TB_Tolerance1->setValue(f.Tolerance);
  const inspect::TDialogLimit* limits[4] = {&f.Top, &f.Bottom, &f.Left, &f.Right};
  for (size_t i = 0; i < Edges.size(); ++i) {
    Edges[i].interval->setChecked(limits[i]->Interval);
    (limits[i]->OKNG == 1 ? Edges[i].ng : Edges[i].ok)->setChecked(true);
    Edges[i].tolerance->setValue(limits[i]->Tolerance);
    Edges[i].width->setText(QString::fromStdString(limits[i]->Width));
  }
}

void TSetupForm::ApplyWizardPreset(const inspect::WizardPreset& preset) {
  // The frame source is asked again here, because the selection may have changed since the dialog
  // opened.
  if (frame_ == nullptr || frame_() == nullptr) return;
  // The count copy is kept; only the four edge copies come from the preset.
  SectionSelect(preset.mask);
  FTopSection = preset.top;
  FBottomSection = preset.bottom;
  FLeftSection = preset.left;
  FRightSection = preset.right;
  SectionWrite();
}

// The inverse of SectionWrite: each control is read into the same field that SectionWrite fills it
// from.
inspect::TDialogParams TSetupForm::Fields() const {
  inspect::TDialogParams f;
  f.Interval = CheckBox1_Interval->isChecked();
  f.OpenClose = CheckBox1_OpenClose->isChecked();
  f.ObjectColor = ObjectWhite->isChecked() ? 1 : 0;
  f.SizeMax = Edit1->text().toStdString();
  f.SizeMin = Edit2->text().toStdString();
  f.CountMax = Edit3->text().toStdString();
  f.CountMin = Edit4->text().toStdString();
  f.Tolerance = TB_Tolerance1->value();
  inspect::TDialogLimit* limits[4] = {&f.Top, &f.Bottom, &f.Left, &f.Right};
  for (size_t i = 0; i < Edges.size(); ++i) {
    limits[i]->Interval = Edges[i].interval->isChecked();
    limits[i]->OKNG = Edges[i].ng->isChecked() ? 1 : 0;
    limits[i]->Tolerance = Edges[i].tolerance->value();
    limits[i]->Width = Edges[i].width->text().toStdString();
  }
  return f;
}

int TSetupForm::Mask() const {
  int mask = CheckBox1->isChecked() ? 1 : 0;
  for (size_t i = 0; i < Edges.size(); ++i)
    if (Edges[i].check->isChecked()) mask += kEdgeBits[i];
  return mask;
}

void TSetupForm::SaveSetBack() {
  shapes::TShapeRecord* record = frame_ ? frame_() : nullptr;
  // The kind is checked again, even though the frame source already returns only frames.
  if (record == nullptr || record->Kind != shapes::skFrame) return;
  const inspect::InspectTexts texts = inspect::SetupTexts(Mask(), Fields());
  // The copies are cut from the string just built, so the next SectionWrite reads exactly what the
  // record now holds.
  CutSections(texts.Params);
  record->Shape.Hint = texts.Mask;
  record->Params = texts.Params;
}

// Leaving a size or count field: the field normalised, then its pair put in
// order (the maximum not below the minimum).
void TSetupForm::EditExit(QLineEdit* edit) {
  edit->setText(QString::fromStdString(inspect::NormalizeRangeField(edit->text().toStdString())));
  // Any edit that is not Edit1 or Edit2 is taken as a count field. Only Edit1 to Edit4 are
  // connected to this method.
  const bool size = edit == Edit1 || edit == Edit2;
  QLineEdit* max = size ? Edit1 : Edit3;
  QLineEdit* min = size ? Edit2 : Edit4;
  std::string maxText = max->text().toStdString(), minText = min->text().toStdString();
  // The third argument says whether the edited field is the maximum. Example: leaving Edit2 passes
  // false with Edit1 as max and Edit2 as min.
  inspect::OrderRangePair(maxText, minText, edit == max);
  max->setText(QString::fromStdString(maxText));
  min->setText(QString::fromStdString(minText));
}

void TSetupForm::Btn_AutoClick() {
  if (!detect_) return;
  // A null optional leaves every control as it was. This happens with no selection, no bound
  // camera, no picture or a failed grab.
  const auto found = detect_();
  if (!found) return;
  Edit1->setText(QString::number(found->sizeMax));
  Edit2->setText(QString::number(found->sizeMin));
  // The detected count is put in both the maximum and the minimum, so the range allows only that
  // count.
  Edit3->setText(QString::number(found->count));
  Edit4->setText(QString::number(found->count));
  CheckBox1_Interval->setChecked(true);
  CheckBox1_OpenClose->setChecked(true);
  (found->brightObjects ? ObjectWhite : ObjectBlack)->setChecked(true);
  // The count copy as detected, without a tolerance: the wizard's Done puts
  // the slider back to 25 from it.
  FCountSection = inspect::DetectedCountSection(*found);
}

void TSetupForm::Btn_WizardClick() {
  if (!wizard_) return;
  // The wizard's fields are cleared before it is shown on each click.
  wizard_->FormParameterClean();
  wizard_->show();
  wizard_->raise();
}

void TSetupForm::keyPressEvent(QKeyEvent* event) {
  // The global keys see every key first, Escape included.
  if (globalKeys_) globalKeys_(event);
  if (event->key() == Qt::Key_Escape) {
    // Escape closes the dialog here instead of going to QDialog, so closeEvent also closes the
    // wizard.
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TSetupForm::closeEvent(QCloseEvent* event) {
  // The wizard is closed together with the dialog, whichever way the dialog closes.
  if (wizard_) wizard_->close();
  QDialog::closeEvent(event);
}

}  // namespace orvanto::ui
