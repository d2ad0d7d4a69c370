#include <cstdio>
#include <string>
#include <vector>

#include "DesktopOptions.h"
#include "DesktopRunner.h"

namespace {

// An option that cannot work ends the program before anything starts, with one line.
int argumentError(const std::string& reason) {
  std::fprintf(stderr, "mossberry: %s; see mossberry --help\n", reason.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  std::optional<DesktopOptions> options = DesktopOptions::parse(arguments, error);
  if (!options) return argumentError(error);
  if (options->help) {
    std::fputs(DesktopOptions::usage(), stdout);
    return 0;
  }
  if (!options->resolveFolders(error)) return argumentError(error);
  return DesktopRunner(*options).run();
}
