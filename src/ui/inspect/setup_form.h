#pragma once
// TSetupForm: the inspection settings dialog of the selected frame. Five tabs
// (count, then the four edges) edit working copies of the frame's check
// mask and parameter string; Save and Apply write them back.

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "core/inspect/inspect_params.h"
#include "core/inspect/setup_dialog.h"
#include "core/lang/language.h"
#include "core/shapes/shape_record.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace orvanto::ui {

class TSetupForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSetupForm(QWidget* parent = nullptr);

  // What the dialog works on: the selected frame's record (none: nothing
  // selected, or not a frame), and automatic detection on its pane.
  using FrameSource = std::function<shapes::TShapeRecord*()>;
  using Detector = std::function<std::optional<inspect::AutoDetection>()>;
  void SetSources(FrameSource frame, Detector detect, std::function<void()> modified);
  // The global keys of the shape editor get the window's key presses first.
  void SetGlobalKeys(std::function<void(QKeyEvent*)> keys) { globalKeys_ = std::move(keys); }

  // Opening (Menu_InspectClick): the working copies from the frame, shown.
  void Open();
  void FormEnable();
  void FormDisable();
  void ApplyTexts(const lang::TextTable& texts);

  // One edge tab's controls (top, bottom, left, right).
  struct EdgeControls {
    QCheckBox* check = nullptr;     // CheckBox2, 4, 8, 16
    QGroupBox* group = nullptr;     // GroupBox2, ...
    QCheckBox* interval = nullptr;  // CheckBox2_Interval, ...
    QRadioButton* ok = nullptr;     // RadioGroup2_OKNG item 0
    QRadioButton* ng = nullptr;     // item 1
    QSlider* tolerance = nullptr;   // TB_Tolerance2 to 5
    QLabel* value = nullptr;        // Label2_Value, ...
    QLineEdit* width = nullptr;     // Edit5 to Edit8
  };

  QTabWidget* Page = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;  // size maximum
  QLineEdit* Edit2 = nullptr;  // size minimum
  QLineEdit* Edit3 = nullptr;  // count maximum
  QLineEdit* Edit4 = nullptr;  // count minimum
  QCheckBox* CheckBox1_OpenClose = nullptr;
  QCheckBox* CheckBox1_Interval = nullptr;
  QSlider* TB_Tolerance1 = nullptr;
  QLabel* Label1_Value = nullptr;
  QRadioButton* ObjectBlack = nullptr;  // RadioGroup1_ObjectColor item 0
  QRadioButton* ObjectWhite = nullptr;  // item 1
  QPushButton* Btn_Auto = nullptr;
  std::array<EdgeControls, 4> Edges;
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;
  QPushButton* Btn_Apply = nullptr;
  QPushButton* Btn_Wizard = nullptr;

  void SaveSetBack();
  void Btn_AutoClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SectionSelect(int mask);
  void SectionWrite(const inspect::TDialogParams& fields);
  inspect::TDialogParams Fields() const;
  int Mask() const;
  void EditExit(QLineEdit* edit);
  void SetUsable(bool on);
  static int ParseInt32Or(const std::string& text);

  FrameSource frame_;
  Detector detect_;
  std::function<void()> modified_;
  std::function<void(QKeyEvent*)> globalKeys_;
};

extern TSetupForm* SetupForm;

}  // namespace orvanto::ui
