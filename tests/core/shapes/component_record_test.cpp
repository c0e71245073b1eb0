/*
 * Tests reading and writing one shape's component record in a binary property stream. Decode reads
 * a record into ShapeProperties and checks that it used every byte. Property names match in any
 * letter case, and a later value replaces an earlier one. Properties the program does not set
 * itself are kept in Extra and written back. Integers are written in the smallest width that holds
 * them. Bad or cut-off records give set error texts.
 */
#include "core/shapes/component_record.h"

#include <gtest/gtest.h>

#include "line_bytes.h"

namespace orvanto::shapes {
namespace {

namespace lb = test::lines;

ShapeProperties Decode(const std::string& bytes) {
  ShapeProperties s;
  ByteReader in(bytes);
  Status st = DecodeShapeComponent(in, s);
  EXPECT_TRUE(st) << st.detail();
  // The reader must be at the end, so a record that leaves bytes unread fails here even when
  // decoding succeeded.
  EXPECT_TRUE(in.AtEnd());
  return s;
}

TEST(ShapeComponent, ReadsPropertiesInAnyOrderAndLetterCase) {
  // The class name passed is not a shape's, and the record still decodes, so the class name is not
  // checked.
  const ShapeProperties s = Decode(lb::Component(
      {{"shape", lb::Ident("SSMLINE")},
       {"Pen.Color", lb::Int32(0x0080FF00)},
       {"HEIGHT", lb::Int16(-300)},
       {"Left", lb::Int8(-5)},
       {"Brush.Color", lb::Ident("clbtnface")},
       {"brush.style", lb::Ident("bsCross")},
       {"Left", lb::Int32(70000)},  // the later value wins
       {"Hint",
        lb::Cat({"\x12", lb::Le(uint32_t{2}), std::string_view("A\0\x3A\x4F", 4)})}},  // UTF-16
      "TSomethingElse"));
  EXPECT_EQ(s.Shape, TShapeStyle::ssMLine);
  EXPECT_EQ(s.PenColor, 0x0080FF00);
  EXPECT_EQ(s.Height, -300);
  EXPECT_EQ(s.Left, 70000);
  EXPECT_EQ(s.BrushColor, static_cast<TColor>(0x8000000Fu));
  EXPECT_EQ(s.BrushStyle, TBrushStyle::bsCross);
  EXPECT_EQ(s.Hint, "A\xE4\xBC\xBA");
  // Absent properties keep a new control's values.
  EXPECT_EQ(s.Top, 0);
  // Width and Height of a new control are 65, as the encoded defaults in the next test also show.
  EXPECT_EQ(s.Width, 65);
  EXPECT_EQ(s.DragBrushColor, clRed);
  EXPECT_EQ(s.DragPenColor, clRed);
  EXPECT_TRUE(s.Extra.empty());
}

TEST(ShapeComponent, KeepsPropertiesTheProgramDoesNotSetAndWritesThemBackInOrder) {
  const std::string visible = "\x08";  // False
  const std::string anchors = lb::Cat({"\x0B", lb::Short("akLeft"), lb::Short("")});
  const ShapeProperties s = Decode(lb::Component({
      {"Visible", visible},
      {"Cursor", lb::Ident("crHandPoint")},  // put back to the default before saving
      {"Pen.Width", lb::Int8(3)},
      {"Anchors", anchors},
      {"Left", lb::Int8(1)},
      {"pen.width", lb::Int8(4)},
  }));
  // Cursor is dropped and the two Pen.Width entries become one, leaving Visible, Anchors and
  // Pen.Width.
  ASSERT_EQ(s.Extra.size(), 3u);
  EXPECT_EQ(s.Left, 1);
  // Left, Top, Width and Height are always written first. The kept entries come back among the
  // drag colours, not in the order they were read, and Pen.Width keeps only the later value, 4.
  const std::string expected = lb::Component({{"Left", lb::Int8(1)},
                                              {"Top", lb::Int8(0)},
                                              {"Width", lb::Int8(65)},
                                              {"Height", lb::Int8(65)},
                                              {"Anchors", anchors},
                                              {"DragBrush.Color", lb::Ident("clRed")},
                                              {"Pen.Width", lb::Int8(4)},
                                              {"DragPen.Color", lb::Ident("clRed")},
                                              {"Visible", visible}});
  EXPECT_EQ(EncodeShapeComponent(s), expected);
}

// -128 fits 8 bits, 128 and 32767 need 16, and -32769 needs 32. PenColor 1 has no name, so it is
// written as an integer, while clBlack is written by name.
TEST(ShapeComponent, WritesTheSmallestIntegerAndNamesOnlyNamedColours) {
  ShapeProperties s;
  s.Left = -128;
  s.Top = 128;
  s.Width = -32769;
  s.Height = 32767;
  s.PenColor = 0x00000001;
  s.BrushColor = clBlack;
  s.DragPenColor = clBlack;    // the pen's own default: not written
  s.DragBrushColor = clWhite;  // the brush's own default: not written
  s.Shape = TShapeStyle::ssPie;
  EXPECT_EQ(EncodeShapeComponent(s), lb::Component({{"Left", lb::Int8(-128)},
                                                    {"Top", lb::Int16(128)},
                                                    {"Width", lb::Int32(-32769)},
                                                    {"Height", lb::Int16(32767)},
                                                    {"Brush.Color", lb::Ident("clBlack")},
                                                    {"Pen.Color", lb::Int8(1)},
                                                    {"Shape", lb::Ident("ssPie")}}));
}

TEST(ShapeComponent, AcceptsAFlagsPrefixBeforeTheClassName) {
  std::string bytes = lb::Component({{"Left", lb::Int8(7)}});
  // A 0xF2 byte followed by an integer is inserted at byte 4, ahead of the class name, and
  // decoding skips it.
  bytes.insert(4, lb::Cat({"\xF2", lb::Int8(3)}));  // child position 3
  EXPECT_EQ(Decode(bytes).Left, 7);
}

TEST(ShapeComponent, RefusesWhatTheControlCannotHold) {
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {lb::Component({{"Visible", lb::Int8(1)}}), "Error reading Visible: Invalid property value"},
      {lb::Component({{"Hint", lb::Int8(1)}}), "Error reading Hint: Invalid property value"},
      {lb::Component({{"Tag", "\x01"}}), "Error reading Tag: Invalid property value"},  // a list
      {lb::Component({{"Brush.Style", lb::Ident("bsNothing")}}),
       "Error reading Brush.Style: Invalid property value"},
      {lb::Component({{"Pen", lb::Int8(1)}}), "Property Pen does not exist"},
      {lb::Component({{"Hint", lb::Cat({"\x0C", lb::Le(uint32_t{0xFFFFFFF0})})}}),
       "Stream data corrupt. A shape's component record is incomplete."},
      {lb::Component({{"Hint", lb::Cat({"\x12", lb::Le(uint32_t{0x7FFFFFFF}), "ab"})}}),
       "Stream data corrupt. A shape's component record is incomplete."},
      {lb::Component({}) + "", "Stream data corrupt. A shape's component record is incomplete."},
  };
  // Case 7 copies an empty record, swaps its last byte for 0x05 and expects the "invalid" text,
  // not "incomplete".
  cases[7].bytes.pop_back();
  cases[7].bytes += '\x05';  // an owned component
  cases[7].message = "Stream data corrupt. A shape's component record is invalid.";
  for (const Case& c : cases) {
    ShapeProperties s;
    ByteReader in(c.bytes);
    Status st = DecodeShapeComponent(in, s);
    EXPECT_EQ(st.detail(), c.message);
  }
}

}  // namespace
}  // namespace orvanto::shapes
