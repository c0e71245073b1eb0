/*
 * Runs the tool on standard output and error and exits with RunCli's code.
 */
#include <iostream>

#include "cli/cli_context.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  orvanto::cli::CliContext ctx{std::cout, std::cerr};
  int code = orvanto::cli::RunCli(argc, argv, ctx);
  std::cout.flush();
  return code;
}
