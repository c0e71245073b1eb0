#pragma once
// The device's controls page: one row per control the device reports
// (slider with a number box, check box, menu or button), applied as the
// operator changes it. Rows follow the device: a control held by an
// automatic mode is disabled until that mode is switched off.

#include <QDialog>
#include <QHash>

#include "core/lang/language.h"
#include "platform/camera/capture_graph.h"

class QLabel;
class QWidget;

namespace orvanto::ui {

class CameraControlsPage : public QDialog {
  Q_OBJECT

 public:
  CameraControlsPage(QWidget* owner, platform::TFilter& filter, const lang::TextTable& texts);

  // The editor of a control (objectName "Control" + decimal id), or nullptr.
  QWidget* Editor(std::uint32_t id) const { return editors_.value(id, nullptr); }

 public slots:
  // Reads every control back from the device into the rows.
  void Refresh();
  // Puts every writable control back to the device's default.
  void ResetToDefaults();

 private:
  void Apply(std::uint32_t id, std::int32_t value);
  QWidget* MakeEditor(const platform::ControlInfo& c);

  platform::TFilter& filter_;
  QHash<std::uint32_t, QWidget*> editors_;
  QLabel* message_ = nullptr;
};

}  // namespace orvanto::ui
