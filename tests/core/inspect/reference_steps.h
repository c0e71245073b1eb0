#pragma once
// A plain transcription of the image steps as the program has always run
// them: two whole work areas of 1200 x 4800 bytes, the threshold summed over
// every t, growth and shrinking pixel by pixel, and objects grown with
// repeated passes until nothing changes. Slow; the tests compare the fast
// steps with it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/image.h"
#include "core/inspect/image_steps.h"

namespace orvanto::inspect::reference {

class ReferenceSteps {
 public:
  ReferenceSteps();

  // The frame rectangle must already lie inside picture and work area.
  void GrabGray(const ImageView& picture, const Rect& rect);
  int OtsuThreshold() const;
  int Binarize(bool brightObjects);
  void GrowObjects();
  void ShrinkObjects();
  // 1, or -1 when it stopped at the object limit; entries as comma texts.
  int LabelObjects(int sizeMin, int sizeMax, std::vector<std::string>& list);

  uint8_t At(int column, int row) const { return rows1_[Index(column, row)]; }

 private:
  static size_t Index(int column, int row) { return static_cast<size_t>(row) * 4800 + column; }
  static bool InWork(int column, int row) {
    return column >= 0 && row >= 0 && column < 4800 && row < 1200;
  }
  void ClearMargin();
  void FillObject(int column, int row, int label, int sizeMin, int sizeMax,
                  std::vector<std::string>& list);

  Rect rect_;
  std::vector<uint8_t> rows1_, rows2_;
};

// The threshold of a histogram exactly as the classic loop computes it.
int ReferenceOtsu(const std::array<uint32_t, 256>& histogram);

}  // namespace orvanto::inspect::reference
