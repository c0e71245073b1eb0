#pragma once
// TResultsForm: the Results window. Both panes' counters side by side, the
// NG rate per minute of the last hours as a plot, and the latest NG pictures
// as thumbnails that open at full size on a click. It reads the recorder
// when shown and once a second while it shows.

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QString>
#include <array>
#include <vector>

#include "core/lang/language.h"
#include "ui/results/results_recorder.h"

class QChart;
class QChartView;
class QDateTimeAxis;
class QGridLayout;
class QLabel;
class QLineSeries;
class QListWidget;
class QListWidgetItem;
class QValueAxis;

namespace orvanto::ui {

class TResultsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TResultsForm(const ResultsRecorder& recorder, QWidget* parent = nullptr);

  void ApplyTexts(const lang::TextTable& texts);
  // Reads the counters, the trend and the pictures again.
  void Refresh(results::TimePoint now);

  // The value shown for counter row `row` (0 passes ... 7 since the last NG)
  // of a pane.
  QString CounterText(PaneNumber pane, int row) const;
  static constexpr int kCounterRows = 8;

  QListWidget* Pictures = nullptr;
  QChartView* Trend = nullptr;

 private:
  void OpenPicture(QListWidgetItem* item);

  const ResultsRecorder& recorder_;
  std::array<QLabel*, 2> headings_{};
  std::array<QLabel*, kCounterRows> names_{};
  std::array<std::array<QLabel*, kCounterRows>, 2> values_{};
  QLabel* picturesLabel_ = nullptr;
  QChart* chart_ = nullptr;
  std::array<QLineSeries*, 2> series_{};
  QDateTimeAxis* timeAxis_ = nullptr;
  QValueAxis* rateAxis_ = nullptr;
  std::vector<std::filesystem::path> shownPictures_;
  QHash<QString, QIcon> thumbnails_;
  int language_ = 3;
};

extern TResultsForm* ResultsForm;

}  // namespace orvanto::ui
