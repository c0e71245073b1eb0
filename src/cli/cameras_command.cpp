#include "cli/cli_context.h"

#ifdef ORVANTO_WITH_CAMERAS

namespace orvanto::cli {

// "cameras" joins with the camera device layer.
void RegisterCamerasCommand(CLI::App&, CliContext&) {}

}  // namespace orvanto::cli

#endif  // ORVANTO_WITH_CAMERAS
