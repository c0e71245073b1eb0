#include <iostream>
#include <string_view>

#include "cli/cli_context.h"

namespace orvanto::cli {
// journal_command.cpp
int RunJournalCli(int argc, char** argv, CliContext& ctx);
}  // namespace orvanto::cli

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  orvanto::cli::CliContext ctx{std::cout, std::cerr};
  const bool journal = argc > 1 && std::string_view(argv[1]) == "journal";
  int code = journal ? orvanto::cli::RunJournalCli(argc, argv, ctx)
                     : orvanto::cli::RunCli(argc, argv, ctx);
  std::cout.flush();
  return code;
}
