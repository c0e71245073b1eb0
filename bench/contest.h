#pragma once
// Contestants measured side by side in one process. Every repetition runs
// each contestant once; the order turns by one place per repetition, so no
// contestant always runs first. Before each contestant the caches are
// emptied, outside the timing: every contestant starts with its input and
// its own buffers in memory, as the floor does, instead of finding what its
// neighbour left in the caches or paying for what its neighbour pushed out
// (turning the order alone keeps every contestant after the same
// neighbour). Ratios are taken per repetition, so that a slow moment of the
// machine weighs on both sides of a ratio, and summarised by their median.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace orvanto::bench {

struct Contestant {
  std::string name;
  // Does the work once; returns something derived from its result so that
  // the work cannot be left out.
  std::function<size_t()> run;
};

class Contest {
 public:
  explicit Contest(std::vector<Contestant> contestants);

  // One repetition: every contestant once, in this repetition's order.
  // Returns the seconds of all of them together.
  double Repeat();

  size_t size() const { return contestants_.size(); }
  size_t repetitions() const { return seconds_.size(); }
  const std::string& name(size_t i) const { return contestants_[i].name; }
  // Median seconds of contestant i.
  double MedianSeconds(size_t i) const;
  // Median over the repetitions of the seconds of `a` divided by the
  // seconds of the fastest of `others` in the same repetition.
  double MedianRatio(size_t a, const std::vector<size_t>& others) const;

 private:
  std::vector<Contestant> contestants_;
  std::vector<std::vector<double>> seconds_;  // [repetition][contestant]
};

// One line of the summary: what is compared, and the median ratio.
struct RatioLine {
  std::string label;
  size_t ours;
  std::vector<size_t> others;
};

// Keeps the summary of a measurement for printing after every benchmark has
// run; a later run of the same measurement (Google Benchmark first runs a
// few iterations to size the real run) replaces the earlier one.
void KeepSummary(const std::string& title, const Contest& contest,
                 const std::vector<RatioLine>& ratios);
// Prints the kept summaries in the order they were first kept.
void PrintSummaries();

}  // namespace orvanto::bench
