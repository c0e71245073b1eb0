#include "ui/camera/controls_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/camera/property_pages.h"
#include "ui/lang/ui_text.h"

namespace orvanto::ui {

namespace {

using platform::ControlInfo;
using platform::ControlType;

// An integer control: slider and number box kept together.
class IntegerEditor : public QWidget {
 public:
  explicit IntegerEditor(const ControlInfo& c) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    slider = new QSlider(Qt::Horizontal, this);
    spin = new QSpinBox(this);
    slider->setRange(c.minimum, c.maximum);
    slider->setSingleStep(c.step);
    slider->setPageStep(std::max(c.step, (c.maximum - c.minimum) / 10));
    spin->setRange(c.minimum, c.maximum);
    spin->setSingleStep(c.step);
    row->addWidget(slider, 1);
    row->addWidget(spin);
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
  }
  QSlider* slider;
  QSpinBox* spin;
};

}  // namespace

CameraControlsPage::CameraControlsPage(QWidget* owner, platform::TFilter& filter,
                                       const lang::TextTable& texts)
    : QDialog(owner), filter_(filter) {
  setObjectName("CameraControlsPage");
  setWindowTitle(CaptionWithoutAccelerator(UiText(texts, lang::text::kCcdFilter)));
  setModal(true);

  auto* rows = new QWidget;
  auto* form = new QFormLayout(rows);
  for (const ControlInfo& c : filter_.Controls()) {
    QWidget* editor = MakeEditor(c);
    editor->setObjectName(QStringLiteral("Control%1").arg(c.id));
    editors_.insert(c.id, editor);
    form->addRow(c.type == ControlType::Boolean || c.type == ControlType::Button
                     ? QString()
                     : QString::fromStdString(c.name),
                 editor);
  }
  auto* scroll = new QScrollArea;
  scroll->setWidget(rows);
  scroll->setWidgetResizable(true);

  message_ = new QLabel;
  message_->setObjectName("Message");
  message_->setWordWrap(true);

  auto* buttons = new QDialogButtonBox;
  QPushButton* defaults =
      buttons->addButton(UiText(texts, lang::text::kDefault), QDialogButtonBox::ResetRole);
  defaults->setObjectName("Btn_Default");
  QPushButton* ok =
      buttons->addButton(UiText(texts, lang::text::kOk), QDialogButtonBox::AcceptRole);
  ok->setObjectName("Btn_Ok");
  connect(defaults, &QPushButton::clicked, this, &CameraControlsPage::ResetToDefaults);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll, 1);
  layout->addWidget(message_);
  layout->addWidget(buttons);
  resize(480, 520);
  Refresh();
}

QWidget* CameraControlsPage::MakeEditor(const ControlInfo& c) {
  const std::uint32_t id = c.id;
  switch (c.type) {
    case ControlType::Boolean: {
      auto* box = new QCheckBox(QString::fromStdString(c.name));
      connect(box, &QCheckBox::toggled, this, [this, id](bool on) { Apply(id, on ? 1 : 0); });
      return box;
    }
    case ControlType::Menu:
    case ControlType::IntegerMenu: {
      auto* combo = new QComboBox;
      for (const auto& item : c.menu) {
        combo->addItem(QString::fromStdString(item.name), item.value);
      }
      connect(combo, &QComboBox::activated, this,
              [this, id, combo](int i) { Apply(id, combo->itemData(i).toInt()); });
      return combo;
    }
    case ControlType::Button: {
      auto* button = new QPushButton(QString::fromStdString(c.name));
      connect(button, &QPushButton::clicked, this, [this, id] { Apply(id, 1); });
      return button;
    }
    case ControlType::Integer:
      break;
  }
  auto* editor = new IntegerEditor(c);
  connect(editor->spin, &QSpinBox::valueChanged, this, [this, id](int v) { Apply(id, v); });
  return editor;
}

void CameraControlsPage::Apply(std::uint32_t id, std::int32_t value) {
  Status s = filter_.SetControl(id, value);
  message_->setText(s ? QString() : QString::fromStdString(s.detail()));
  // An automatic mode may have enabled or disabled other rows, and the
  // device may have rounded the value.
  Refresh();
}

void CameraControlsPage::Refresh() {
  for (const ControlInfo& c : filter_.Controls()) {
    QWidget* editor = editors_.value(c.id, nullptr);
    if (!editor) continue;
    editor->setEnabled(!c.readOnly && !c.inactive);
    std::int32_t value = c.defaultValue;
    if (c.type != ControlType::Button && !filter_.GetControl(c.id, value)) continue;
    if (auto* box = qobject_cast<QCheckBox*>(editor)) {
      QSignalBlocker block(box);
      box->setChecked(value != 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      QSignalBlocker block(combo);
      combo->setCurrentIndex(combo->findData(value));
    } else if (auto* integer = dynamic_cast<IntegerEditor*>(editor)) {
      QSignalBlocker blockSpin(integer->spin);
      QSignalBlocker blockSlider(integer->slider);
      integer->spin->setValue(value);
      integer->slider->setValue(value);
    }
  }
}

void CameraControlsPage::ResetToDefaults() {
  // Values first, while the automatic modes still let them be written, then
  // the modes (booleans and menus).
  auto controls = filter_.Controls();
  for (int pass = 0; pass < 2; ++pass) {
    for (const ControlInfo& c : controls) {
      bool mode = c.type == ControlType::Boolean || c.type == ControlType::Menu;
      if (c.readOnly || c.type == ControlType::Button || mode != (pass == 1)) continue;
      filter_.SetControl(c.id, c.defaultValue);
    }
    controls = filter_.Controls();
  }
  message_->clear();
  Refresh();
}

}  // namespace orvanto::ui
