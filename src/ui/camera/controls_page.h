#pragma once
// The device's controls page: one row per control the device reports
// (slider with a number box, check box, menu or button). A value goes to the
// device when the slider is released, when the typing in the number box
// pauses, or at once for switches and menus; afterwards only that control
// and the ones its automatic mode holds are read back. A control held by an
// automatic mode is disabled until that mode is switched off.

#include <QDialog>
#include <QHash>

#include "core/lang/language.h"
#include "platform/camera/capture_graph.h"

class QLabel;
class QTimer;
class QWidget;

namespace orvanto::ui {

class CameraControlsPage : public QDialog {
  Q_OBJECT

 public:
  CameraControlsPage(QWidget* owner, platform::TFilter& filter, const lang::TextTable& texts);

  // The editor of a control (objectName "Control" + decimal id), or nullptr.
  QWidget* Editor(std::uint32_t id) const { return editors_.value(id, nullptr); }
  // How long the number box waits after a key before its value goes out.
  static constexpr int kTypingPauseMs = 500;

 public slots:
  // Reads every control back from the device into the rows.
  void Refresh();
  // Puts every writable control back to the device's default.
  void ResetToDefaults();
  // Sends values still waiting for a pause in the typing.
  void SendPending();
  void done(int result) override;

 private:
  void Apply(std::uint32_t id, std::int32_t value);
  // Shows these controls as the filter now knows them, their values read
  // from the device.
  void ShowControls(const std::vector<platform::ControlInfo>& controls);
  QWidget* MakeEditor(const platform::ControlInfo& c);

  platform::TFilter& filter_;
  const lang::TextTable& texts_;
  QHash<std::uint32_t, QWidget*> editors_;
  QLabel* message_ = nullptr;
};

}  // namespace orvanto::ui
