#pragma once
// TSetupForm: the inspection settings dialog of the selected frame. Five tabs
// (count, then the four edges) edit working copies of the frame's check
// mask and parameter string; Save and Apply write them back.

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

#include "core/inspect/inspect_params.h"
#include "core/inspect/setup_dialog.h"
#include "core/inspect/wizard_presets.h"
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

class TWizardForm;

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

  // The wizard that Btn_Wizard opens; it is enabled and closed with the
  // dialog.
  void SetWizard(TWizardForm* wizard);

  // Opening (Menu_InspectClick): the working copies from the frame, shown.
  void Open();
  void FormEnable();
  void FormDisable();
  void ApplyTexts(const lang::TextTable& texts);
  // The wizard's Done: the kind's checks, its four edge sections as the
  // working copies, and the controls filled from them. Nothing without a
  // selected frame.
  void ApplyWizardPreset(const inspect::WizardPreset& preset);

  // One edge tab's controls (top, bottom, left, right).
  struct EdgeControls {
    QCheckBox* check = nullptr;     // CheckBox2, 4, 8, 16
    QGroupBox* group = nullptr;     // GroupBox2, ...
    QCheckBox* interval = nullptr;  // CheckBox2_Interval, ...
    QWidget* okng = nullptr;        // RadioGroup2_OKNG, ...
    QRadioButton* ok = nullptr;     // its item 0
    QRadioButton* ng = nullptr;     // item 1
    QSlider* tolerance = nullptr;   // TB_Tolerance2 to 5
    QLabel* value = nullptr;        // Label2_Value, ...
    QLabel* widthLabel = nullptr;   // Label2_Width, ...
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
  QLabel* Label1_Size = nullptr;
  QLabel* Label1_Count = nullptr;
  QWidget* RadioGroup1_ObjectColor = nullptr;
  QRadioButton* ObjectBlack = nullptr;  // RadioGroup1_ObjectColor item 0
  QRadioButton* ObjectWhite = nullptr;  // item 1
  QPushButton* Btn_Auto = nullptr;
  std::array<EdgeControls, 4> Edges;
  QWidget* Panel_Down = nullptr;
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;
  QPushButton* Btn_Apply = nullptr;
  QPushButton* Btn_Wizard = nullptr;

  void SaveSetBack();
  void Btn_AutoClick();
  void Btn_WizardClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void SectionSelect(int mask);
  // Fills the controls from the five working copies.
  void SectionWrite();
  // The working copies of a parameter string.
  void CutSections(const std::string& params);
  inspect::TDialogParams Fields() const;
  int Mask() const;
  void EditExit(QLineEdit* edit);
  void SetUsable(bool on);
  static int ParseInt32Or(const std::string& text);

  FrameSource frame_;
  Detector detect_;
  std::function<void()> modified_;
  std::function<void(QKeyEvent*)> globalKeys_;
  QPointer<TWizardForm> wizard_;

  // The working copies of the frame's five sections, from one opening to
  // the next; Save and Apply write the controls back through them.
  std::string FCountSection, FTopSection, FBottomSection, FLeftSection, FRightSection;
};

extern TSetupForm* SetupForm;

}  // namespace orvanto::ui
