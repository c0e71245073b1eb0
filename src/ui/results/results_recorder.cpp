/*
 * Collects each pane's passes into counters, per-minute summaries and NG events, and writes
 * journal rows and NG pictures to the log folder through one FileWorker thread. Every file job
 * pushes a FileOutcome under outcomesMutex_. Poll, on the caller's side, swaps these out, updates
 * the recent pictures and turns failures and broker link changes into notices. Passed is the entry
 * point for each pass. Stopped, Reset, SetLoaded and the destructor first close any open event and
 * partial minute so their rows are journaled. The destructor then drains the worker before
 * stopping the broker, since the queued jobs use the recorder.
 */
#include "ui/results/results_recorder.h"

#include <QBuffer>
#include <QByteArray>

#include "platform/broker/broker_message.h"
#include "ui/lang/ui_text.h"

namespace orvanto::ui {

namespace {

// The shortest time between log prunes triggered by picture saves.
constexpr auto kPruneInterval = std::chrono::minutes(1);

platform::BrokerConfig BrokerConfigOf(const results::BrokerSettings& b) {
  platform::BrokerConfig c;
  c.enabled = b.enabled;
  c.host = b.host;
  c.port = b.port;
  c.station = b.station;
  c.topicPrefix = b.topicPrefix;
  c.user = b.user;
  c.password = b.password;
  c.tls = b.tls;
  c.caFile = b.caFile;
  return c;
}

// The upper pane is 1 and the lower pane 2, the numbers used by the publish rule and in messages.
int PaneIndex(PaneNumber pane) { return pane == kLowerPane ? 2 : 1; }

}  // namespace

// --- FileWorker ---------------------------------------------------------------

FileWorker::FileWorker() {
  // One thread runs the jobs one at a time, in the order they were posted.
  thread_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Once stopping, the loop still runs every queued job and returns only when the queue is
      // empty.
      if (jobs_.empty()) return;  // stopping, and everything given has run
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      // running_ lets Drain also wait for the job in progress, not only for the queued ones.
      running_ = true;
      // The lock is released while a job runs, so Post can queue more jobs meanwhile.
      lock.unlock();
      job();
      lock.lock();
      running_ = false;
      if (jobs_.empty()) idle_.notify_all();
    }
  });
}

FileWorker::~FileWorker() {
  {
    std::lock_guard lock(mutex_);
    // The flag is set under the lock so that the thread cannot miss the wake-up between its check
    // and its wait.
    stopping_ = true;
  }
  wake_.notify_all();
  // join returns after the remaining jobs have run.
  thread_.join();
}

