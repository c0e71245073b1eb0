// Check mask and parameter string: splitting, both readers, the writer.

#include "core/inspect/inspect_params.h"

#include <gtest/gtest.h>

namespace orvanto::inspect {
namespace {

// Pieces are counted from 1. Empty pieces between, before or after separators still count, and an
// n of 0, a negative n or one past the last piece gives an empty piece. The separator "/n" is
// matched as its two literal characters.
TEST(SplitField, PiecesCountedFromOne) {
  struct Case {
    const char* text;
    const char* separator;
    int n;
    const char* piece;
  } cases[] = {
      {"a,b,c", ",", 2, "b"},       {"a,b,c", "", 3, "c"},
      {"a,,c", ",", 2, ""},         {"a,,c", ",", 3, "c"},
      {"a,b,", ",", 3, ""},         {"a,b,", ",", 2, "b"},
      {"a,b", ",", 0, ""},          {"a,b", ",", -1, ""},
      {"a,b", ",", 3, ""},          {"", ",", 1, ""},
      {"x/ny/n", "/n", 2, "y"},     {"x/ny/n", "/n", 3, ""},
      {"1,2/n3/n/n4", "/n", 3, ""}, {"1,2/n3/n/n4", "/n", 4, "4"},
  };
  // Each failure names the text and the piece number that broke it.
  for (const Case& c : cases)
    EXPECT_EQ(SplitField(c.text, c.separator, c.n), c.piece) << c.text << " " << c.n;
}

TEST(ParseInspectParams, InspectionReaderFieldByField) {
  TInspectParams p;
  // Sections are split on "/n": the count section with eight fields, then the top, bottom, left
  // and right edge sections. The edge fields are interval, OK/NG, tolerance and width, so
  // "0,1,5,3" reads as OKNG 1, tolerance 5 and width 3.
  ASSERT_TRUE(ParseInspectParams("6", "1,1,1,900,200,6,4,30/n0,1,5,3/n1,0/n7,0,,x/n0,0,99,-4", p));
  EXPECT_EQ(p.Mask, 6);
  EXPECT_TRUE(p.Count.Interval);
  EXPECT_TRUE(p.Count.OpenClose);
  EXPECT_EQ(p.Count.ObjectColor, 1);
  EXPECT_EQ(p.Count.SizeMax, 900);
  EXPECT_EQ(p.Count.SizeMin, 200);
  EXPECT_EQ(p.Count.CountMax, 6);
  EXPECT_EQ(p.Count.CountMin, 4);
  EXPECT_EQ(p.Count.Tolerance, 30);
  EXPECT_EQ(p.Top.OKNG, 1);
  EXPECT_EQ(p.Top.Tolerance, 5);
  EXPECT_EQ(p.Top.Width, 3);
  // Wizard-style edge sections of two fields: tolerance 25, width 0.
  EXPECT_TRUE(p.Bottom.Interval);
  EXPECT_EQ(p.Bottom.Tolerance, 25);
  EXPECT_EQ(p.Bottom.Width, 0);
  // Any integer other than 0 is on; broken tolerance and width fall back.
  EXPECT_TRUE(p.Left.Interval);
  EXPECT_EQ(p.Left.Tolerance, 25);
  EXPECT_EQ(p.Left.Width, 0);
  // Values are used as read, not clamped.
  EXPECT_EQ(p.Right.Tolerance, 99);
  EXPECT_EQ(p.Right.Width, -4);

  // A count section of seven fields gives the count tolerance 25.
  ASSERT_TRUE(ParseInspectParams("1", "0,0,0,3000,1000,100,0/n0,0/n0,0/n0,0/n0,0", p));
  EXPECT_EQ(p.Count.Tolerance, 25);
}

TEST(ParseInspectParams, MissingOrBrokenRequiredFieldsCannotBeEvaluated) {
  const char* full = "0,0,0,3000,1000,100,0,25/n0,0,0,25/n0,0,0,25/n0,0,0,25/n0,0,0,25";
  TInspectParams p;
  // This string, with every field present, passes even with mask 31.
  EXPECT_TRUE(ParseInspectParams("31", full, p));
  // Under mask 1, each of these fails: empty size and count fields, a count section of six fields,
  // a non-integer flag, only four sections, a one-field edge section, a decimal edge width, or no
  // text.
  for (const char* text : {
           "0,0,0,,,,,25/n0,0,0,25/n0,0,0,25/n0,0,0,25/n0,0,0,25",  // the new-frame default
           "0,0,0,3000,1000,100/n0,0/n0,0/n0,0/n0,0",
           "0,x,0,3000,1000,100,0/n0,0/n0,0/n0,0/n0,0",
           "0,0,0,3000,1000,100,0/n0,0/n0,0/n0,0",
           "0,0,0,3000,1000,100,0/n0,0/n0/n0,0/n0,0",
           "0,0,0,3000,1000,100,0/n0,0/n0,0/n0,0/n0,1.5",
           "",
       })
    EXPECT_FALSE(ParseInspectParams("1", text, p)) << text;
  // The mask must be a non-negative integer; empty, letters, -1 and 1.0 are all refused.
  for (const char* mask : {"", "x", "-1", "1.0"}) EXPECT_FALSE(ParseInspectParams(mask, full, p));
}

TEST(FormatInspectParams, WritesEveryFieldAndReadsBack) {
  TInspectParams p;
  ASSERT_TRUE(ParseInspectParams("6", "1,1,1,900,200,6,4,25/n0,1,5,3/n1,0/n0,0,0,25/n0,0,0,0", p));
  InspectTexts t = FormatInspectParams(p);
  EXPECT_EQ(t.Mask, "6");
  // The short bottom section "1,0" is written in full as "1,0,25,0", so formatting the parsed
  // result again gives the same text.
  EXPECT_EQ(t.Params, "1,1,1,900,200,6,4,25/n0,1,5,3/n1,0,25,0/n0,0,0,25/n0,0,0,0");
  TInspectParams again;
  ASSERT_TRUE(ParseInspectParams(t.Mask, t.Params, again));
  EXPECT_EQ(FormatInspectParams(again).Params, t.Params);
}

TEST(ReadDialogParams, DefaultStringAndShortSections) {
  TDialogParams d = ReadDialogParams(kDefaultInspectParams);
  EXPECT_FALSE(d.Interval);
  EXPECT_FALSE(d.OpenClose);
  EXPECT_EQ(d.ObjectColor, 0);
  EXPECT_EQ(d.SizeMax, "");
  EXPECT_EQ(d.CountMin, "");
  // In the dialog, size and count fields stay as text, and the missing tolerance reads as 25.
  EXPECT_EQ(d.Tolerance, 25);
  for (const TDialogLimit* l : {&d.Top, &d.Bottom, &d.Left, &d.Right}) {
    EXPECT_FALSE(l->Interval);
    EXPECT_EQ(l->OKNG, 0);
    EXPECT_EQ(l->Tolerance, 0);
    EXPECT_EQ(l->Width, "25");
  }
  // "7" switches Interval on, and ObjectColor reads as 1 from the field's 2. The tolerance of 90
  // is held at 50, "x" becomes 25, and -3 becomes 0. Two-field edge sections get tolerance 25 and
  // width "0".
  d = ReadDialogParams("7,0,2,1,2,3,4,90/n1,0/n5,1,x,8/n0,0,-3/n1,1,17");
  EXPECT_TRUE(d.Interval);
  EXPECT_EQ(d.ObjectColor, 1);
  EXPECT_EQ(d.SizeMax, "1");
  EXPECT_EQ(d.Tolerance, 50);  // kept in the slider's range
  EXPECT_EQ(d.Top.Tolerance, 25);
  EXPECT_EQ(d.Top.Width, "0");
  EXPECT_TRUE(d.Bottom.Interval);
  EXPECT_EQ(d.Bottom.Tolerance, 25);
  EXPECT_EQ(d.Bottom.Width, "8");
  EXPECT_EQ(d.Left.Tolerance, 0);
  EXPECT_EQ(d.Right.Tolerance, 17);
  // With only a count section, the tolerance is 25 and every edge is off.
  d = ReadDialogParams("0,0,0,,,,");
  EXPECT_EQ(d.Tolerance, 25);
  EXPECT_FALSE(d.Top.Interval);
}

}  // namespace
}  // namespace orvanto::inspect
