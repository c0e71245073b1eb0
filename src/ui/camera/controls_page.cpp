/*
 * Builds a modal dialog with one editor per control the filter reports, and keeps the editors and
 * the device in step. Each editor calls Apply with its control id and new value. Apply writes
 * through the filter, shows any failure in the message label and reads back only the controls that
 * write affects. ShowControls is the one path that puts device values into editors, with signals
 * blocked so showing never writes back. Integer values may wait on a typing timer, so SendPending
 * flushes them before the dialog closes and before a reset.
 */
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
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "ui/camera/camera_fault_text.h"
#include "ui/camera/property_pages.h"
#include "ui/lang/ui_text.h"

namespace orvanto::ui {

namespace {

using platform::ControlInfo;
using platform::ControlType;

// An integer control: slider and number box kept together. `send` gets the
// value when the slider is released, when the typing pauses (or the box
// loses the focus), or after a step by key or wheel has rested as long.
class IntegerEditor : public QWidget {
 public:
  // The page step is a tenth of the range but never less than one step: a 0..255 control with step
  // 1 moves by 25 per page.
  IntegerEditor(const ControlInfo& c, std::function<void(int)> send) : send_(std::move(send)) {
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
    pause = new QTimer(this);
    pause->setSingleShot(true);
    pause->setInterval(CameraControlsPage::kTypingPauseMs);
    QObject::connect(pause, &QTimer::timeout, this, [this] { Send(); });
    // While the handle is dragged no timer starts, since sliderReleased sends the final value. Key
    // and wheel steps start or restart the pause instead, so a run of steps sends once.
    QObject::connect(slider, &QSlider::valueChanged, this, [this](int v) {
      QSignalBlocker block(spin);
      spin->setValue(v);
      if (!slider->isSliderDown()) pause->start();
    });
    QObject::connect(slider, &QSlider::sliderReleased, this, [this] { Send(); });
    // Each typed change restarts the pause, so only the value after the last key goes out, unless
    // editingFinished sends it sooner.
    QObject::connect(spin, &QSpinBox::valueChanged, this, [this](int v) {
      QSignalBlocker block(slider);
      slider->setValue(v);
      pause->start();
    });
    // Sends only while a value is still waiting, so Return or a focus loss after the timer has
    // fired does not send the same value twice.
    QObject::connect(spin, &QSpinBox::editingFinished, this, [this] {
      if (pause->isActive()) Send();
    });
  }
  // Shows the device's value without sending it back.
  void Show(int value) {
    QSignalBlocker blockSpin(spin);
    QSignalBlocker blockSlider(slider);
    spin->setValue(value);
    slider->setValue(value);
  }
  void Send() {
    pause->stop();
    send_(spin->value());
  }
  bool Pending() const { return pause->isActive(); }

  QSlider* slider;
  QSpinBox* spin;
  QTimer* pause;

