#include "cli/cli_context.h"

namespace orvanto::cli {

// "inspect" joins with the inspection engine.
void RegisterInspectCommand(CLI::App&, CliContext&) {}

}  // namespace orvanto::cli
