// Pane counters and NG events from scripted sequences of pane verdicts.

#include "core/results/pane_counters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "test_time.h"

namespace orvanto::results {
namespace {

using inspect::PaneVerdict;
using std::chrono::milliseconds;
using test::At;

constexpr PaneVerdict kOk = PaneVerdict::kOk;
constexpr PaneVerdict kNg = PaneVerdict::kNg;
constexpr PaneVerdict kNone = PaneVerdict::kUndecided;

// One pass of a script and what Add is to say about it.
struct Step {
  int atMs;  // after 08:00:00 of the test day
  PaneVerdict verdict;
  std::vector<int> codes;
  bool judged, starts, logPicture;
  int endsEventOfPasses;  // 0: ends none
};

TimePoint T(int ms) { return At(8, 0, 0) + milliseconds(ms); }

TEST(PaneCounters, ScriptedVerdictsGiveCountsEventsAndPictures) {
  const Step script[] = {
      {0, kOk, {0}, true, false, false, 0},
      {100, kNone, {}, false, false, false, 0},      // nothing judged: not counted
      {200, kNg, {2, 0}, true, true, true, 0},       // an event starts: picture
      {500, kNg, {0, 1}, true, false, false, 0},     // under a second since the picture
      {1100, kNone, {}, false, false, false, 0},     // does not break the run
      {1200, kNg, {0, 0, 8}, true, false, true, 0},  // a second since the last picture
      {1300, kOk, {0, 0, 0}, true, false, false, 3},
      {1400, kNg, {1}, true, true, true, 0},  // a new event has its picture at once
      {1500, kNg, {1}, true, false, false, 0},
      {1600, kOk, {0}, true, false, false, 2},
      {1700, kOk, {0}, true, false, false, 0},
  };
  PaneCounters counters;
  std::vector<NgEvent> ended;
  for (const Step& s : script) {
    SCOPED_TRACE(s.atMs);
    const PassOutcome o = counters.Add(s.verdict, Milliseconds(10), T(s.atMs), s.codes);
    EXPECT_EQ(o.judged, s.judged);
    EXPECT_EQ(o.startedEvent, s.starts);
    EXPECT_EQ(o.logPicture, s.logPicture);
    EXPECT_EQ(o.endedEvent.has_value(), s.endsEventOfPasses != 0);
    if (o.endedEvent) {
      EXPECT_EQ(o.endedEvent->passes, s.endsEventOfPasses);
      ended.push_back(*o.endedEvent);
    }
  }
  EXPECT_EQ(counters.passes(), 9);
  EXPECT_EQ(counters.ok(), 4);
  EXPECT_EQ(counters.ng(), 5);
  EXPECT_DOUBLE_EQ(counters.ngRate(), 5.0 / 9.0);
  EXPECT_EQ(counters.ngEvents(), 2);
  EXPECT_FALSE(counters.inEvent());
  EXPECT_EQ(counters.SinceLastNg(T(2000)), milliseconds(500));

  ASSERT_EQ(ended.size(), 2u);
  EXPECT_EQ(ended[0].start, T(200));
  EXPECT_EQ(ended[0].end, T(1200));
  EXPECT_EQ(ended[0].frameCodes, (std::vector<int>{2, 1, 8}));
  EXPECT_EQ(ended[1].start, T(1400));
  EXPECT_EQ(ended[1].end, T(1500));
  EXPECT_EQ(ended[1].frameCodes, (std::vector<int>{1}));
}

TEST(PaneCounters, NothingJudgedYet) {
  PaneCounters counters;
  counters.Add(kNone, Milliseconds(5), T(0));
  EXPECT_EQ(counters.passes(), 0);
  EXPECT_EQ(counters.ngRate(), 0.0);
  EXPECT_FALSE(counters.MedianPassTime());
  EXPECT_FALSE(counters.WorstPassTime());
  EXPECT_FALSE(counters.SinceLastNg(T(0)));
  EXPECT_FALSE(counters.CloseEvent());
}

TEST(PaneCounters, PassTimesCoverTheLatestHundredJudgedPasses) {
  const struct {
    const char* name;
    std::vector<double> times;  // in pass order
    double median, worst;
  } cases[] = {
      {"one", {7}, 7, 7},
      {"odd count", {5, 1, 3}, 3, 5},
      {"unusable times count as 0", {std::nan(""), -5, 4, -INFINITY}, 0, 4},
      {"even count", {4, 1, 3, 2}, 2.5, 4},
      // A slow first pass is forgotten after a hundred more.
      {"slow pass out of the window",
       [] {
         std::vector<double> t = {1000};
         for (int i = 1; i <= 100; ++i) t.push_back(i);
         return t;
       }(),
       50.5, 100},
      {"150 passes",
       [] {
         std::vector<double> t;
         for (int i = 1; i <= 150; ++i) t.push_back(i);
         return t;
       }(),
       100.5, 150},
      {"the ring wraps more than once",
       [] {
         std::vector<double> t;
         for (int i = 0; i < 250; ++i) t.push_back(i < 200 ? 500 : 2);
         t.push_back(3);  // the 251st pass
         return t;
       }(),
       2.5, 500},
  };
  for (const auto& c : cases) {
    PaneCounters counters;
    for (size_t i = 0; i < c.times.size(); ++i)
      counters.Add(i % 3 == 0 ? kNg : kOk, Milliseconds(c.times[i]), T(static_cast<int>(i)));
    // Passes that judged nothing take no place in the window.
    counters.Add(kNone, Milliseconds(99999), T(9999));
    ASSERT_TRUE(counters.MedianPassTime()) << c.name;
    EXPECT_DOUBLE_EQ(counters.MedianPassTime()->count(), c.median) << c.name;
    EXPECT_DOUBLE_EQ(counters.WorstPassTime()->count(), c.worst) << c.name;
  }
}

TEST(PaneCounters, ResetForgetsEverythingAndTheNextNgStartsAnEvent) {
  PaneCounters counters;
  counters.Add(kOk, Milliseconds(3), T(0));
  counters.Add(kNg, Milliseconds(4), T(100), std::vector<int>{1});
  ASSERT_TRUE(counters.inEvent());
  counters.Reset();
  EXPECT_EQ(counters.passes(), 0);
  EXPECT_EQ(counters.ok(), 0);
  EXPECT_EQ(counters.ng(), 0);
  EXPECT_EQ(counters.ngEvents(), 0);
  EXPECT_FALSE(counters.inEvent());
  EXPECT_FALSE(counters.MedianPassTime());
  EXPECT_FALSE(counters.SinceLastNg(T(200)));
  EXPECT_FALSE(counters.CloseEvent());

  // Within a second of the last picture, but the first pass of a new event.
  const PassOutcome o = counters.Add(kNg, Milliseconds(6), T(200), std::vector<int>{4});
  EXPECT_TRUE(o.startedEvent);
  EXPECT_TRUE(o.logPicture);
  EXPECT_EQ(counters.ngEvents(), 1);
  EXPECT_EQ(counters.WorstPassTime()->count(), 6);
  const std::optional<NgEvent> closed = counters.CloseEvent();
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->frameCodes, std::vector<int>{4});  // nothing of before the reset
}

TEST(PaneCounters, ClosedEventEndsTheRunButKeepsTheCounts) {
  PaneCounters counters;
  counters.Add(kNg, Milliseconds(1), T(0));
  counters.Add(kNg, Milliseconds(1), T(50));
  const std::optional<NgEvent> closed = counters.CloseEvent();
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->passes, 2);
  EXPECT_EQ(closed->end, T(50));
  EXPECT_FALSE(counters.inEvent());
  const PassOutcome next = counters.Add(kNg, Milliseconds(1), T(100));
  EXPECT_TRUE(next.startedEvent);
  EXPECT_EQ(counters.ngEvents(), 2);
  EXPECT_EQ(counters.ng(), 3);
  // An OK pass after the close has no event to end.
  counters.CloseEvent();
  EXPECT_FALSE(counters.Add(kOk, Milliseconds(1), T(150)).endedEvent);
}