 private:
  std::function<void(int)> send_;
};

}  // namespace

CameraControlsPage::CameraControlsPage(QWidget* owner, platform::TFilter& filter,
                                       const lang::TextTable& texts)
    : QDialog(owner), filter_(filter), texts_(texts) {
  setObjectName("CameraControlsPage");
  setWindowTitle(CaptionWithoutAccelerator(UiText(texts, lang::text::kCcdFilter)));
  setModal(true);

  auto* rows = new QWidget;
  auto* form = new QFormLayout(rows);
  for (const ControlInfo& c : filter_.Controls()) {
    QWidget* editor = MakeEditor(c);
    editor->setObjectName(QStringLiteral("Control%1").arg(c.id));
    editors_.insert(c.id, editor);
    // Check boxes and buttons carry the control name on themselves, so their rows get no label.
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
  // Fills every row from the device; without this the editors would show only their widget
  // defaults.
  Refresh();
}

QWidget* CameraControlsPage::MakeEditor(const ControlInfo& c) {
  const std::uint32_t id = c.id;
  switch (c.type) {
    case ControlType::Boolean: {
      auto* box = new QCheckBox(QString::fromStdString(c.name));
      // A toggle writes 1 or 0. ShowControls blocks this signal, so only the operator's clicks
      // reach the device.
      connect(box, &QCheckBox::toggled, this, [this, id](bool on) { Apply(id, on ? 1 : 0); });
      return box;
    }
    case ControlType::Menu:
    case ControlType::IntegerMenu: {
      auto* combo = new QComboBox;
      for (const auto& item : c.menu) {
        combo->addItem(QString::fromStdString(item.name), item.value);
      }
      // activated fires only on the operator's choice, not on setCurrentIndex. The item's data,
      // not its index, is the value written.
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
  return new IntegerEditor(c, [this, id](int v) { Apply(id, v); });
}

void CameraControlsPage::Apply(std::uint32_t id, std::int32_t value) {
  Status s = filter_.SetControl(id, value);
  // A success clears any earlier message. A camera that does not answer gets the full fault
  // sentence, and any other failure shows the status detail.
  message_->setText(
      s ? QString()
      : s.code() == StatusCode::DeviceNotAnswering
          ? CameraFaultSentence(texts_, filter_.BaseFilter().value_or(platform::DeviceInfo{}), s)
          : QString::fromStdString(s.detail()));
  // The device may have rounded the value, and an automatic mode may have
  // taken or released the controls it holds: those alone are read again.
  std::vector<platform::ControlInfo> changed;
  for (std::uint32_t affected : filter_.ControlsAffectedBy(id))
    if (auto c = filter_.KeptControl(affected)) changed.push_back(*c);
  ShowControls(changed);
}

void CameraControlsPage::Refresh() { ShowControls(filter_.Controls()); }

void CameraControlsPage::ShowControls(const std::vector<ControlInfo>& controls) {
  for (const ControlInfo& c : controls) {
    QWidget* editor = editors_.value(c.id, nullptr);
    if (!editor) continue;
    // Read-only or inactive controls stay visible but cannot be changed.
    editor->setEnabled(!c.readOnly && !c.inactive);
    std::int32_t value = c.defaultValue;
    // Buttons hold no value, so they are not read and keep their default.
    if (c.type != ControlType::Button) {
      if (Status s = filter_.GetControl(c.id, value); !s) {
        // A camera that does not answer gets its rows disabled, and says so.
        if (s.code() == StatusCode::DeviceNotAnswering) {
          editor->setEnabled(false);
          message_->setText(CameraFaultSentence(
              texts_, filter_.BaseFilter().value_or(platform::DeviceInfo{}), s));
        }
        // Any other read failure leaves the row showing its last value and puts up no message.
        continue;
      }
    }
    if (auto* box = qobject_cast<QCheckBox*>(editor)) {
      QSignalBlocker block(box);
      box->setChecked(value != 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      QSignalBlocker block(combo);
      // A value missing from the menu makes findData return -1, which leaves the combo with no
      // item selected.
      combo->setCurrentIndex(combo->findData(value));
    } else if (auto* integer = dynamic_cast<IntegerEditor*>(editor)) {
      integer->Show(value);
    }
  }
}

void CameraControlsPage::SendPending() {
  for (QWidget* editor : editors_) {
    if (auto* integer = dynamic_cast<IntegerEditor*>(editor); integer && integer->Pending())
      integer->Send();
  }
}

void CameraControlsPage::done(int result) {
  // Accept, reject and closing all end here, so a value typed just before closing still reaches
  // the device.
  SendPending();
  QDialog::done(result);
}

void CameraControlsPage::ResetToDefaults() {
  // Flushes first so that a pending timer cannot overwrite a default after the reset.
  SendPending();
  // Values first, while the automatic modes still let them be written, then
  // the modes (booleans and menus).
  for (int pass = 0; pass < 2; ++pass) {
    for (const ControlInfo& c : filter_.Controls()) {
      bool mode = c.type == ControlType::Boolean || c.type == ControlType::Menu;
      // Pass 0 writes integers and integer menus, and pass 1 writes booleans and menus. Read-only
      // controls and buttons are skipped, and write failures are ignored.
      if (c.readOnly || c.type == ControlType::Button || mode != (pass == 1)) continue;
      filter_.SetControl(c.id, c.defaultValue);
    }
  }
  message_->clear();
  Refresh();
}

}  // namespace orvanto::ui
