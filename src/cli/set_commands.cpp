// orvanto-cli set complete FILE.ini

#include <ostream>

#include "cli/cli_context.h"
#include "core/app/set_keys.h"
#include "core/base/file_io.h"
#include "core/base/ini_file.h"

namespace orvanto::cli {

namespace {

// The text the program would save for this set after loading it: Language is
// read (default English) and written back as the language load does, then
// every key is completed with its default.
void CompleteSetFile(const std::string& path, CliContext& ctx) {
  std::string bytes;
  Status st = ReadFileBytes(path, bytes, kMaxTextFileBytes);
  if (!st) {
    ctx.Fail(kExitUnreadable, "cannot read '" + path + "': " + st.Describe());
    return;
  }
  TMemIniFile set;
  set.SetText(bytes);
  WriteKey(set, keys::Language, ReadKey(set, keys::Language));
  CompleteSet(set);
  ctx.out << set.GetText();
}

}  // namespace

void RegisterSetCommands(CLI::App& app, CliContext& ctx) {
  CLI::App* set = app.add_subcommand("set", "Work on a set's INI file");
  set->require_subcommand(1);
  CLI::App* complete = set->add_subcommand(
      "complete",
      "Print the INI text the program saves for FILE after completing it with defaults");
  auto path = std::make_shared<std::string>();
  complete->add_option("FILE", *path, "the set's INI file")->required();
  complete->callback([path, &ctx] { CompleteSetFile(*path, ctx); });
}

}  // namespace orvanto::cli
