// Objects of a frame in one pass. The program has always found them by
// scanning for the next unlabelled object pixel and growing its label with
// repeated passes over the frame until nothing changes; the objects, their
// labels (in scan order of their first pixel), areas and centres are those
// of the 8-connected regions. Here every row is cut into runs of object
// pixels, runs that touch a run of the row above (8-connected) are joined,
// and each region is identified by its first run, which is also its first
// pixel in scan order.

#include <bit>
#include <cstdint>
#include <vector>

#include "core/inspect/image_steps.h"

namespace orvanto::inspect {

namespace {

struct Run {
  int start, end;  // columns, inclusive
  int row;
  int parent;
};

int Find(std::vector<Run>& runs, int i) {
  while (runs[i].parent != i) {
    runs[i].parent = runs[runs[i].parent].parent;
    i = runs[i].parent;
  }
  return i;
}

void Join(std::vector<Run>& runs, int a, int b) {
  a = Find(runs, a);
  b = Find(runs, b);
  if (a == b) return;
  // The earlier run stays the root, so a root is its region's first run.
  if (a < b) {
    runs[b].parent = a;
  } else {
    runs[a].parent = b;
  }
}

// Appends the runs of set bits between bit `from` and bit `to` (exclusive).
void RowRuns(const uint64_t* bits, int from, int to, int row, int firstColumn,
             std::vector<Run>& runs) {
  int c = from;
  while (c < to) {
    // Next object bit.
    int k = c / 64;
    uint64_t word = bits[k] & (~uint64_t{0} << (c % 64));
    while (word == 0 && (k + 1) * 64 < to) word = bits[++k];
    if (word == 0) return;
    int start = k * 64 + std::countr_zero(word);
    if (start >= to) return;
    // Next background bit.
    word = ~bits[k] & (~uint64_t{0} << (start % 64));
    while (word == 0 && (k + 1) * 64 < to) word = ~bits[++k];
    int end = word == 0 ? to : std::min(to, k * 64 + std::countr_zero(word));
    const int index = static_cast<int>(runs.size());
    runs.push_back({start - from + firstColumn, end - 1 - from + firstColumn, row, index});
    c = end;
  }
}

}  // namespace

LabelResult LabelObjects(const WorkArea& work, int sizeMin, int sizeMax) {
  LabelResult result;
  const Rect& r = work.rect();
  if (r.empty()) return result;
  std::vector<Run> runs;
  size_t above = 0, aboveEnd = 0;
  for (int y = r.top; y < r.bottom(); ++y) {
    const size_t first = runs.size();
    RowRuns(work.BitRow(y - r.top + 2), 2, r.width + 2, y, r.left, runs);
    const size_t last = runs.size();
    // Runs of the row above that touch a run here, diagonals included.
    size_t j = above;
    for (size_t i = first; i < last; ++i) {
      while (j < aboveEnd && runs[j].end < runs[i].start - 1) ++j;
      for (size_t k = j; k < aboveEnd && runs[k].start <= runs[i].end + 1; ++k)
        Join(runs, static_cast<int>(i), static_cast<int>(k));
    }
    above = first;
    aboveEnd = last;
  }

  struct Region {
    int64_t area = 0, xSum = 0, ySum = 0;
  };
  std::vector<int> regionOf(runs.size(), -1);
  std::vector<Region> regions;
  for (size_t i = 0; i < runs.size(); ++i) {
    const int root = Find(runs, static_cast<int>(i));
    if (regionOf[root] < 0) {
      regionOf[root] = static_cast<int>(regions.size());
      regions.emplace_back();
    }
    Region& g = regions[regionOf[root]];
    const Run& run = runs[i];
    const int64_t length = run.end - run.start + 1;
    g.area += length;
    g.xSum += (int64_t{run.start} + run.end) * length / 2;
    g.ySum += int64_t{run.row} * length;
  }
  // Regions are numbered in order of their first run; labelling measures the
  // first 51 of them.
  const size_t measured = std::min<size_t>(regions.size(), kMaxObjects);
  for (size_t i = 0; i < measured; ++i) {
    const Region& g = regions[i];
    if (g.area < sizeMin || g.area > sizeMax) continue;
    // The centre in single precision: the sum divided by the area.
    const float area = static_cast<float>(g.area);
    result.objects.push_back({static_cast<int>(i) + 1, static_cast<int>(g.area),
                              static_cast<float>(g.xSum) / area,
                              static_cast<float>(g.ySum) / area});
  }
  result.stoppedAtLimit = regions.size() >= static_cast<size_t>(kMaxObjects);
  return result;
}

}  // namespace orvanto::inspect
