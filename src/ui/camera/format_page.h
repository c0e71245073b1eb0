#pragma once
// The capture format page: the pixel formats, frame sizes and frame
// intervals the device reports, preset to the current format. Apply and OK
// set the chosen one and show what the device did with it.

#include <QDialog>

#include "core/lang/language.h"
#include "platform/camera/capture_graph.h"

class QComboBox;
class QLabel;

namespace orvanto::ui {

class CaptureFormatPage : public QDialog {
  Q_OBJECT

 public:
  CaptureFormatPage(QWidget* owner, platform::TFilter& filter, const lang::TextTable& texts);

  // Whether a format was set that the device accepted or adjusted.
  bool Applied() const { return applied_; }
  // The format the three lists describe now.
  camera::CaptureFormat Chosen() const;

  QComboBox* PixelFormats() const { return formats_; }
  QComboBox* Sizes() const { return sizes_; }
  QComboBox* Intervals() const { return intervals_; }

 public slots:
  // Sets the chosen format; true unless the device refused it.
  bool ApplyChosen();

 private:
  void FillSizes();
  void FillIntervals();
  void Select(const camera::CaptureFormat& format);

  platform::TFilter& filter_;
  std::vector<camera::PixelFormatInfo> offered_;
  QComboBox* formats_ = nullptr;
  QComboBox* sizes_ = nullptr;
  QComboBox* intervals_ = nullptr;
  QLabel* message_ = nullptr;
  bool applied_ = false;
};

}  // namespace orvanto::ui