TEST(PaneCounters, TimeSinceLastNgIsNeverNegative) {
  PaneCounters counters;
  counters.Add(kNg, Milliseconds(1), T(5000));
  counters.Add(kOk, Milliseconds(1), T(6000));
  EXPECT_EQ(counters.SinceLastNg(T(4000)), std::chrono::system_clock::duration::zero());
  EXPECT_EQ(counters.SinceLastNg(T(7500)), milliseconds(2500));
}

TEST(ShouldLogPicture, FirstPassOfAnEventThenOncePerSecond) {
  const std::optional<TimePoint> none;
  const struct {
    bool ng, starts;
    std::optional<TimePoint> last;
    int nowMs;
    bool expected;
  } cases[] = {
      {false, false, none, 0, false},      // an OK pass
      {false, true, none, 0, false},       // not NG, whatever else
      {true, true, T(900), 1000, true},    // first pass of an event
      {true, false, none, 1000, true},     // nothing saved yet
      {true, false, T(0), 999, false},     // under a second
      {true, false, T(0), 1000, true},     // a second
      {true, false, T(0), 5000, true},     // more
      {true, false, T(2000), 1000, true},  // the clock went back
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShouldLogPicture(c.ng, c.starts, c.last, T(c.nowMs)), c.expected)
        << c.ng << c.starts << " now " << c.nowMs;
}

}  // namespace
}  // namespace orvanto::results
