// Program entry (interim, until the show sequence lands): the port's own
// options only.
#include <cstdio>
#include <string>
#include <vector>

#include "show/command_line.h"

int main(int argc, char** argv) {
  using namespace vantrel;
  try {
    Options options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) std::fputs(helpText().c_str(), stdout);
  } catch (const CommandLineError& error) {
    std::fprintf(stderr, "vantrel: %s\n%s\n", error.message.c_str(), usageLine().c_str());
    return 2;
  }
  return 0;
}
