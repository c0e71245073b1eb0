// Damaged line files: each stops with its message, keeps the records read
// completely before the damage (also one whose node is damaged after its user
// data) and drops the one being read.

#include <gtest/gtest.h>

#include "core/shapes/line_file.h"
#include "line_bytes.h"

namespace orvanto::shapes {
namespace {

namespace lb = test::lines;

// One damaged or odd file and what loading it must give.
struct Case {
  const char* what;
  std::string bytes;
  std::string_view message;  // empty: the load succeeds
  size_t records;            // records in the list afterwards
};

void Check(const Case& c) {
  ShapeList list(3);  // replaced whatever happens
  Status st = DecodeLineFile(c.bytes, list);
  if (c.message.empty()) {
    EXPECT_TRUE(st) << c.what << ": " << st.detail();
  } else {
    EXPECT_EQ(st.code(), StatusCode::FormatError) << c.what;
    EXPECT_EQ(st.detail(), c.message) << c.what;
  }
  // The list is checked against the expected count whether the load succeeds or fails.
  ASSERT_EQ(list.size(), c.records) << c.what;
  if (c.records > 0) {
    // Whenever a record is kept, the first is the frame from the start of the file, at Left 10.
    EXPECT_EQ(list[0].Shape.Left, 10) << c.what;  // the frame, intact
  }
}

std::string WithCount(uint32_t count, std::string nodes) {
  // The count is written as given, so it can disagree with the nodes that follow.
  return lb::Signature() + lb::Le(count) + nodes;
}

const std::string kFrameNode = lb::Node(lb::FrameRecord());
const std::string kCircleNode = lb::Node(lb::CircleRecord());

TEST(LineFileErrors, HeaderFaultsGiveTheTreeMessagesWordForWord) {
  const std::string good = lb::File({lb::FrameRecord()});
  // A copy of the good file with one byte replaced.
  auto patched = [&](size_t at, char byte) {
    std::string b = good;
    b[at] = byte;
    return b;
  };
  // The good file starts with the 12-byte signature and the 4-byte count: 11 or 14 bytes leave the
  // header short, byte 0, 4 or 11 breaks a fixed unit, bytes 6 and 7 change the version, and byte
  // 8 lies in the fifth unit, which is not checked.
  const Case cases[] = {
      {"empty file", "", "Unable to load tree structure, not enough data available.", 0},
      {"11 bytes", good.substr(0, 11), "Unable to load tree structure, not enough data available.",
       0},
      {"no count", good.substr(0, 14), "Unable to load tree structure, not enough data available.",
       0},
      {"first unit", patched(0, 0x46), "Unable to load tree structure, the format is wrong.", 0},
      {"third unit", patched(4, 'U'), "Unable to load tree structure, the format is wrong.", 0},
      {"last unit", patched(11, 0x21), "Unable to load tree structure, the format is wrong.", 0},
      {"version 3", patched(6, 3), "Unable to load tree structure, the version is unknown.", 0},
      {"version 256", patched(7, 1), "Unable to load tree structure, the version is unknown.", 0},
      {"fifth unit is not checked", patched(8, 'X'), "", 1},
  };
  for (const Case& c : cases) Check(c);
}

TEST(LineFileErrors, NodeAndChunkFaults) {
  // The circle node without its 8-byte type and size header.
  const std::string circleBody = kCircleNode.substr(8);
  const std::string base = lb::BaseChunk(), caption = lb::CaptionChunk();
  const std::string user = lb::UserChunk(lb::CircleRecord());
  // A node chunk whose size field is set apart from its body.
  const auto node = [](int32_t size, std::string body) { return lb::ChunkWithSize(1, size, body); };
  const auto bigUser =
      lb::ChunkWithSize(4, int32_t(lb::CircleRecord().size() + 30), lb::CircleRecord());
  // Data that does not start with a type 1 chunk where a node is expected reports the anchor as
  // missing. A node whose size runs past its data, or that ends in its caption, keeps its record
  // because the user chunk was read whole; one that breaks at or before the user chunk loses it.
  const Case cases[] = {
      {"base chunk first", WithCount(2, kFrameNode + base + user),
       "Stream data corrupt. A node's anchor chunk is missing.", 1},
      {"stray bytes", WithCount(2, kFrameNode + std::string("\x01\x00\x00", 3)),
       "Stream data corrupt. A node's anchor chunk is missing.", 1},
      {"negative node size", WithCount(2, kFrameNode + node(-1, circleBody)),
       "Stream data corrupt. Unexpected data after node's end position.", 1},
      {"node size past the end", WithCount(2, kFrameNode + node(0x7FFFFFFF, circleBody)),
       "Stream data corrupt. Unexpected data after node's end position.", 2},
      {"node size one short",
       WithCount(2, kFrameNode + node(int32_t(circleBody.size() - 1), circleBody)),
       "Stream data corrupt. Unexpected data after node's end position.", 2},
      {"node ends inside a chunk header",
       WithCount(2, kFrameNode + node(int32_t(base.size() + 3), base + user + caption)),
       "Stream data corrupt. Unexpected data after node's end position.", 1},
      {"user chunk past the node",
       WithCount(2, kFrameNode + lb::Chunk(1, base + bigUser + caption)),
       "Stream data corrupt. Unexpected data after node's end position.", 1},
      {"negative user chunk",
       WithCount(2, kFrameNode + lb::Chunk(1, base + lb::ChunkWithSize(4, -8, "") + caption)),
       "Stream data corrupt. Unexpected data after node's end position.", 1},
      {"unknown chunk past the end",
       WithCount(2, kFrameNode + lb::Chunk(1, base + user + lb::ChunkWithSize(9, 1000, "xy"))),
       "Stream data corrupt. Unexpected data after node's end position.", 2},
      {"file cut inside a node", WithCount(2, kFrameNode + kCircleNode.substr(0, 60)),
       "Stream data corrupt. Unexpected data after node's end position.", 1},
  };
  for (const Case& c : cases) Check(c);
}

TEST(LineFileErrors, RecordFaultsStopWithTheirOwnMessages) {
  // A node whose record has the given kind, colour and component, with the default parameters.
  auto frameWith = [](std::string_view kind, std::string_view colour, std::string component) {
    return lb::Node(lb::Record(kind, lb::kDefaultParams, "", colour, component));
  };
  const std::string goodComponent = lb::Component({{"Left", lb::Int8(1)}});
  // The frame's record with its parameter string's length field replaced.
  auto lengthField = [](std::string field) {
    // The kind's length field and its one-character text take bytes 0 to 4, so bytes 5 to 8 are
    // the parameter string's length field.
    std::string record = lb::FrameRecord();
    record.replace(5, 4, field);
    return lb::Node(record);
  };
  // The length field must be decimal digits from its first byte, followed only by zero bytes, and
  // at most 299; 299 itself passes that check but runs past the node. Kind and colour texts share
  // one integer message naming the text, property faults name the property, cutting the
  // component's last byte leaves it incomplete, and TPF1 in place of TPF0 makes it invalid.
  const Case cases[] = {
      {"text longer than the file", WithCount(2, kFrameNode + lengthField(std::string("299\0", 4))),
       "Stream data corrupt. A text field runs past the end of its node's data.", 1},
      {"text longer than 299", WithCount(2, kFrameNode + lengthField("9999")),
       "Stream data corrupt. A text field is longer than 299 bytes.", 1},
      {"length of letters", WithCount(2, kFrameNode + lengthField(std::string("ab\0\0", 4))),
       "Stream data corrupt. A text field's length is not a number.", 1},
      {"length of zero bytes", WithCount(2, kFrameNode + lengthField(std::string(4, '\0'))),
       "Stream data corrupt. A text field's length is not a number.", 1},
      {"digit after a zero byte",
       WithCount(2, kFrameNode + lengthField(std::string("5\0"
                                                         "2\0",
                                                         4))),
       "Stream data corrupt. A text field's length is not a number.", 1},
      {"blank before digits", WithCount(2, kFrameNode + lengthField(std::string(" 52\0", 4))),
       "Stream data corrupt. A text field's length is not a number.", 1},
      {"kind not a number", WithCount(2, kFrameNode + frameWith("x2", "clRed", goodComponent)),
       "'x2' is not a valid integer value", 1},
      {"colour unknown", WithCount(2, kFrameNode + frameWith("2", "clFoo", goodComponent)),
       "'clFoo' is not a valid integer value", 1},
      {"unknown property",
       WithCount(2, kFrameNode + frameWith("2", "clRed", lb::Component({{"Color", lb::Int8(1)}}))),
       "Property Color does not exist", 1},
      {"wrong value type",
       WithCount(2,
                 kFrameNode + frameWith("2", "clRed", lb::Component({{"Left", lb::Ident("x")}}))),
       "Error reading Left: Invalid property value", 1},
      {"unknown figure",
       WithCount(2, kFrameNode +
                        frameWith("2", "clRed", lb::Component({{"Shape", lb::Ident("ssStar")}}))),
       "Error reading Shape: Invalid property value", 1},
      {"unknown colour name",
       WithCount(2, kFrameNode + frameWith("2", "clRed",
                                           lb::Component({{"Pen.Color", lb::Ident("clFoo")}}))),
       "Error reading Pen.Color: Invalid property value", 1},
      {"component cut short",
       WithCount(2, kFrameNode +
                        frameWith("2", "clRed", goodComponent.substr(0, goodComponent.size() - 1))),
       "Stream data corrupt. A shape's component record is incomplete.", 1},
      {"wrong signature",
       WithCount(2,
                 kFrameNode + frameWith("2", "clRed", lb::Cat({"TPF1", goodComponent.substr(4)}))),
       "Stream data corrupt. A shape's component record is invalid.", 1},
  };
  for (const Case& c : cases) Check(c);
}

TEST(LineFileErrors, CountsAndNodesThatAreNotFaults) {
  const std::string base = lb::BaseChunk(), caption = lb::CaptionChunk();
  // An outer node whose base chunk counts one child holds the circle node inside; only the outer
  // node's own record, the frame, is read.
  const std::string nested =
      lb::Chunk(1, lb::BaseChunk(2, 1) + kCircleNode + lb::UserChunk(lb::FrameRecord()) + caption);
  // The count only bounds the reading: a huge or too large count stops at the end of the data, and
  // a small one stops early. Nodes without user data add no record, unknown chunks are skipped,
  // and bytes after a record are ignored.
  const Case cases[] = {
      {"huge count", WithCount(0xFFFFFFFF, kFrameNode + kCircleNode), "", 2},
      {"count short of the nodes", WithCount(1, kFrameNode + kCircleNode), "", 1},
      {"count beyond the nodes", WithCount(5, kFrameNode + kCircleNode), "", 2},
      {"node without user data", WithCount(2, kFrameNode + lb::Chunk(1, base + caption)), "", 1},
      {"empty node", WithCount(2, kFrameNode + lb::Chunk(1, "")), "", 1},
      {"nested node skipped", WithCount(1, nested), "", 1},
      {"unknown chunk skipped",
       WithCount(1, lb::Chunk(1, lb::Chunk(77, "abc") + base + lb::UserChunk(lb::FrameRecord()) +
                                     caption)),
       "", 1},
      {"bytes after the record",
       WithCount(1, lb::Chunk(1, base + lb::UserChunk(lb::FrameRecord() + "junk"))), "", 1},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace orvanto::shapes
