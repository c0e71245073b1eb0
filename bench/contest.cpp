/*
 * Times a set of contestants and keeps one row of seconds per repetition, indexed by contestant.
 * Medians and ratios are computed from those rows, so Repeat must have run at least once before
 * they mean anything. Summaries go into one list that lasts for the whole process. KeepSummary
 * adds to it or replaces an entry, and PrintSummaries writes it out once all benchmarks are done.
 */
#include "contest.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

namespace orvanto::bench {

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  // An empty list gives 0. With an even count the two middle values are averaged: {1, 3, 4, 9}
  // gives (3 + 4) / 2 = 3.5.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Duration(double seconds) {
  char buf[32];
  // At 1 ms and above the value is shown in milliseconds: 0.0025 s prints "2.500 ms", while 0.0004
  // s prints "400.0 us".
  if (seconds >= 1e-3) {
    std::snprintf(buf, sizeof buf, "%.3f ms", seconds * 1e3);
  } else {
    std::snprintf(buf, sizeof buf, "%.1f us", seconds * 1e6);
  }
  return buf;
}

// Reads through a buffer of four times the 32 MB last-level cache of the
// machines we bench on, which pushes everything else out of the caches.
void EmptyCaches() {
  // Allocated once, on the first call. The sweep reads one byte every 64 bytes, and DoNotOptimize
  // keeps the sum so the loop cannot be dropped.
  static std::vector<uint8_t> sweep(size_t{128} << 20, 1);
  uint64_t sum = 0;
  for (size_t i = 0; i < sweep.size(); i += 64) sum += sweep[i];
  benchmark::DoNotOptimize(sum);
}

struct Summary {
  std::string title;
  size_t repetitions = 0;
  std::vector<std::string> lines;
};

// The list is created on first use and lives to the end of the program, so it outlives each
// benchmark's Contest.
std::vector<Summary>& Summaries() {
  static std::vector<Summary> summaries;
  return summaries;
}

}  // namespace

Contest::Contest(std::vector<Contestant> contestants) : contestants_(std::move(contestants)) {}

double Contest::Repeat() {
  const size_t n = contestants_.size();
  // The starting contestant moves on by one each repetition. With three contestants, the fifth
  // repetition (four already stored) starts at 4 % 3 = 1. At least one contestant is needed, or
  // this divides by zero.
  const size_t first = seconds_.size() % n;
  std::vector<double> times(n);
  double total = 0;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (first + k) % n;
    EmptyCaches();
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(contestants_[i].run());
    const auto t1 = Clock::now();
    // Times are stored by contestant index, not by run order, so the columns of every row line up
    // for MedianSeconds and MedianRatio.
    times[i] = std::chrono::duration<double>(t1 - t0).count();
    total += times[i];
  }
  seconds_.push_back(std::move(times));
  return total;
}

double Contest::MedianSeconds(size_t i) const {
  std::vector<double> v;
  for (const auto& rep : seconds_) v.push_back(rep[i]);
  return Median(std::move(v));
}

double Contest::MedianRatio(size_t a, const std::vector<size_t>& others) const {
  std::vector<double> v;
  for (const auto& rep : seconds_) {
    // If `others` is empty the divisor stays at the largest double, and the ratio comes out near
    // zero.
    double fastest = std::numeric_limits<double>::max();
    for (size_t o : others) fastest = std::min(fastest, rep[o]);
    v.push_back(rep[a] / fastest);
  }
  return Median(std::move(v));
}

void KeepSummary(const std::string& title, const Contest& contest,
                 const std::vector<RatioLine>& ratios) {
  Summary s;
  s.title = title;
  s.repetitions = contest.repetitions();
  size_t width = 0;
  // The pad width is the longest name or label, so the values line up. With "ours", "floor" and
  // "ours / floor" the width is 12, and "ours" gets 8 spaces.
  for (size_t i = 0; i < contest.size(); ++i) width = std::max(width, contest.name(i).size());
  for (const RatioLine& r : ratios) width = std::max(width, r.label.size());
  for (size_t i = 0; i < contest.size(); ++i) {
    const std::string& name = contest.name(i);
    s.lines.push_back(name + std::string(width - name.size(), ' ') + "  " +
                      Duration(contest.MedianSeconds(i)));
  }
  for (const RatioLine& r : ratios) {
    char value[32];
    std::snprintf(value, sizeof value, "%.3f", contest.MedianRatio(r.ours, r.others));
    s.lines.push_back(r.label + std::string(width - r.label.size(), ' ') + "  " + value);
  }
  auto& all = Summaries();
  auto same =
      std::find_if(all.begin(), all.end(), [&](const Summary& k) { return k.title == title; });
  // A repeated title overwrites the earlier summary in place, keeping its position in the printed
  // order.
  if (same != all.end()) {
    *same = std::move(s);
  } else {
    all.push_back(std::move(s));
  }
}

void PrintSummaries() {
  if (Summaries().empty()) return;
  std::printf("\nMedians; ratios are medians of the per-repetition ratios (lower is faster).\n");
  for (const Summary& s : Summaries()) {
    std::printf("\n%s, %zu repetitions\n", s.title.c_str(), s.repetitions);
    for (const std::string& line : s.lines) std::printf("  %s\n", line.c_str());
  }
  std::fflush(stdout);
}

}  // namespace orvanto::bench
