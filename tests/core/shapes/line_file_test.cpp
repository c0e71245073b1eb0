/*
 * Tests the line-file codec that turns a shape list into bytes and back, and the save and load
 * calls that put those bytes on disk. Expected bytes come either from golden files under the test
 * data directory or from layouts assembled with the lb helpers, so the writer, the golden files
 * and the documented layout are each checked against the others. Golden, Encode and Decode wrap
 * file reading and the codec calls; the codec helpers flag a failed status without stopping the
 * test. Further tests cover decoding of older file versions, round trips across integer-width
 * boundaries, the records NewShapeRecord builds, and saving that replaces a file only when it
 * succeeds.
 */
#include "core/shapes/line_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "core/inspect/default_params.h"
#include "core/shapes/new_shape.h"
#include "line_bytes.h"
#include "test_dir.h"

namespace orvanto::shapes {
namespace {

namespace lb = test::lines;

// Reads the whole named file from the shapes test data directory in binary mode, so bytes compare
// exactly; a file that cannot be opened yields an empty string and the comparison fails.
std::string Golden(const char* name) {
  std::ifstream in(std::filesystem::path(ORVANTO_TEST_DATA_DIR) / "shapes" / name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed encode is recorded as a non-fatal failure carrying the status text, and whatever bytes
// were written are still returned, so the caller's own comparison also reports.
std::string Encode(const ShapeList& list) {
  std::string bytes;
  Status st = EncodeLineFile(list, bytes);
  EXPECT_TRUE(st) << st.Describe();
  return bytes;
}

// Same pattern as Encode: a failed decode is reported with its description, and the possibly
// partial list is still returned.
ShapeList Decode(std::string_view bytes) {
  ShapeList list;
  Status st = DecodeLineFile(bytes, list);
  EXPECT_TRUE(st) << st.Describe();
  return list;
}

// Shorthand for NewShapeRecord, so the lists below read as shapes made by the drawing tools.
TShapeRecord Drawn(int kind, Rect b, TColor color) { return NewShapeRecord(kind, b, color); }

// The five shapes of kinds.d1, drawn as the tools make them.
ShapeList DrawnKinds() {
  // The bounds are picked so properties need different integer widths in the golden layout: 99
  // fits Int8, while 770 and 199 need Int16 and 70000 needs Int32.
  ShapeList list{Drawn(0, {99, -1, 3, 770}, clRed), Drawn(1, {-1, 199, 1026, 3}, 0xFF0000),
                 Drawn(2, {5, 6, 120, 80}, 0x0080FF00), Drawn(4, {300, 50, 200, 100}, 0x00FFFF),
                 Drawn(8, {70000, -200, 5, 1}, clBlack)};
  // Only the frame at index 2 gets inspection and repeat texts, and the record stores them
  // verbatim.
  list[2].Params = "1,1,1,900,200,6,4,25/n0,0,25,0/n0,1,25,3/n0,0,25,0/n1,0,10,0";
  list[2].RepeatText = "3,2,40,25";
  list[2].Shape.Hint = "17";
  // A drawn free line keeps the ssRectangle style, which the writer does not store; switching it
  // to ssPLine makes the file carry a Shape identifier.
  list[4].Shape.Shape = TShapeStyle::ssPLine;
  return list;
}

// The 16 expected bytes are written for an empty list, and the golden empty.d1 must hold exactly
// the same bytes.
TEST(LineFileWriter, EmptyListIsTheSignatureAndACountOfZero) {
  const std::string expected("\x45\x20\x56\x00\x54\x00\x02\x00\x20\x00\x46\x20\0\0\0\0", 16);
  EXPECT_EQ(Encode({}), expected);
  EXPECT_EQ(Golden("empty.d1"), expected);
}

TEST(LineFileWriter, DrawnFrameMatchesTheLayoutByteForByte) {
  const std::string expected = lb::File({lb::FrameRecord()});
  // The node size checked below is computed from this fixed record length.
  ASSERT_EQ(lb::FrameRecord().size(), 216u);
  const std::string bytes = Encode({Drawn(skFrame, {10, 20, 30, 40}, clRed)});
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(bytes, Golden("frame.d1"));
  // The node chunk's size counts its three sub-chunks: 49 + the record.
  EXPECT_EQ(bytes.substr(16, 8), lb::Le(int32_t{1}) + lb::Le(int32_t{49 + 216}));
}

// A whole-file comparison, so any change in property order, integer width or colour text shows up
// here.
TEST(LineFileWriter, EveryKindMatchesTheGoldenFile) {
  EXPECT_EQ(Encode(DrawnKinds()), Golden("kinds.d1"));
}

// The golden file holds what the layout says, not only what the writer wrote.
TEST(LineFileWriter, KindsGoldenFileMatchesTheLayoutByteForByte) {
  // Tag 0 is not written, so the vertical line has no Tag. Each bound uses the smallest integer
  // that holds it: 99 is Int8 and 770 is Int16. Brush and pen are both stored as the clRed
  // identifier.
  const std::string vertical = lb::Record("0", "", "", "clRed",
                                          lb::Component({{"Left", lb::Int8(99)},
                                                         {"Top", lb::Int8(-1)},
                                                         {"Width", lb::Int8(3)},
                                                         {"Height", lb::Int16(770)},
                                                         {"Brush.Color", lb::Ident("clRed")},
                                                         {"Brush.Style", lb::Ident("bsClear")},
                                                         {"DragBrush.Color", lb::Ident("clRed")},
                                                         {"Pen.Color", lb::Ident("clRed")},
                                                         {"DragPen.Color", lb::Ident("clRed")},
                                                         {"Shape", lb::Ident("ssVLine")}}));
  // The colour 0xFF0000 is written as the name clBlue in both the record and the component. 199
  // and 1026 exceed the Int8 range and are stored as Int16, while -1 and 3 stay Int8.
  const std::string horizontal = lb::Record("1", "", "", "clBlue",
                                            lb::Component({{"Tag", lb::Int8(1)},
                                                           {"Left", lb::Int8(-1)},
                                                           {"Top", lb::Int16(199)},
                                                           {"Width", lb::Int16(1026)},
                                                           {"Height", lb::Int8(3)},
                                                           {"Brush.Color", lb::Ident("clBlue")},
                                                           {"Brush.Style", lb::Ident("bsClear")},
                                                           {"DragBrush.Color", lb::Ident("clRed")},
                                                           {"Pen.Color", lb::Ident("clBlue")},
                                                           {"DragPen.Color", lb::Ident("clRed")},
                                                           {"Shape", lb::Ident("ssHLine")}}));
  // An unnamed colour: "$" and hexadecimal in the record, a number in the pen.
  const std::string frame = lb::Record(
      "2", "1,1,1,900,200,6,4,25/n0,0,25,0/n0,1,25,3/n0,0,25,0/n1,0,10,0", "3,2,40,25", "$0080FF00",
      lb::Component({{"Tag", lb::Int8(2)},
                     {"Left", lb::Int8(5)},
                     {"Top", lb::Int8(6)},
                     {"Width", lb::Int8(120)},
                     {"Height", lb::Int8(80)},
                     {"Hint", lb::Str("17")},
                     {"Brush.Style", lb::Ident("bsClear")},
                     {"DragBrush.Color", lb::Ident("clRed")},
                     {"Pen.Color", lb::Int32(0x0080FF00)},
                     {"DragPen.Color", lb::Ident("clRed")}}));
  // A free line in black: the pen at its default is not stored.
  const std::string freeLine = lb::Record("8", "", "", "clBlack",
                                          lb::Component({{"Tag", lb::Int8(8)},
                                                         {"Left", lb::Int32(70000)},
                                                         {"Top", lb::Int16(-200)},
                                                         {"Width", lb::Int8(5)},
                                                         {"Height", lb::Int8(1)},
                                                         {"Brush.Style", lb::Ident("bsClear")},
                                                         {"DragBrush.Color", lb::Ident("clRed")},
                                                         {"DragPen.Color", lb::Ident("clRed")},
                                                         {"Shape", lb::Ident("ssPLine")}}));
  // The circle record comes from the shared layout helper, and frame_v1.d1 is later expected to
  // decode to the same circle.
  EXPECT_EQ(Golden("kinds.d1"),
            lb::File({vertical, horizontal, frame, lb::CircleRecord(), freeLine}));
}

// Each shape's pen is set away from its record colour, as selecting it does. After a round trip
// the vertical line (kind 0) and the free line (kind 8) keep that pen, while the frame (kind 2)
// and the circle (kind 4) get the record colour back.
TEST(LineFileWriter, PutsTheRecordColourBackButASelectedLineKeepsItsPen) {
  ShapeList list{Drawn(0, {0, 0, 3, 9}, clRed), Drawn(2, {0, 0, 9, 9}, clRed),
                 Drawn(4, {0, 0, 9, 9}, clRed), Drawn(8, {0, 0, 9, 9}, clRed)};
  for (TShapeRecord& r : list) r.Shape.PenColor = clLime;  // all selected
  const ShapeList before = list;
  ShapeList back = Decode(Encode(list));
  EXPECT_EQ(list, before);  // saving leaves the shapes as they are
  ASSERT_EQ(back.size(), 4u);
  // NewShapeRecord gives every kind a white brush, yet the vertical line reads back with a red
  // brush, because saving stores its brush in the record colour.
  EXPECT_EQ(back[0].Shape.BrushColor, clRed);
  EXPECT_EQ(back[0].Shape.PenColor, clLime);
  EXPECT_EQ(back[1].Shape.PenColor, clRed);
  EXPECT_EQ(back[2].Shape.PenColor, clRed);
  EXPECT_EQ(back[3].Shape.PenColor, clLime);
  // The free line's brush is not given the record colour, so it reads back at the white default.
  EXPECT_EQ(back[3].Shape.BrushColor, clWhite);
}

// Decoded shapes carry the colours as saved, not as drawn. The expected list is therefore passed
// through RestoreColorForSaving first, and the current and older kinds files must both decode to
// it.
TEST(LineFileReader, ReadsTheGoldenFilesOfEveryVersion) {
  ShapeList kinds = DrawnKinds();
  for (TShapeRecord& r : kinds) RestoreColorForSaving(r);
  EXPECT_EQ(Decode(Golden("kinds.d1")), kinds);
  EXPECT_EQ(Decode(Golden("kinds_v0.d2")), kinds);
  // The older frame file holds two records; its circle must decode equal to the one in the current
  // kinds file.
  ShapeList frameAndCircle = Decode(Golden("frame_v1.d1"));
  ASSERT_EQ(frameAndCircle.size(), 2u);
  EXPECT_EQ(frameAndCircle[0], Drawn(skFrame, {10, 20, 30, 40}, clRed));
  EXPECT_EQ(frameAndCircle[1], kinds[3]);
  EXPECT_TRUE(Decode(Golden("empty.d1")).empty());
}

// 40 records (5 kinds times 8 colours). Bounds sit on the Int8, Int16 and Int32 edges, and the
// offsets 0, 3, 5 and 7 modulo 11 spread them over the four fields. For example, i = 1 gives {-1,
// -128, 32767, -32769}.
TEST(LineFileRoundTrip, KeepsKindsTextsColoursBoundsStylesAndOrder) {
  ShapeList list;
  const int bounds[] = {0, -1, 127, 128, -128, -129, 32767, 32768, -32769, INT32_MIN, INT32_MAX};
  // The colours mix names, the named system colour 0x8000000F, the unnamed system value
  // 0x80000019, other unnamed values and -1.
  const TColor colours[] = {clRed,
                            clWhite,
                            clBlack,
                            static_cast<TColor>(0x8000000Fu),
                            static_cast<TColor>(0x80000019u),
                            0x1FFFFFFF,
                            0x12345678,
                            -1};
  int i = 0;
  for (int kind : {0, 1, 2, 4, 8}) {
    for (TColor colour : colours) {
      TShapeRecord r = Drawn(
          kind, {bounds[i % 11], bounds[(i + 3) % 11], bounds[(i + 5) % 11], bounds[(i + 7) % 11]},
          colour);
      // Even indices get a repeat text that begins with their own number, and odd ones get none,
      // so texts differ between records.
      r.RepeatText = i % 2 ? "" : std::to_string(i) + ",2,40,25";
      // Applied before encoding, so each expected record already holds the colours that decoding
      // returns.
      RestoreColorForSaving(r);
      list.push_back(r);
      ++i;
    }
  }
  // Single records are changed after the loop, so a style, a brush style, both drag colours, the
  // longest params, long and UTF-8 hints, and an odd kind are each covered once.
  list[3].Shape.Shape = TShapeStyle::ssMLine;
  list[5].Shape.Shape = TShapeStyle::ssPie;
  list[6].Shape.BrushStyle = TBrushStyle::bsDiagCross;
  list[7].Shape.DragPenColor = 0xFF0000;
  list[8].Shape.DragBrushColor = 0x00000010;
  // Exactly kMaxTextFieldBytes is accepted; FailedSaveLeavesTheOldFile shows that one byte more is
  // rejected.
  list[9].Params = std::string(kMaxTextFieldBytes, 'p');
  list[10].Shape.Hint = std::string(300, 'h');       // a long text in the component record
  list[11].Shape.Hint = "\xE6\xAA\xA2\xE6\x9F\xA5";  // UTF-8, not ASCII
  list[12].Kind = -7;                                // any number is a kind to the file
  // 123456 does not fit in 16 bits, so the tag goes through the widest integer form.
  list[12].Shape.Tag = 123456;
  const ShapeList back = Decode(Encode(list));
  ASSERT_EQ(back.size(), list.size());
  // Records are compared one by one, so a failure names the record's index.
  for (size_t k = 0; k < list.size(); ++k) EXPECT_EQ(back[k], list[k]) << "record " << k;
}

// A 256-byte hint and a two-byte UTF-8 hint are each written under a different marker byte after
// the name, followed by a 4-byte little-endian length; find only has to locate that exact sequence
// in the output.
TEST(LineFileRoundTrip, LongAndNonAsciiHintsUseTheirOwnValueTypes) {
  TShapeRecord r = Drawn(skFrame, {0, 0, 1, 1}, clRed);
  r.Shape.Hint = std::string(256, 'h');
  EXPECT_NE(Encode({r}).find(lb::Cat({"Hint\x0C", lb::Le(uint32_t{256}), r.Shape.Hint})),
            std::string::npos);
  r.Shape.Hint = "\xC3\xA9";
  EXPECT_NE(Encode({r}).find(lb::Cat({"Hint\x14", lb::Le(uint32_t{2}), "\xC3\xA9"})),
            std::string::npos);
}

// Only kind 2 starts with hint "0" and the default inspection params, and kind 8 starts as
// ssRectangle like the frame. Every kind gets a tag equal to its kind, a pen in the given colour,
// a white clear brush and the bounds exactly as given.
TEST(NewShapeRecord, HoldsWhatTheDrawingToolsGiveEachKind) {
  struct Case {
    int kind;
    TShapeStyle style;
    const char* hint;
    bool defaultParams;
  } cases[] = {
      {0, TShapeStyle::ssVLine, "", false},     {1, TShapeStyle::ssHLine, "", false},
      {2, TShapeStyle::ssRectangle, "0", true}, {4, TShapeStyle::ssEllipse, "", false},
      {8, TShapeStyle::ssRectangle, "", false},
  };
  for (const Case& c : cases) {
    TShapeRecord r = NewShapeRecord(c.kind, {1, 2, 3, 4}, 0x00FFFF);
    EXPECT_EQ(r.Kind, c.kind);
    EXPECT_EQ(r.Shape.Tag, c.kind);
    EXPECT_EQ(r.Shape.Shape, c.style) << c.kind;
    EXPECT_EQ(r.Shape.Hint, c.hint);
    EXPECT_EQ(r.Params, c.defaultParams ? inspect::kDefaultInspectParams : "");
    EXPECT_EQ(r.RepeatText, "");
    EXPECT_EQ(r.Color, 0x00FFFF);
    EXPECT_EQ(r.Shape.PenColor, 0x00FFFF);
    EXPECT_EQ(r.Shape.BrushColor, clWhite);
    EXPECT_EQ(r.Shape.BrushStyle, TBrushStyle::bsClear);
    EXPECT_EQ(std::tie(r.Shape.Left, r.Shape.Top, r.Shape.Width, r.Shape.Height),
              std::make_tuple(1, 2, 3, 4));
  }
}

// The fixture supplies dir() for the on-disk tests.
class LineFileOnDisk : public test::TempDirTest {};

// The file is overwritten with exactly the frame.d1 bytes. Loading then replaces the list's
// earlier circle instead of appending to it.
TEST_F(LineFileOnDisk, SaveReplacesTheFileAndLoadReadsItBack) {
  const auto path = dir() / "_default_.d1";
  WriteAll(path, "old contents");
  const ShapeList list = {Drawn(skFrame, {10, 20, 30, 40}, clRed)};
  ASSERT_TRUE(SaveLineFile(list, path));
  EXPECT_EQ(ReadAll(path), Golden("frame.d1"));
  // A single entry in the directory means saving left no second file beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), {}), 1);
  ShapeList back{Drawn(skCircle, {0, 0, 1, 1}, clRed)};
  ASSERT_TRUE(LoadLineFile(back, path));
  EXPECT_EQ(back, list);
}

// A params text one byte over the limit fails with InvalidArgument, and the old file keeps its
// contents. A path inside a missing directory fails with FileCreateFailed and creates nothing
// there.
TEST_F(LineFileOnDisk, FailedSaveLeavesTheOldFile) {
  const auto path = dir() / "a.d1";
  WriteAll(path, "good file");
  TShapeRecord tooLong = Drawn(skFrame, {0, 0, 1, 1}, clRed);
  tooLong.Params.assign(kMaxTextFieldBytes + 1, 'x');
  EXPECT_EQ(SaveLineFile({tooLong}, path).code(), StatusCode::InvalidArgument);
  EXPECT_EQ(ReadAll(path), "good file");
  EXPECT_EQ(SaveLineFile({}, dir() / "missing" / "a.d1").code(), StatusCode::FileCreateFailed);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), {}), 1);
}

// A missing file gives FileNotFound, and the list keeps its earlier record instead of being
// cleared.
TEST_F(LineFileOnDisk, UnreadableFileLeavesTheListAsItWas) {
  ShapeList list{Drawn(skCircle, {0, 0, 1, 1}, clRed)};
  const ShapeList before = list;
  EXPECT_EQ(LoadLineFile(list, dir() / "missing.d1").code(), StatusCode::FileNotFound);
  EXPECT_EQ(list, before);
}

}  // namespace
}  // namespace orvanto::shapes