void FileWorker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void FileWorker::Drain() {
  std::unique_lock lock(mutex_);
  // Returns once nothing is queued or running; a job posted afterwards can still follow.
  idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

// --- ResultsRecorder ------------------------------------------------------------

ResultsRecorder::ResultsRecorder(std::filesystem::path appDir)
    : appDir_(std::move(appDir)), logRoot_(appDir_ / "Log") {
  // A failure here is kept and reported once by Poll.
  stationStatus_ = results::LoadStationSettings(appDir_, station_, results::HostName());
  const results::BrokerSettings& b = station_.broker;
  // "host:port", used in the broker notices.
  brokerName_ = b.host + ":" + std::to_string(b.port);
  if (b.enabled) {
    // A broker start failure replaces the status of the settings file.
    if (Status st = broker_.Start(BrokerConfigOf(b)); !st) stationStatus_ = st;
  }
  // What is over the limits since the last run goes now, not with the
  // first NG picture.
  worker_.Post([this] { PruneLog(); });
}

void ResultsRecorder::PruneLog() {
  // Only ever called from worker jobs, so lastPrune_ is read and written on the worker thread
  // alone.
  lastPrune_ = std::chrono::steady_clock::now();
  results::PruneLog(logRoot_, station_.log.MaxBytes(), station_.log.MaxAge(),
                    results::Clock::now());
}

ResultsRecorder::~ResultsRecorder() {
  const results::TimePoint now = results::Clock::now();
  // Closing both panes queues their last journal rows. Drain then waits for them before the broker
  // stops and the members the jobs use are destroyed.
  for (PaneNumber pane : {kUpperPane, kLowerPane}) Stopped(pane, now);
  worker_.Drain();
  broker_.Stop();
}

void ResultsRecorder::SetLoaded(const std::string& setName, results::TimePoint now) {
  for (PaneNumber pane : {kUpperPane, kLowerPane}) {
    // Events and minutes of the old set are closed first, so their rows go to the old set's
    // folder.
    Stopped(pane, now);
    Pane& p = Of(pane);
    p.counters.Reset();
    p.trend.clear();
    p.pictureLog.Reopen();
    p.verdict = inspect::PaneVerdict::kUndecided;
  }
  setName_ = setName;
  setFolder_.clear();
  std::filesystem::path folder;
  // If no folder can be made, setFolder_ stays empty, and Journal and SavePicture do nothing for
  // this set.
  if (results::SetLogFolder(logRoot_, setName, folder)) setFolder_ = folder;
  publishRule_.Reset();
}

// SavePicture writes only while the pane's picture log is open.
void ResultsRecorder::Started(PaneNumber pane) { Of(pane).pictureLog.Reopen(); }

void ResultsRecorder::Stopped(PaneNumber pane, results::TimePoint now) {
  Pane& p = Of(pane);
  // An open NG event and a partial minute are closed and journaled.
  if (auto event = p.counters.CloseEvent()) EndEvent(pane, *event, now);
  if (auto minute = p.minute.Flush()) EndMinute(pane, *minute, now);
}

void ResultsRecorder::Reset(PaneNumber pane, results::TimePoint now) {
  Stopped(pane, now);
  Pane& p = Of(pane);
  p.counters.Reset();
  p.trend.clear();
}

void ResultsRecorder::Passed(PaneNumber pane, const inspect::PaneResult& pass,
                             results::Milliseconds time, const QImage& shown,
                             results::TimePoint now) {
  Pane& p = Of(pane);
  // Only an NG pass adds its frames' codes to its event.
  const std::vector<int> codes =
      pass.verdict == inspect::PaneVerdict::kNg ? results::FrameCodesOf(pass) : std::vector<int>{};
  const results::PassOutcome o = p.counters.Add(pass.verdict, time, now, codes);
  // A pass the counters do not judge changes nothing else.
  if (!o.judged) return;
  p.verdict = pass.verdict;
  // The ended event is journaled with its picture name before a newly started event clears that
  // name.
  if (o.endedEvent) EndEvent(pane, *o.endedEvent, now);
  if (o.startedEvent) p.eventPicture.clear();
  if (o.logPicture) SavePicture(pane, shown, now);
  // Add returns a summary only when a minute has been completed.
  if (auto minute = p.minute.Add(pass.verdict, time, now)) EndMinute(pane, *minute, now);
  // The rule decides, on its own clock, whether this verdict is published.
  if (publishRule_.ShouldPublish(PaneIndex(pane), pass.verdict,
                                 platform::VerdictPublishRule::Clock::now()))
    Publish(pane, now);
}

void ResultsRecorder::EndEvent(PaneNumber pane, const results::NgEvent& event,
                               results::TimePoint now) {
  Journal(results::JournalEventRow(event, pane, Of(pane).eventPicture), now);
  Of(pane).eventPicture.clear();
}

void ResultsRecorder::EndMinute(PaneNumber pane, const results::MinuteSummary& minute,
                                results::TimePoint now) {
  Pane& p = Of(pane);
  p.trend.push_back(minute);
  while (p.trend.size() > kTrendMinutes) p.trend.pop_front();
  Journal(results::JournalMinuteRow(minute, pane), now);
}

void ResultsRecorder::Journal(std::string rows, results::TimePoint now) {
  if (setFolder_.empty()) return;
  // The file name is fixed from now when the rows are queued, not when they are written.
  const std::filesystem::path file = setFolder_ / results::JournalFileName(now);
  worker_.Post([this, file, rows = std::move(rows)] {
    Status st = results::AppendJournal(file, rows);
    std::lock_guard lock(outcomesMutex_);
    // An outcome without a pane marks a journal write.
    outcomes_.push_back({std::nullopt, std::move(st), {}});
  });
}

void ResultsRecorder::SavePicture(PaneNumber pane, const QImage& shown, results::TimePoint now) {
  Pane& p = Of(pane);
  if (!station_.log.pictures || !p.pictureLog.open() || setFolder_.empty() || shown.isNull())
    return;
  std::filesystem::path path;
  if (!results::NgPicturePath(logRoot_, setName_, now, pane, path)) return;
  // Only the first picture of an event names it in the event's journal row.
  if (p.eventPicture.empty()) p.eventPicture = results::NgPictureName(now, pane);
  // The picture is shared with the window until the window draws its next
  // one; PNG is made here, off the window's thread.
  worker_.Post([this, pane, path, now, picture = shown] {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed PNG encoding is reported as FileCreateFailed for that path.
    Status st = picture.save(&buffer, "PNG")
                    ? results::WriteLogPicture(
                          path, std::string_view(png.constData(), static_cast<size_t>(png.size())))
                    : Status{StatusCode::FileCreateFailed, path.string() + ": cannot encode"};
    // After a successful save, the log is pruned if at least kPruneInterval has passed since the
    // last prune.
    if (st && std::chrono::steady_clock::now() - lastPrune_ >= kPruneInterval) PruneLog();
    std::lock_guard lock(outcomesMutex_);
    outcomes_.push_back({pane, std::move(st), {path, pane, now}});
  });
}

void ResultsRecorder::Publish(PaneNumber pane, results::TimePoint now) {
  if (!station_.broker.enabled) return;
  const Pane& p = Of(pane);
  platform::PaneMessage m;
  m.station = station_.broker.station;
  m.set = setName_;
  m.pane = PaneIndex(pane);
  m.verdict = p.verdict;
  const results::PaneCounters& c = p.counters;
  // Missing pass times are sent as 0.
  m.counts = {c.passes(),
              c.ok(),
              c.ng(),
              c.ngRate(),
              c.ngEvents(),
              c.MedianPassTime().value_or(results::Milliseconds(0)).count(),
              c.WorstPassTime().value_or(results::Milliseconds(0)).count()};
  m.time = now;
  std::string topic;
  // Without a valid topic, nothing is published.
  if (!platform::PaneTopic(station_.broker.topicPrefix, m.station, m.pane, topic)) return;
  broker_.Publish(topic, platform::PaneMessageJson(m), true);
}

std::vector<RecentPicture> ResultsRecorder::Recent() const {
  // A copy of the recent pictures, newest first.
  return {recent_.begin(), recent_.end()};
}

std::vector<ResultsRecorder::Notice> ResultsRecorder::Poll(const lang::TextTable& texts,
                                                           results::TimePoint now) {
  (void)now;
  std::vector<Notice> notices;
  if (!stationStatus_ && !stationReported_) {
    // The settings file's trouble is reported only once.
    stationReported_ = true;  // the settings file's trouble, said once
    const QString why = QString::fromStdString(stationStatus_.Describe());
    notices.push_back({std::nullopt, why, why});
  }
  std::vector<FileOutcome> outcomes;
  {
    std::lock_guard lock(outcomesMutex_);
    // The outcomes are swapped out under the lock and handled outside it, so the worker is held
    // only briefly.
    outcomes.swap(outcomes_);
  }
  for (FileOutcome& o : outcomes) {
    if (o.pane) {
      if (o.status) {
        // A saved picture goes to the front; beyond kRecentPictures, the oldest is dropped.
        recent_.push_front(o.picture);
        while (recent_.size() > kRecentPictures) recent_.pop_back();
      } else if (Of(*o.pane).pictureLog.Report(o.status)) {
        notices.push_back({o.pane, ProgramUiText(texts, lang::ProgramText::kLogStoppedShort),
                           ProgramUiText(texts, lang::ProgramText::kLogStopped)
                               .arg(QString::fromStdString(o.status.Describe()))});
      }
    } else if (!o.status && !journalFailed_) {
      // A journal failure gives one notice; a later success re-arms it so the next failure is
      // reported again.
      journalFailed_ = true;  // said once; a later success says nothing
      notices.push_back({std::nullopt, ProgramUiText(texts, lang::ProgramText::kJournalFailedShort),
                         ProgramUiText(texts, lang::ProgramText::kJournalFailed)
                             .arg(QString::fromStdString(o.status.Describe()))});
    } else if (o.status) {
      journalFailed_ = false;
    }
  }
  if (auto change = broker_.TakeStateChange()) {
    const QString name = QString::fromStdString(brokerName_);
    // Only connected and disconnected changes give notices; any other link state gives none.
    if (change->link == platform::BrokerLink::kConnected)
      notices.push_back({std::nullopt, ProgramUiText(texts, lang::ProgramText::kBrokerUpShort),
                         ProgramUiText(texts, lang::ProgramText::kBrokerUp).arg(name)});
    else if (change->link == platform::BrokerLink::kDisconnected)
      notices.push_back({std::nullopt, ProgramUiText(texts, lang::ProgramText::kBrokerDownShort),
                         ProgramUiText(texts, lang::ProgramText::kBrokerDown)
                             .arg(name, QString::fromStdString(change->reason))});
  }
  return notices;
}

}  // namespace orvanto::ui
