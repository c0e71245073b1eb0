/*
 * Builds the Results window in three parts. The first is a grid with a name column and one value
 * column per pane (upper pane first). The second is a chart with one NG-rate line per pane, and
 * the third is a one-row list of NG picture thumbnails. The constructor creates the widgets and
 * registers the form in the global ResultsForm pointer. ApplyTexts fills names, headings and
 * titles. Refresh reads the recorder's counters, minute trend and recent pictures. It rebuilds the
 * thumbnails only when the list of files has changed, using a cache so that each file is read
 * once. Clicking a thumbnail opens the full picture in its own scrollable window, which deletes
 * itself when closed.
 */
#include "ui/results/results_form.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "ui/app/dialog_frame.h"
#include "ui/lang/ui_text.h"

namespace orvanto::ui {

// Set by the constructor.
TResultsForm* ResultsForm = nullptr;

namespace {

// Row names in the same order as the values that Refresh fills; the index is the grid row minus
// one.
constexpr lang::ProgramText kRowNames[TResultsForm::kCounterRows] = {
    lang::ProgramText::kPassesLabel,    lang::ProgramText::kOkLabel,
    lang::ProgramText::kNgLabel,        lang::ProgramText::kNgRateLabel,
    lang::ProgramText::kNgEventsLabel,  lang::ProgramText::kMedianPassLabel,
    lang::ProgramText::kWorstPassLabel, lang::ProgramText::kSinceLastNgLabel,
};

constexpr int kThumbnail = 96;

QString Milliseconds(std::optional<results::Milliseconds> ms) {
  // Shown with one decimal, so 12.345 ms becomes "12.3 ms"; no value shows "-".
  return ms ? QStringLiteral("%1 ms").arg(ms->count(), 0, 'f', 1) : QStringLiteral("-");
}

// "2 h 03 min", "4 min 05 s", "12 s".
QString Elapsed(std::optional<results::Clock::duration> d) {
  if (!d) return QStringLiteral("-");
  // Truncated to whole seconds. 7385 s gives 2 h and (7385 / 60) % 60 = 3, so "2 h 03 min"; 185 s
  // gives "3 min 05 s".
  const long long s = std::chrono::duration_cast<std::chrono::seconds>(*d).count();
  if (s >= 3600)
    return QStringLiteral("%1 h %2 min").arg(s / 3600).arg((s / 60) % 60, 2, 10, QChar('0'));
  if (s >= 60) return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
  return QStringLiteral("%1 s").arg(s);
}

qint64 MsSinceEpoch(results::TimePoint t) {
  // The chart's time axis takes x values as milliseconds since the epoch.
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

TResultsForm::TResultsForm(const ResultsRecorder& recorder, QWidget* parent)
    : QDialog(parent, kToolWindowFlags), recorder_(recorder) {
  setObjectName(QStringLiteral("ResultsForm"));
  ResultsForm = this;
  auto* layout = new QVBoxLayout(this);

  // One grid, so that each value sits on the line of its name.
  auto* counters = new QGridLayout;
  counters->setHorizontalSpacing(24);
  for (int row = 0; row < kCounterRows; ++row) {
    names_[static_cast<size_t>(row)] = new QLabel(this);
    // Names fill column 0 from grid row 1; row 0 holds the pane headings.
    counters->addWidget(names_[static_cast<size_t>(row)], row + 1, 0);
  }
  // Index p = 0 is the upper pane and p = 1 the lower pane, the same mapping CounterText and
  // Refresh use.
  for (int p = 0; p < 2; ++p) {
    headings_[static_cast<size_t>(p)] = new QLabel(this);
    headings_[static_cast<size_t>(p)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = headings_[static_cast<size_t>(p)]->font();
    bold.setBold(true);
    headings_[static_cast<size_t>(p)]->setFont(bold);
    counters->addWidget(headings_[static_cast<size_t>(p)], 0, p + 1);
    for (int row = 0; row < kCounterRows; ++row) {
      QLabel*& value = values_[static_cast<size_t>(p)][static_cast<size_t>(row)];
      // Shows "-" until the first Refresh.
      value = new QLabel(QStringLiteral("-"), this);
      value->setObjectName(QStringLiteral("Value%1_%2").arg(p + 1).arg(row));
      value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      counters->addWidget(value, row + 1, p + 1);
    }
  }
  // The two value columns share the spare width; the name column keeps its natural width.
  counters->setColumnStretch(1, 1);
  counters->setColumnStretch(2, 1);
  layout->addLayout(counters);

  chart_ = new QChart;
  chart_->legend()->setAlignment(Qt::AlignBottom);
  timeAxis_ = new QDateTimeAxis;
  timeAxis_->setFormat(QStringLiteral("HH:mm"));
  rateAxis_ = new QValueAxis;
  // This is a starting range only; each Refresh sets the rate axis again.
  rateAxis_->setRange(0, 100);
  rateAxis_->setLabelFormat(QStringLiteral("%.0f"));
  rateAxis_->setTickCount(3);
  chart_->addAxis(timeAxis_, Qt::AlignBottom);
  chart_->addAxis(rateAxis_, Qt::AlignLeft);
  for (int p = 0; p < 2; ++p) {
    series_[static_cast<size_t>(p)] = new QLineSeries;
    series_[static_cast<size_t>(p)]->setPointsVisible(true);  // a single minute shows too
    chart_->addSeries(series_[static_cast<size_t>(p)]);
    // attachAxis needs both the series and the axis already in the chart, hence the order above.
    series_[static_cast<size_t>(p)]->attachAxis(timeAxis_);
    series_[static_cast<size_t>(p)]->attachAxis(rateAxis_);
  }
  // The view takes ownership of the chart it is given.
  Trend = new QChartView(chart_, this);
  Trend->setObjectName(QStringLiteral("Trend"));
  Trend->setRenderHint(QPainter::Antialiasing);
  Trend->setMinimumSize(480, 240);
  layout->addWidget(Trend, 1);

  picturesLabel_ = new QLabel(this);
  layout->addWidget(picturesLabel_);
  Pictures = new QListWidget(this);
  Pictures->setObjectName(QStringLiteral("Pictures"));
  Pictures->setViewMode(QListView::IconMode);
  Pictures->setIconSize({kThumbnail, kThumbnail});
  Pictures->setResizeMode(QListView::Adjust);
  Pictures->setMovement(QListView::Static);
  Pictures->setFlow(QListView::LeftToRight);  // one row, newest first, scrolled sideways
  Pictures->setWrapping(false);
  Pictures->setFixedHeight(kThumbnail + 48);
  layout->addWidget(Pictures);
  connect(Pictures, &QListWidget::itemClicked, this, &TResultsForm::OpenPicture);
  CentreOnScreen(this);
}

void TResultsForm::ApplyTexts(const lang::TextTable& texts) {
  language_ = texts.language();
  setWindowTitle(ProgramUiText(texts, lang::ProgramText::kResultsCaption));
  for (int row = 0; row < kCounterRows; ++row)
    names_[static_cast<size_t>(row)]->setText(ProgramUiText(texts, kRowNames[row]));
  for (int p = 0; p < 2; ++p) {
    // The heading text takes the pane number (1 or 2) as its argument and also names the series in
    // the legend.
    const QString heading = ProgramUiText(texts, lang::ProgramText::kPaneHeading).arg(p + 1);
    headings_[static_cast<size_t>(p)]->setText(heading);
    series_[static_cast<size_t>(p)]->setName(heading);
  }
  chart_->setTitle(ProgramUiText(texts, lang::ProgramText::kTrendTitle));
  picturesLabel_->setText(ProgramUiText(texts, lang::ProgramText::kLatestNgPictures));
}

QString TResultsForm::CounterText(PaneNumber pane, int row) const {
  // The lower pane reads column 1 and any other pane column 0. Row must be between 0 and
  // kCounterRows - 1, since it is not checked.
  return values_[pane == kLowerPane ? 1 : 0][static_cast<size_t>(row)]->text();
}

void TResultsForm::Refresh(results::TimePoint now) {
  // The time axis spans at least the hour before now; older trend minutes extend its start further
  // back.
  qint64 first = MsSinceEpoch(now) - 60 * 60 * 1000, last = MsSinceEpoch(now);
  double highest = 0;
  for (PaneNumber pane : {kUpperPane, kLowerPane}) {
    const size_t p = pane == kLowerPane ? 1 : 0;
    const results::PaneCounters& c = recorder_.Counters(pane);
    const QString values[kCounterRows] = {
        QString::number(c.passes()),     QString::number(c.ok()),
        QString::number(c.ng()),         QStringLiteral("%1 %").arg(c.ngRate() * 100.0, 0, 'f', 2),
        QString::number(c.ngEvents()),   Milliseconds(c.MedianPassTime()),
        Milliseconds(c.WorstPassTime()), Elapsed(c.SinceLastNg(now)),
    };
    for (int row = 0; row < kCounterRows; ++row)
      values_[p][static_cast<size_t>(row)]->setText(values[row]);

    QList<QPointF> points;
    for (const results::MinuteSummary& m : recorder_.Trend(pane)) {
      // Minutes with no passes are skipped, which also avoids dividing by zero.
      if (m.passes <= 0) continue;
      // For example, 3 NG out of 120 passes gives a rate of 2.5.
      const double rate = 100.0 * static_cast<double>(m.ng) / static_cast<double>(m.passes);
      const qint64 at = MsSinceEpoch(m.start);
      first = std::min(first, at);
      highest = std::max(highest, rate);
      points.append(QPointF(static_cast<double>(at), rate));
    }
    // replace swaps in all points at once, so a pane with no judged minutes shows an empty line.
    series_[p]->replace(points);
  }
  timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
  // The top is the highest rate of either pane, rounded up to a multiple of ten and capped at 100,
  // with 10 as the minimum. For example, 23.4 gives 30, 97 gives 100 and 4 gives 10.
  rateAxis_->setRange(0, highest > 10 ? std::min(100.0, std::ceil(highest / 10) * 10) : 10);

  // The thumbnails change only when another picture was saved.
  std::vector<std::filesystem::path> files;
  for (const RecentPicture& r : recorder_.Recent()) files.push_back(r.file);
  // An unchanged list of files leaves the thumbnails and the cache as they are.
  if (files == shownPictures_) return;
  shownPictures_ = files;
  Pictures->clear();
  // Each picture is read from disk once; the icons of pictures no longer
  // listed are dropped.
  QHash<QString, QIcon> kept;
  // Items appear in the recorder's order, newest first.
  for (const RecentPicture& r : recorder_.Recent()) {
    const QString file = QString::fromStdString(r.file.string());
    QIcon icon = thumbnails_.value(file);
    // A file that is not cached, or that failed to load last time, is read now. If it still fails,
    // it keeps a null icon and is tried again at the next rebuild.
    if (icon.isNull()) {
      const QPixmap picture(file);
      if (!picture.isNull())
        icon = QIcon(
            picture.scaled(kThumbnail, kThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    kept.insert(file, icon);
    auto* item =
        new QListWidgetItem(icon, QString::fromStdString(r.file.filename().string()), Pictures);
    // The full path is kept for OpenPicture; the item shows only the file name.
    item->setData(Qt::UserRole, file);
    item->setToolTip(file);
  }
  // Only the icons of files listed now survive the swap.
  thumbnails_.swap(kept);
}

void TResultsForm::OpenPicture(QListWidgetItem* item) {
  // The picture is read again at full size; an unreadable file opens nothing.
  const QString file = item->data(Qt::UserRole).toString();
  QPixmap picture(file);
  if (picture.isNull()) return;
  auto* view = new QDialog(this, kDialogWindowFlags);
  // The window is parented to the form and deletes itself when closed.
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->setObjectName(QStringLiteral("NgPicture"));
  view->setWindowTitle(item->text());
  auto* layout = new QVBoxLayout(view);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(view);
  auto* label = new QLabel(scroll);
  label->setPixmap(picture);  // at full size; the frame scrolls when the screen is smaller
  scroll->setWidget(label);
  layout->addWidget(scroll);
  // When the form has no screen, a 1280 by 1024 area stands in.
  const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
  // The window is the picture size plus 4, capped by the screen less a margin. For example, a 3000
  // by 2000 picture on a 1920 by 1080 area opens at 1880 by 1000.
  view->resize(std::min(picture.width() + 4, area.width() - 40),
               std::min(picture.height() + 4, area.height() - 80));
  CentreOnScreen(view);
  view->show();
}

}  // namespace orvanto::ui
