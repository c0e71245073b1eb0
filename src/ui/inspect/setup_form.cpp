#include "ui/inspect/setup_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/app/dialog_frame.h"
#include "ui/lang/ui_text.h"

namespace orvanto::ui {

TSetupForm* SetupForm = nullptr;

namespace {

// Text numbers of the dialog's captions.
constexpr int kTabTexts[5] = {69, 70, 71, 72, 73};    // "Count Limit" ... "Right Limit"
constexpr int kCheckTexts[5] = {74, 75, 76, 77, 78};  // "Enable count limit check" ...
constexpr int kEdgeBits[4] = {2, 4, 8, 16};
constexpr int kTextSizeRange = 79, kTextCountRange = 80, kTextMaximum = 81, kTextMinimum = 82;
constexpr int kTextInterval = 84, kTextFilter = 85, kTextSave = 86, kTextExit = 87;
constexpr int kTextBlack = 88, kTextWhite = 89, kTextTouchOk = 90, kTextTouchNg = 91;
constexpr int kTextApply = 92, kTextWizard = 97, kTextAuto = 101, kTextCaption = 68;
constexpr int kTextWidth = 198;

QSlider* Slider(QWidget* parent, int low, const QString& name, QLabel* value) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setObjectName(name);
  s->setRange(low, 50);
  s->setValue(25);
  QObject::connect(s, &QSlider::valueChanged, value,
                   [value](int v) { value->setText(QString::number(v) + QStringLiteral("%")); });
  value->setText(QStringLiteral("25%"));
  return s;
}

QLineEdit* Field(QWidget* parent, const QString& name, int length) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(length);
  e->setFixedWidth(60);
  return e;
}

}  // namespace

