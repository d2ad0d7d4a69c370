/*
 * Turns the command line into options and hands them to the runner, whose result becomes the exit
 * code; arguments that fail to parse exit with 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "DesktopOptions.h"
#include "DesktopRunner.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  std::optional<DesktopOptions> options = DesktopOptions::parse(arguments, error);
  if (!options) {
    std::fprintf(stderr, "mossberry: %s\n%s", error.c_str(), DesktopOptions::usage());
    return 2;
  }
  if (options->help) {
    std::fputs(DesktopOptions::usage(), stdout);
    return 0;
  }
  return DesktopRunner(*options).run();
}
