/*
 * Checks the text sent to the broker. EscapeJson escapes JSON strings and turns any byte that is
 * not valid UTF-8 into U+FFFD. IsoLocalTime writes local time with milliseconds and a numeric
 * offset. PaneMessageJson builds the whole pane message. PaneTopic builds a topic from prefix,
 * station and pane number and refuses names that make no topic. VerdictPublishRule decides which
 * verdicts go out. Time cases set TZ through ScopedTimeZone, so results do not depend on the
 * machine's own zone.
 */
#include "platform/broker/broker_message.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/broker/verdict_publish_rule.h"

namespace orvanto::platform {
namespace {

using namespace std::chrono;
using inspect::PaneVerdict;

// Sets the process's time zone for one test and puts the old one back.
class ScopedTimeZone {
 public:
  // The old TZ is copied into a string before setenv, because setenv may overwrite the string that
  // getenv pointed to. tzset makes the C library read TZ again.
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  // Puts back the saved zone, or removes TZ if there was none, and calls tzset so later tests see
  // the restored zone.
  ~ScopedTimeZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

system_clock::time_point Utc(year_month_day day, hours h, minutes m, seconds s,
                             milliseconds ms = milliseconds(0)) {
  // sys_days counts days from the Unix epoch in UTC, so the 1969 case builds a time point before
  // zero.
  return system_clock::time_point(sys_days(day)) + h + m + s + ms;
}

TEST(BrokerMessage, EscapesJsonStrings) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  const std::vector<Case> cases = {
      {"plain text / 12", "plain text / 12"},
      {"say \"NG\"", "say \\\"NG\\\""},
      {"C:\\sets\\a", "C:\\\\sets\\\\a"},
      {"\n\r\t\b\f", "\\n\\r\\t\\b\\f"},
      {"\x01\x1f", "\\u0001\\u001f"},
      {std::string("a\0b", 3), "a\\u0000b"},
      {"\x7f", "\x7f"},
      {"\xC3\x9C"
       "ber \xE6\xB1\x89\xE5\xAD\x97",
       "\xC3\x9C"
       "ber \xE6\xB1\x89\xE5\xAD\x97"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      // Bytes that are not UTF-8 (a Big5 set name, a cut sequence, an
      // overlong slash, a surrogate, past U+10FFFF) become U+FFFD each.
      {"\xA4\xA4", "\\ufffd\\ufffd"},
      {"ab\xC3", "ab\\ufffd"},
      {"\xC0\xAF", "\\ufffd\\ufffd"},
      {"\xED\xA0\x80", "\\ufffd\\ufffd\\ufffd"},
      {"\xF4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd"},
      {"\xE6\xB1"
       "\"",
       "\\ufffd\\ufffd\\\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeJson(c.text), c.escaped) << "text: " << c.text;
  }
}

TEST(BrokerMessage, WritesLocalTimeWithOffset) {
  struct Case {
    const char* zone;
    system_clock::time_point time;
    std::string text;
  };
  // POSIX TZ strings count their sign westward: CET-1 writes +01:00 and EST+5 writes -05:00.
  // Offsets carry minutes, as in +05:30 and -03:30. Adding 5:30 to 20:00 UTC carries the date into
  // the next year. Milliseconds are padded to three digits (.042, .000). The 1969 case prints .999
  // rather than a negative fraction.
  const std::vector<Case> cases = {
      {"UTC0", Utc(2026y / 3 / 5, 14h, 7min, 9s, 42ms), "2026-03-05T14:07:09.042+00:00"},
      {"CET-1", Utc(2026y / 3 / 5, 14h, 7min, 9s, 42ms), "2026-03-05T15:07:09.042+01:00"},
      {"IST-05:30", Utc(2026y / 12 / 31, 20h, 0min, 0s), "2027-01-01T01:30:00.000+05:30"},
      {"EST+5", Utc(2026y / 1 / 1, 3h, 0min, 0s, 999ms), "2025-12-31T22:00:00.999-05:00"},
      {"NST+03:30", Utc(2026y / 1 / 1, 3h, 0min, 0s), "2025-12-31T23:30:00.000-03:30"},
      {"UTC0", Utc(1969y / 12 / 31, 23h, 59min, 59s, 999ms), "1969-12-31T23:59:59.999+00:00"},
  };
  for (const Case& c : cases) {
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(IsoLocalTime(c.time), c.text) << "zone " << c.zone;
  }
}

TEST(BrokerMessage, BuildsPaneMessage) {
  ScopedTimeZone zone("CET-1");
  PaneMessage message;
  message.station = "L3-A";
  message.set = "Cap \"12\"";
  message.pane = 2;
  message.verdict = PaneVerdict::kNg;
  // The counts fill passes, ok, ng, ngRate, ngEvents, medianMs and worstMs in that order, as the
  // expected JSON shows. ngRate 2 / 120 = 0.01666... is written with four decimals as 0.0167, and
  // worstMs 31.04 with one decimal as 31.0.
  message.counts = {120, 118, 2, 2.0 / 120, 1, 12.5, 31.04};
  message.time = Utc(2026y / 3 / 5, 14h, 7min, 9s, 42ms);
  EXPECT_EQ(PaneMessageJson(message),
            "{\"station\":\"L3-A\",\"set\":\"Cap \\\"12\\\"\",\"pane\":2,\"verdict\":\"NG\","
            "\"counters\":{\"passes\":120,\"ok\":118,\"ng\":2,\"ngRate\":0.0167,\"ngEvents\":1,"
            "\"medianMs\":12.5,\"worstMs\":31.0},\"time\":\"2026-03-05T15:07:09.042+01:00\"}");

  // Nothing judged yet: an empty verdict, zero counters, no number that is
  // not JSON.
  message.verdict = PaneVerdict::kUndecided;
  // NaN and infinity are written as null, since JSON has no such numbers. A zero worstMs still
  // gets its decimal, 0.0.
  message.counts = {
      0, 0, 0, std::numeric_limits<double>::quiet_NaN(), 0, std::numeric_limits<double>::infinity(),
      0};
  EXPECT_EQ(PaneMessageJson(message),
            "{\"station\":\"L3-A\",\"set\":\"Cap \\\"12\\\"\",\"pane\":2,\"verdict\":\"\","
            "\"counters\":{\"passes\":0,\"ok\":0,\"ng\":0,\"ngRate\":null,\"ngEvents\":0,"
            "\"medianMs\":null,\"worstMs\":0.0},\"time\":\"2026-03-05T15:07:09.042+01:00\"}");

  EXPECT_EQ(VerdictName(PaneVerdict::kOk), "OK");
}

TEST(BrokerMessage, BuildsPaneTopics) {
  struct Case {
    std::string prefix;
    std::string station;
    int pane;
    std::string topic;
  };
  // An empty prefix adds no leading slash. A prefix may hold several levels, as plant/line3 does.
  const std::vector<Case> cases = {
      {"orvanto", "L3-A", 1, "orvanto/L3-A/pane1"},
      {"plant/line3", "A", 2, "plant/line3/A/pane2"},
      {"", "A", 1, "A/pane1"},
      {"orvanto", "\xE5\xB7\xA5\xE7\xAB\x99 1", 2, "orvanto/\xE5\xB7\xA5\xE7\xAB\x99 1/pane2"},
  };
  for (const Case& c : cases) {
    std::string topic;
    EXPECT_TRUE(PaneTopic(c.prefix, c.station, c.pane, topic).ok()) << c.topic;
    EXPECT_EQ(topic, c.topic);
  }
}

TEST(BrokerMessage, RefusesNamesThatMakeNoTopic) {
  struct Case {
    std::string prefix;
    std::string station;
    int pane;
  };
  // The station must be one non-empty topic level. It may not hold a slash, an MQTT wildcard + or
  // #, a NUL, invalid UTF-8, or a control character such as tab or the two-byte U+0085. The prefix
  // may contain slashes but not wildcards. Pane 0 is refused. 70000 bytes exceed MQTT's 65535-byte
  // topic length.
  const std::vector<Case> cases = {
      {"orvanto", "", 1},
      {"orvanto", "a/b", 1},
      {"orvanto", "a+b", 1},
      {"orvanto", "#", 1},
      {"orvanto", std::string("a\0b", 3), 1},
      {"orvanto", "\xA4\xA4", 1},
      {"orvanto", "a\tb", 1},
      {"orvanto",
       "a\xC2\x85"
       "b",
       1},
      {"plant/+", "A", 1},
      {"plant/#", "A", 1},
      {std::string("p\0", 2), "A", 1},
      {"pl\xFF", "A", 1},
      {"orvanto", "A", 0},
      {"orvanto", std::string(70000, 'a'), 1},
  };
  for (const Case& c : cases) {
    // The output starts as "kept" to show that a refusal leaves it untouched.
    std::string topic = "kept";
    const Status status = PaneTopic(c.prefix, c.station, c.pane, topic);
    EXPECT_EQ(status.code(), StatusCode::InvalidArgument)
        << "prefix " << c.prefix << " station " << c.station << " pane " << c.pane;
    EXPECT_EQ(topic, "kept");
  }
}

TEST(VerdictPublishRule, PublishesChangesAndOnceASecond) {
  struct Step {
    int pane;
    PaneVerdict verdict;
    int atMs;
    bool publish;
  };
  // Each pane keeps its own last published verdict and time. A verdict goes out when it is the
  // pane's first, when it differs from that last one, or when it comes at least 1000 ms later. At
  // 999 ms it stays back and at 1000 ms it goes. Undecided at 1850 restarts the second, so 2849
  // waits and 2850 goes. Pane 2 at 2700 is 1000 ms after its own 1700.
  const std::vector<Step> steps = {
      {1, PaneVerdict::kOk, 0, true},  // the pane's first verdict
      {1, PaneVerdict::kOk, 500, false},
      {1, PaneVerdict::kOk, 999, false},
      {1, PaneVerdict::kOk, 1000, true},  // a second since the last one
      {1, PaneVerdict::kOk, 1500, false},
      {1, PaneVerdict::kNg, 1600, true},  // changed
      {1, PaneVerdict::kNg, 1700, false},
      {2, PaneVerdict::kNg, 1700, true},  // the other pane has its own
      {2, PaneVerdict::kNg, 2000, false},
      {1, PaneVerdict::kOk, 1800, true},
      {1, PaneVerdict::kUndecided, 1850, true},  // nothing judged is a verdict too
      {1, PaneVerdict::kUndecided, 2849, false},
      {1, PaneVerdict::kUndecided, 2850, true},
      {2, PaneVerdict::kNg, 2700, true},
  };
  VerdictPublishRule rule;
  // A default-constructed time_point is the clock's epoch; each step adds its millisecond offset
  // to it.
  const VerdictPublishRule::Clock::time_point start{};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    EXPECT_EQ(rule.ShouldPublish(step.pane, step.verdict, start + milliseconds(step.atMs)),
              step.publish)
        << "step " << i;
  }
  // Reset forgets every pane, so the same Undecided verdict 50 ms later counts as a first one
  // again.
  rule.Reset();
  EXPECT_TRUE(rule.ShouldPublish(1, PaneVerdict::kUndecided, start + milliseconds(2900)));
}

}  // namespace
}  // namespace orvanto::platform