TSetupForm::TSetupForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SetupForm"));
  setWindowFlags(kToolWindowFlags | Qt::WindowStaysOnTopHint);
  CentreOnScreen(this);
  auto* layout = new QVBoxLayout(this);
  Page = new QTabWidget(this);
  Page->setObjectName(QStringLiteral("Page"));
  layout->addWidget(Page);

  // Count tab.
  auto* tab1 = new QWidget(Page);
  tab1->setObjectName(QStringLiteral("Tab1"));
  auto* v1 = new QVBoxLayout(tab1);
  CheckBox1 = new QCheckBox(tab1);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  v1->addWidget(CheckBox1);
  GroupBox1 = new QGroupBox(tab1);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  v1->addWidget(GroupBox1);
  auto* g1 = new QGridLayout(GroupBox1);
  Edit1 = Field(GroupBox1, QStringLiteral("Edit1"), 6);
  Edit2 = Field(GroupBox1, QStringLiteral("Edit2"), 6);
  Edit3 = Field(GroupBox1, QStringLiteral("Edit3"), 6);
  Edit4 = Field(GroupBox1, QStringLiteral("Edit4"), 6);
  for (const char* name : {"Label1_Max", "Label1_Min", "Label1_Size", "Label1_Count"}) {
    auto* l = new QLabel(GroupBox1);
    l->setObjectName(QString::fromLatin1(name));
  }
  g1->addWidget(GroupBox1->findChild<QLabel*>(QStringLiteral("Label1_Max")), 0, 1);
  g1->addWidget(GroupBox1->findChild<QLabel*>(QStringLiteral("Label1_Min")), 0, 2);
  g1->addWidget(GroupBox1->findChild<QLabel*>(QStringLiteral("Label1_Size")), 1, 0);
  g1->addWidget(Edit1, 1, 1);
  g1->addWidget(Edit2, 1, 2);
  g1->addWidget(GroupBox1->findChild<QLabel*>(QStringLiteral("Label1_Count")), 2, 0);
  g1->addWidget(Edit3, 2, 1);
  g1->addWidget(Edit4, 2, 2);
  CheckBox1_OpenClose = new QCheckBox(GroupBox1);
  CheckBox1_OpenClose->setObjectName(QStringLiteral("CheckBox1_OpenClose"));
  g1->addWidget(CheckBox1_OpenClose, 3, 0, 1, 2);
  Btn_Auto = new QPushButton(GroupBox1);
  Btn_Auto->setObjectName(QStringLiteral("Btn_Auto"));
  g1->addWidget(Btn_Auto, 3, 2);
  ObjectBlack = new QRadioButton(GroupBox1);
  ObjectBlack->setObjectName(QStringLiteral("RadioGroup1_ObjectColor0"));
  ObjectBlack->setChecked(true);
  ObjectWhite = new QRadioButton(GroupBox1);
  ObjectWhite->setObjectName(QStringLiteral("RadioGroup1_ObjectColor1"));
  g1->addWidget(ObjectBlack, 4, 0, 1, 2);
  g1->addWidget(ObjectWhite, 4, 2);
  CheckBox1_Interval = new QCheckBox(GroupBox1);
  CheckBox1_Interval->setObjectName(QStringLiteral("CheckBox1_Interval"));
  g1->addWidget(CheckBox1_Interval, 5, 0, 1, 3);
  Label1_Value = new QLabel(GroupBox1);
  Label1_Value->setObjectName(QStringLiteral("Label1_Value"));
  TB_Tolerance1 = Slider(GroupBox1, 1, QStringLiteral("TB_Tolerance1"), Label1_Value);
  g1->addWidget(TB_Tolerance1, 6, 0, 1, 2);
  g1->addWidget(Label1_Value, 6, 2);
  Page->addTab(tab1, QString());
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { GroupBox1->setEnabled(true); });
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
    connect(e, &QLineEdit::editingFinished, this, [this, e] { EditExit(e); });
  connect(Btn_Auto, &QPushButton::clicked, this, &TSetupForm::Btn_AutoClick);

  // The four edge tabs.
  for (int i = 0; i < 4; ++i) {
    const int bit = kEdgeBits[i];
    EdgeControls& c = Edges[static_cast<size_t>(i)];
    auto* tab = new QWidget(Page);
    tab->setObjectName(QStringLiteral("Tab%1").arg(i + 2));
    auto* v = new QVBoxLayout(tab);
    c.check = new QCheckBox(tab);
    c.check->setObjectName(QStringLiteral("CheckBox%1").arg(bit));
    v->addWidget(c.check);
    c.group = new QGroupBox(tab);
    c.group->setObjectName(QStringLiteral("GroupBox%1").arg(bit));
    c.group->setEnabled(false);
    v->addWidget(c.group);
    auto* g = new QGridLayout(c.group);
    c.interval = new QCheckBox(c.group);
    c.interval->setObjectName(QStringLiteral("CheckBox%1_Interval").arg(bit));
    g->addWidget(c.interval, 0, 0, 1, 3);
    c.value = new QLabel(c.group);
    c.value->setObjectName(QStringLiteral("Label%1_Value").arg(i + 2));
    c.tolerance = Slider(c.group, 0, QStringLiteral("TB_Tolerance%1").arg(i + 2), c.value);
    g->addWidget(c.tolerance, 1, 0, 1, 2);
    g->addWidget(c.value, 1, 2);
    c.ok = new QRadioButton(c.group);
    c.ok->setObjectName(QStringLiteral("RadioGroup%1_OKNG0").arg(bit));
    c.ok->setChecked(true);
    c.ng = new QRadioButton(c.group);
    c.ng->setObjectName(QStringLiteral("RadioGroup%1_OKNG1").arg(bit));
    g->addWidget(c.ok, 2, 0, 1, 3);
    g->addWidget(c.ng, 3, 0, 1, 3);
    auto* widthLabel = new QLabel(c.group);
    widthLabel->setObjectName(QStringLiteral("Label%1_Width").arg(i + 2));
    c.width = Field(c.group, QStringLiteral("Edit%1").arg(i + 5), 5);
    g->addWidget(widthLabel, 4, 0, 1, 2);
    g->addWidget(c.width, 4, 2);
    Page->addTab(tab, QString());
    QGroupBox* group = c.group;
    QCheckBox* check = c.check;
    connect(check, &QCheckBox::toggled, group, &QGroupBox::setEnabled);
    QLineEdit* width = c.width;
    connect(width, &QLineEdit::editingFinished, this, [width] {
      width->setText(
          QString::fromStdString(inspect::NormalizeRangeField(width->text().toStdString())));
    });
  }

  auto* buttons = new QHBoxLayout;
  Btn_Ok = new QPushButton(this);
  Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
  Btn_Cancel = new QPushButton(this);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  Btn_Apply = new QPushButton(this);
  Btn_Apply->setObjectName(QStringLiteral("Btn_Apply"));
  Btn_Wizard = new QPushButton(this);
  Btn_Wizard->setObjectName(QStringLiteral("Btn_Wizard"));
  Btn_Wizard->setEnabled(false);  // the wizard comes with its own window
  for (QPushButton* b : {Btn_Ok, Btn_Cancel, Btn_Apply, Btn_Wizard}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(Btn_Ok, &QPushButton::clicked, this, [this] {
    if (modified_) modified_();
    SaveSetBack();
    close();
  });
  connect(Btn_Apply, &QPushButton::clicked, this, [this] {
    if (modified_) modified_();
    SaveSetBack();
  });
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::close);
  SetupForm = this;
  connect(this, &QObject::destroyed, [self = this] {
    if (SetupForm == self) SetupForm = nullptr;
  });
}

void TSetupForm::SetSources(FrameSource frame, Detector detect, std::function<void()> modified) {
  frame_ = std::move(frame);
  detect_ = std::move(detect);
  modified_ = std::move(modified);
}

