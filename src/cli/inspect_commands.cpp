// orvanto-cli inspect IMAGE.bmp --bounds L,T,W,H --mask MASK --params PARAMS
//     [--repeat A,B,DX,DY] [--offset X,Y] [--objects] [--binary OUT.bmp]
//
// One pane pass with inspection on over a single frame and its copies, on a
// stored picture, as the file source would show it.

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

#include "cli/cli_context.h"
#include "cli/pass_output.h"
#include "core/base/bmp_file.h"
#include "core/base/text.h"
#include "core/inspect/inspect_pane.h"
#include "core/inspect/inspect_params.h"
#include "core/inspect/pane_paint.h"
#include "core/lang/language.h"

using nlohmann::ordered_json;

namespace orvanto::cli {

namespace {

using inspect::PaneResult;

struct InspectArgs {
  std::string image, bounds, mask, params, repeat, offset = "0,0", binary;
  bool objects = false;
  bool binaryGiven = false;  // --binary was named, perhaps with an empty name
};

// Exactly n comma-separated integers (negative ones included).
std::optional<std::vector<int>> Integers(const std::string& text, size_t n) {
  std::vector<int> values;
  size_t start = 0;
  while (true) {
    size_t at = text.find(',', start);
    auto v = ParseInt32(Trim(std::string_view(text).substr(
        start, at == std::string::npos ? std::string::npos : at - start)));
    if (!v) return std::nullopt;
    values.push_back(*v);
    if (at == std::string::npos) break;
    start = at + 1;
  }
  if (values.size() != n) return std::nullopt;
  return values;
}

// What is wrong with the arguments, or nothing.
std::optional<std::string> UsageError(const InspectArgs& a,
                                      const std::optional<std::vector<int>>& bounds,
                                      const std::optional<int>& mask,
                                      const std::optional<std::vector<int>>& offset,
                                      const std::optional<inspect::RepeatPattern>& repeat) {
  if (!bounds) return "--bounds needs LEFT,TOP,WIDTH,HEIGHT as integers";
  if (!mask || *mask < 0 || *mask > inspect::kAllChecks)
    return "--mask needs a whole number from 0 to 31";
  if (!offset) return "--offset needs X,Y as integers";
  // The picture never sits right of or below the pane's corner.
  if ((*offset)[0] > 0 || (*offset)[1] > 0) return "--offset needs X,Y of 0 or less";
  if (!a.repeat.empty() && !repeat) return "--repeat needs A,B,DX,DY as integers";
  if (repeat && !inspect::WithinRepeatLimit(*repeat))
    return "--repeat allows at most " + std::to_string(inspect::kMaxRepeatCount) +
           " copies along x and along y";
  if (a.binaryGiven && a.binary.empty()) return "--binary needs a file name";
  return std::nullopt;
}

void RunInspect(const InspectArgs& a, CliContext& ctx) {
  auto bounds = Integers(a.bounds, 4);
  auto offset = Integers(a.offset, 2);
  const std::optional<int> mask = ParseInt32(a.mask);
  std::optional<inspect::RepeatPattern> repeat;
  if (!a.repeat.empty())
    if (auto v = Integers(a.repeat, 4))
      repeat = inspect::RepeatPattern{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
  if (auto usage = UsageError(a, bounds, mask, offset, repeat)) {
    ctx.Fail(kExitUsage, *usage);
    return;
  }
  Image picture;
  if (Status st = ReadBmpFile(a.image, picture); !st) {
    ctx.Fail(kExitUnreadable, "cannot read picture '" + a.image + "': " + st.Describe());
    return;
  }

  // The frame's texts as the program stores them.
  shapes::TShapeRecord frame;
  frame.Kind = shapes::skFrame;
  frame.Params = a.params;
  if (repeat)
    frame.RepeatText = std::to_string(repeat->countX) + "," + std::to_string(repeat->countY) + "," +
                       std::to_string(repeat->stepX) + "," + std::to_string(repeat->stepY);
  frame.Shape.Left = (*bounds)[0];
  frame.Shape.Top = (*bounds)[1];
  frame.Shape.Width = (*bounds)[2];
  frame.Shape.Height = (*bounds)[3];
  frame.Shape.Hint = std::to_string(*mask);
  shapes::ShapeList records = {frame};

  inspect::PaneInput in;
  in.frame = picture.view();
  in.pictureLeft = (*offset)[0];
  in.pictureTop = (*offset)[1];
  in.records = &records;
  inspect::WorkArea work;
  PaneResult pass = inspect::InspectPane(in, work);

  // Messages of the steps, each once.
  std::set<int> messages;
  for (const inspect::PaneItem& item : pass.items)
    if (item.kind == inspect::PaneItem::kVerdict && item.message != inspect::kNoMessage)
      messages.insert(item.message);
  auto english = lang::BuiltinTable(lang::kEnglish);
  for (int m : messages) ctx.err << "orvanto-cli: " << english[static_cast<size_t>(m)] << "\n";

  ordered_json doc;
  doc["verdicts"] = VerdictsJson(pass);
  doc["pane"] = PaneText(pass.verdict);
  if (a.objects) {
    inspect::FrameOutcome own = inspect::InspectFrame(picture.view(), frame.Shape.Hint, a.params,
                                                      inspect::ClampedBoundsOf(frame),
                                                      in.pictureLeft, in.pictureTop, work, true);
    doc["objects"] = ordered_json::array();
    for (const inspect::ObjectEntry& o : own.objects)
      doc["objects"].push_back({o.label, o.area, o.x, o.y});
  }
  const std::string out = Spaced(doc) + "\n";
  ctx.out << out;

  // The verdicts stand even when the picture cannot be written.
  if (!a.binary.empty()) {
    // Painted on the picture itself, or on its 24-bit form in its place, so
    // that no more than a picture and its file bytes are held at once.
    const int bpp = picture.bitsPerPixel();
    if (bpp != 24 && bpp != 8) picture = ToBgr24(picture);
    inspect::PaintPaneItems(picture, pass);
    if (Status st = WriteBmpFile(a.binary, picture); !st)
      ctx.Fail(kExitUnreadable, "cannot write '" + a.binary + "': " + st.Describe());
  }
}

}  // namespace

void RegisterInspectCommand(CLI::App& app, CliContext& ctx) {
  auto args = std::make_shared<InspectArgs>();
  CLI::App* cmd = app.add_subcommand(
      "inspect",
      "Inspect one frame (and its repeated copies) on a bitmap picture and print the verdicts "
      "as JSON");
  cmd->add_option("IMAGE", args->image, "the picture (.bmp)")->required();
  // Lists of numbers are taken as text so that negative values pass.
  cmd->add_option("--bounds", args->bounds, "LEFT,TOP,WIDTH,HEIGHT of the frame in the pane")
      ->required();
  cmd->add_option("--mask", args->mask, "the check mask (0 to 31)")->required();
  cmd->add_option("--params", args->params, "the parameter string")->required();
  cmd->add_option("--repeat", args->repeat,
                  "A,B,DX,DY: a grid of copies (A and B at most 100; 0 or less: none)");
  cmd->add_option("--offset", args->offset,
                  "X,Y: the picture's position in the pane (0 or negative; default 0,0)");
  cmd->add_flag("--objects", args->objects, "also list the frame's own objects");
  CLI::Option* binary =
      cmd->add_option("--binary", args->binary,
                      "write the displayed picture after the pass (binary areas, verdicts)");
  cmd->callback([args, binary, &ctx] {
    args->binaryGiven = binary->count() > 0;
    RunInspect(*args, ctx);
  });
}

}  // namespace orvanto::cli
