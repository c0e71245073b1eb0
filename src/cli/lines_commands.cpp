#include "cli/cli_context.h"

namespace orvanto::cli {

// "lines dump" and "lines make" join with the line-file codec.
void RegisterLinesCommands(CLI::App&, CliContext&) {}

}  // namespace orvanto::cli