void TSetupForm::ApplyTexts(const lang::TextTable& t) {
  setWindowTitle(UiText(t, kTextCaption));
  for (int i = 0; i < 5; ++i) Page->setTabText(i, UiText(t, kTabTexts[i]));
  CheckBox1->setText(UiText(t, kCheckTexts[0]));
  for (int i = 0; i < 4; ++i) {
    EdgeControls& c = Edges[static_cast<size_t>(i)];
    c.check->setText(UiText(t, kCheckTexts[i + 1]));
    c.interval->setText(UiText(t, kTextInterval));
    c.ok->setText(UiText(t, kTextTouchOk));
    c.ng->setText(UiText(t, kTextTouchNg));
    c.group->findChild<QLabel*>(QStringLiteral("Label%1_Width").arg(i + 2))
        ->setText(UiText(t, kTextWidth));
  }
  GroupBox1->findChild<QLabel*>(QStringLiteral("Label1_Max"))->setText(UiText(t, kTextMaximum));
  GroupBox1->findChild<QLabel*>(QStringLiteral("Label1_Min"))->setText(UiText(t, kTextMinimum));
  GroupBox1->findChild<QLabel*>(QStringLiteral("Label1_Size"))->setText(UiText(t, kTextSizeRange));
  GroupBox1->findChild<QLabel*>(QStringLiteral("Label1_Count"))
      ->setText(UiText(t, kTextCountRange));
  CheckBox1_OpenClose->setText(UiText(t, kTextFilter));
  CheckBox1_Interval->setText(UiText(t, kTextInterval));
  ObjectBlack->setText(UiText(t, kTextBlack));
  ObjectWhite->setText(UiText(t, kTextWhite));
  Btn_Auto->setText(UiText(t, kTextAuto));
  Btn_Ok->setText(UiText(t, kTextSave));
  Btn_Cancel->setText(UiText(t, kTextExit));
  Btn_Apply->setText(UiText(t, kTextApply));
  Btn_Wizard->setText(UiText(t, kTextWizard));
}

void TSetupForm::Open() {
  shapes::TShapeRecord* record = frame_ ? frame_() : nullptr;
  if (record == nullptr) return;
  FormEnable();
  SectionSelect(ParseInt32Or(record->Shape.Hint));
  SectionWrite(inspect::ReadDialogParams(record->Params));
  show();
  raise();
}

int TSetupForm::ParseInt32Or(const std::string& text) {
  bool ok = false;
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
  for (int i = 0; i < Page->count(); ++i) Page->widget(i)->setEnabled(on);
  for (QPushButton* b : {Btn_Ok, Btn_Cancel, Btn_Apply}) b->setEnabled(on);
}

void TSetupForm::SectionSelect(int mask) {
  CheckBox1->setChecked(mask & 1);
  GroupBox1->setEnabled(true);
  for (size_t i = 0; i < Edges.size(); ++i) {
    const bool on = (mask & kEdgeBits[i]) != 0;
    Edges[i].check->setChecked(on);
    Edges[i].group->setEnabled(on);
  }
}

void TSetupForm::SectionWrite(const inspect::TDialogParams& f) {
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
  if (record == nullptr || record->Kind != shapes::skFrame) return;
  const inspect::InspectTexts texts = inspect::SetupTexts(Mask(), Fields());
  record->Shape.Hint = texts.Mask;
  record->Params = texts.Params;
}

// Leaving a size or count field: the field normalised, then its pair put in
// order (the maximum not below the minimum).
void TSetupForm::EditExit(QLineEdit* edit) {
  edit->setText(QString::fromStdString(inspect::NormalizeRangeField(edit->text().toStdString())));
  const bool size = edit == Edit1 || edit == Edit2;
  QLineEdit* max = size ? Edit1 : Edit3;
  QLineEdit* min = size ? Edit2 : Edit4;
  std::string maxText = max->text().toStdString(), minText = min->text().toStdString();
  inspect::OrderRangePair(maxText, minText, edit == max);
  max->setText(QString::fromStdString(maxText));
  min->setText(QString::fromStdString(minText));
}

void TSetupForm::Btn_AutoClick() {
  if (!detect_) return;
  const auto found = detect_();
  if (!found) return;
  Edit1->setText(QString::number(found->sizeMax));
  Edit2->setText(QString::number(found->sizeMin));
  Edit3->setText(QString::number(found->count));
  Edit4->setText(QString::number(found->count));
  CheckBox1_Interval->setChecked(true);
  CheckBox1_OpenClose->setChecked(true);
  (found->brightObjects ? ObjectWhite : ObjectBlack)->setChecked(true);
}

void TSetupForm::keyPressEvent(QKeyEvent* event) {
  if (globalKeys_) globalKeys_(event);
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace orvanto::ui
