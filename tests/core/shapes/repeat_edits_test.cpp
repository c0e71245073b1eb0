#include "core/shapes/repeat_edits.h"

#include <gtest/gtest.h>

namespace orvanto::shapes {
namespace {

TEST(RepeatEdits, FieldsAndTheTextTheyMake) {
  struct Case {
    RepeatEdits edits;
    std::string text;
  } cases[] = {
      {{"40", "25", "3", "2"}, "3,2,40,25"},  // a 3 x 2 grid with steps 40 and 25
      {{"40", "25", "1", "1"}, ""},           // 1 x 1 is no pattern, whatever the steps
      {{"0", "0", "2", "1"}, "2,1,0,0"},      // two copies on the frame itself
      {{"x", "", "x", "2"}, "1,2,0,0"},       // not a number: 0 for steps, 1 for repeats
      {{" 7", "-3", "05", "1"}, "5,1,7,-3"},  // typed values are not range-checked
  };
  for (const Case& c : cases) EXPECT_EQ(RepeatTextOf(c.edits), c.text) << c.text;
}

TEST(RepeatEdits, ARecordsPatternFillsTheFields) {
  EXPECT_EQ(EditsFromRepeatText("3,2,40,25"), (RepeatEdits{"40", "25", "3", "2"}));
  EXPECT_EQ(EditsFromRepeatText(""), (RepeatEdits{"0", "0", "1", "1"}));
  EXPECT_EQ(EditsFromRepeatText("3,x"), (RepeatEdits{"0", "0", "3", "1"}));
}

TEST(RepeatEdits, AKeyUpSkipsTheOneByOneRuleAndKeepsNoPatternEmpty) {
  EXPECT_EQ(RepeatTextAfterKey({"0", "0", "1", "1"}, "2,1,0,0"), "1,1,0,0");
  EXPECT_EQ(RepeatTextAfterKey({"0", "0", "4", "1"}, ""), "");
}

}  // namespace
}  // namespace orvanto::shapes
