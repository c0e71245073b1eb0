// Second look at the line-file codec: the properties each drawn shape writes,
// assembled by hand from the layout, and which records a damaged node keeps.

#include <gtest/gtest.h>

#include "core/shapes/line_file.h"
#include "core/shapes/new_shape.h"
#include "line_bytes.h"

namespace orvanto::shapes {
namespace {

namespace lb = test::lines;

// The properties every drawn shape writes after its bounds and hint.
std::string Bounds(int8_t tag, std::string left, std::string top, std::string width,
                   std::string height) {
  std::string b;
  // Tag is written only when non-zero, so a kind-0 shape has none. Each value arrives already
  // encoded, so every case picks its own integer width.
  if (tag != 0) b += lb::Short("Tag") + lb::Int8(tag);
  // The bounds follow Tag in the fixed order Left, Top, Width, Height.
  return b + lb::Short("Left") + left + lb::Short("Top") + top + lb::Short("Width") + width +
         lb::Short("Height") + height;
}

// A property is its name as a short string, immediately followed by its encoded value.
std::string Prop(std::string_view name, const std::string& value) {
  return lb::Short(name) + value;
}

std::string ComponentOf(const std::string& props) {
  // Wraps the properties as the component stream the record embeds: the TPF0 signature, the
  // TKrShape class name, an empty component name, the properties, then two zero bytes that end the
  // stream.
  return lb::Cat({"TPF0", lb::Short("TKrShape"), lb::Short(""), props, std::string(2, '\0')});
}

// Each case encodes one freshly drawn shape and compares it with a file built by hand. Unnamed
// colours appear as "$" plus eight hex digits in the record text. A pen colour is stored as a name
// when it has one, otherwise as the smallest integer that holds it (0x000005 becomes Int8 5). A
// white brush and a black pen are omitted, as is the Shape property for ssRectangle.
TEST(LineFileReview, DrawnShapesWriteTheLayoutsProperties) {
  const std::string clear = Prop("Brush.Style", lb::Ident("bsClear"));
  const std::string dragBrush = Prop("DragBrush.Color", lb::Ident("clRed"));
  const std::string dragPen = Prop("DragPen.Color", lb::Ident("clRed"));
  struct Case {
    const char* what;
    TShapeRecord drawn;
    std::string colourText;
    std::string props;
  } cases[] = {
      {"vertical line: no Tag, brush and pen in its colour",
       NewShapeRecord(0, {99, -1, 3, 770}, 0x0080FF00), "$0080FF00",
       Bounds(0, lb::Int8(99), lb::Int8(-1), lb::Int8(3), lb::Int16(770)) +
           Prop("Brush.Color", lb::Int32(0x0080FF00)) + clear + dragBrush +
           Prop("Pen.Color", lb::Int32(0x0080FF00)) + dragPen +
           Prop("Shape", lb::Ident("ssVLine"))},
      {"white horizontal line: no Brush.Color", NewShapeRecord(1, {-129, 199, 32768, 3}, clWhite),
       "clWhite",
       Bounds(1, lb::Int16(-129), lb::Int16(199), lb::Int32(32768), lb::Int8(3)) + clear +
           dragBrush + Prop("Pen.Color", lb::Ident("clWhite")) + dragPen +
           Prop("Shape", lb::Ident("ssHLine"))},
      {"black horizontal line: no Pen.Color", NewShapeRecord(1, {0, -32768, 1, 3}, clBlack),
       "clBlack",
       Bounds(1, lb::Int8(0), lb::Int16(-32768), lb::Int8(1), lb::Int8(3)) +
           Prop("Brush.Color", lb::Ident("clBlack")) + clear + dragBrush + dragPen +
           Prop("Shape", lb::Ident("ssHLine"))},
      {"circle in a small unnamed colour", NewShapeRecord(4, {1, 2, 3, 4}, 0x000005), "$00000005",
       Bounds(4, lb::Int8(1), lb::Int8(2), lb::Int8(3), lb::Int8(4)) + clear + dragBrush +
           Prop("Pen.Color", lb::Int8(5)) + dragPen + Prop("Shape", lb::Ident("ssEllipse"))},
      {"free line never dragged, system colour without a name",
       NewShapeRecord(8, {1, 2, 3, 4}, static_cast<TColor>(0x80000019u)), "$80000019",
       Bounds(8, lb::Int8(1), lb::Int8(2), lb::Int8(3), lb::Int8(4)) + clear + dragBrush +
           Prop("Pen.Color", lb::Int32(static_cast<int32_t>(0x80000019u))) + dragPen},
      {"frame in a named system colour", NewShapeRecord(2, {1, 2, 3, 4}, 0x8000000F), "clBtnFace",
       Bounds(2, lb::Int8(1), lb::Int8(2), lb::Int8(3), lb::Int8(4)) + Prop("Hint", lb::Str("0")) +
           clear + dragBrush + Prop("Pen.Color", lb::Ident("clBtnFace")) + dragPen},
  };
  // The record holds the kind as decimal text, the params, an empty repeat text, the colour text
  // and the component.
  for (const Case& c : cases) {
    const std::string record = lb::Record(std::to_string(c.drawn.Kind), c.drawn.Params, "",
                                          c.colourText, ComponentOf(c.props));
    std::string bytes;
    ASSERT_TRUE(EncodeLineFile({c.drawn}, bytes)) << c.what;
    // The single record is wrapped into the full file with its signature, record count and node
    // chunk.
    EXPECT_EQ(bytes, lb::File({record})) << c.what;
  }
}

// A record is read when its node's user data is; damage later in the same
// node stops the loading but does not take back a record read completely.
TEST(LineFileReview, DamageAfterTheUserDataKeepsTheRecordReadBeforeIt) {
  // The first node is intact, and the second is damaged in a different way by each case. body is
  // the base, user data and caption chunks of an undamaged node.
  const std::string frame = lb::Node(lb::FrameRecord());
  const std::string base = lb::BaseChunk(), caption = lb::CaptionChunk();
  const std::string user = lb::UserChunk(lb::CircleRecord());
  const std::string body = base + user + caption;
  // The header announces two records, so the decoder does try to read the damaged second node.
  const std::string header = lb::Signature() + lb::Le(uint32_t{2});
  struct Case {
    const char* what;
    std::string second;  // the node after an intact frame
    size_t records;
  } cases[] = {
      {"caption past the node's end",
       lb::ChunkWithSize(1, static_cast<int32_t>(body.size() - 1), body), 2},
      {"unknown chunk past the node's end",
       lb::Chunk(1, base + user + lb::ChunkWithSize(9, 1000, "xy")), 2},
      {"file cut inside the caption", lb::Chunk(1, body).substr(0, 8 + body.size() - 3), 2},
      {"user data past the node's end",
       lb::Chunk(
           1, base + lb::ChunkWithSize(4, static_cast<int32_t>(user.size()), lb::CircleRecord())),
       1},
      {"file cut inside the user data", lb::Chunk(1, body).substr(0, 60), 1},
  };
  for (const Case& c : cases) {
    ShapeList list;
    Status st = DecodeLineFile(header + frame + c.second, list);
    // Every case, including a file that just ends early, reports the same after-node-end detail.
    EXPECT_EQ(st.detail(), kMsgAfterNodeEnd) << c.what;
    ASSERT_EQ(list.size(), c.records) << c.what;
    // The intact first node always survives, and its frame is recognised by Left 10.
    EXPECT_EQ(list[0].Shape.Left, 10) << c.what;
    if (c.records == 2) {
      EXPECT_EQ(list[1].Shape.Shape, TShapeStyle::ssEllipse) << c.what;
    }
  }
}

}  // namespace
}  // namespace orvanto::shapes
