// orvanto-cli lang dump N

#include <ostream>

#include "cli/cli_context.h"
#include "core/lang/language.h"
#include "core/lang/text_codec.h"

namespace orvanto::cli {

void RegisterLangCommands(CLI::App& app, CliContext& ctx) {
  CLI::App* lang = app.add_subcommand("lang", "Built-in language tables");
  lang->require_subcommand(1);
  CLI::App* dump = lang->add_subcommand(
      "dump",
      "Print built-in table N (1 Traditional Chinese, 2 Simplified Chinese, 3 English) "
      "as UTF-8, one text a line");
  // Held by shared_ptr because the callback runs later, during parsing, after this function has
  // returned.
  auto n = std::make_shared<int>(0);
  dump->add_option("N", *n, "language number")->required()->check(CLI::Range(1, 3));
  dump->callback([n, &ctx] {
    // The language number goes to ToUtf8 as well, so each table's texts are converted according to
    // their own language.
    for (std::string_view line : lang::BuiltinTable(*n)) ctx.out << lang::ToUtf8(line, *n) << "\n";
  });
}

}  // namespace orvanto::cli
