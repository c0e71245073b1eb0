#pragma once
// What the program keeps of the panes' passes while they inspect: the
// counters, the NG pictures and the journal under Log/<set>/ (written on a
// thread of their own, so a slow disk never holds up a tick), the NG-rate
// trend of the Results window, and the messages to the plant's broker.
//
// The window calls Passed() after each pass of an inspecting pane, Stopped()
// when a pane's inspection goes off, SetLoaded() when a set is loaded, and
// Poll() once a second; Poll() gives what is to be shown once in a pane's
// error status or in the status bar.

#include <QImage>
#include <QString>
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/app/pane_numbers.h"
#include "core/inspect/inspect_pane.h"
#include "core/lang/language.h"
#include "core/results/journal.h"
#include "core/results/log_retention.h"
#include "core/results/pane_counters.h"
#include "core/results/station_settings.h"
#include "platform/broker/broker_publisher.h"
#include "platform/broker/verdict_publish_rule.h"

namespace orvanto::ui {

// Runs file work one job after another on a thread of its own.
class FileWorker {
 public:
  FileWorker();
  ~FileWorker();  // finishes the jobs already given
  FileWorker(const FileWorker&) = delete;
  FileWorker& operator=(const FileWorker&) = delete;
  void Post(std::function<void()> job);
  // Waits until every job given so far has run (for tests and shutdown).
  void Drain();

 private:
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;  // a job is being run
  bool stopping_ = false;
  std::thread thread_;
};

struct RecentPicture {
  std::filesystem::path file;
  PaneNumber pane = kUpperPane;
  results::TimePoint time;
};

class ResultsRecorder {
 public:
  // Reads (or makes) Station.ini in `appDir` and starts the broker link
  // when it is enabled there.
  explicit ResultsRecorder(std::filesystem::path appDir);
  ~ResultsRecorder();

  const results::StationSettings& Station() const { return station_; }

  // A set was loaded (also at start): the previous set's events and minutes
  // go to its journal, the counters restart, the picture logs open again.
  void SetLoaded(const std::string& setName, results::TimePoint now);
  // One pass of an inspecting pane, `shown` the picture as displayed with
  // the pass drawn on it.
  void Passed(PaneNumber pane, const inspect::PaneResult& pass, results::Milliseconds time,
              const QImage& shown, results::TimePoint now);
  // A pane's inspection went on (its picture log opens again) or off (its
  // event and minute end).
  void Started(PaneNumber pane);
  void Stopped(PaneNumber pane, results::TimePoint now);
  // The Reset Counters item: ends the event, then starts from zero.
  void Reset(PaneNumber pane, results::TimePoint now);

  const results::PaneCounters& Counters(PaneNumber pane) const { return Of(pane).counters; }
  // The finished minutes of the last kTrendMinutes, oldest first.
  const std::deque<results::MinuteSummary>& Trend(PaneNumber pane) const { return Of(pane).trend; }
  static constexpr size_t kTrendMinutes = 6 * 60;
  // The NG pictures saved last, newest first.
  std::vector<RecentPicture> Recent() const;
  static constexpr size_t kRecentPictures = 12;

  // What to show once: in a pane's error status (pane set) or in the
  // status bar.
  struct Notice {
    std::optional<PaneNumber> pane;
    QString text;    // short, for a narrow status pane
    QString detail;  // the whole sentence
  };
  // Once a second: the verdicts due to the broker, and what the file
  // thread and the broker link have to say since the last call.
  std::vector<Notice> Poll(const lang::TextTable& texts, results::TimePoint now);

  // Waits for the file thread (tests, shutdown).
  void Drain() { worker_.Drain(); }
  const std::filesystem::path& LogRoot() const { return logRoot_; }

 private:
  struct Pane {
    results::PaneCounters counters;
    results::MinuteAccumulator minute;
    std::deque<results::MinuteSummary> trend;
    results::PictureLogSwitch pictureLog;
    std::string eventPicture;  // the first picture of the event in progress
    inspect::PaneVerdict verdict = inspect::PaneVerdict::kUndecided;
  };
  Pane& Of(PaneNumber pane) { return panes_[pane == kLowerPane ? 1 : 0]; }
  const Pane& Of(PaneNumber pane) const { return panes_[pane == kLowerPane ? 1 : 0]; }

  void EndEvent(PaneNumber pane, const results::NgEvent& event, results::TimePoint now);
  void EndMinute(PaneNumber pane, const results::MinuteSummary& minute, results::TimePoint now);
  void Journal(std::string rows, results::TimePoint now);
  void SavePicture(PaneNumber pane, const QImage& shown, results::TimePoint now);
  void Publish(PaneNumber pane, results::TimePoint now);
  // On the file thread: keeps the log within the station's size and age
  // (the settings do not change after the constructor).
  void PruneLog();

  std::filesystem::path appDir_, logRoot_;
  results::StationSettings station_;
  Status stationStatus_;
  bool stationReported_ = false;
  std::string setName_;
  std::filesystem::path setFolder_;  // empty when the set's name cannot name a folder
  std::array<Pane, 2> panes_;

  platform::BrokerPublisher broker_;
  platform::VerdictPublishRule publishRule_;
  std::string brokerName_;  // host:port, for the status bar

  // Filled by the file thread, taken by Poll().
  struct FileOutcome {
    std::optional<PaneNumber> pane;  // a picture of this pane; none: the journal
    Status status;
    RecentPicture picture;
  };
  mutable std::mutex outcomesMutex_;
  std::vector<FileOutcome> outcomes_;
  std::deque<RecentPicture> recent_;
  bool journalFailed_ = false;
  std::chrono::steady_clock::time_point lastPrune_{};  // the file thread's

  FileWorker worker_;  // last: its jobs use the members above until it ends
};

}  // namespace orvanto::ui
