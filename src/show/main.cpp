// Program entry: the port's own options, the shared tables, the host, then
// the show sequence and the end screen.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/headless_host.h"
#include "host/program_end.h"
#include "host/sdl_host.h"
#include "show/command_line.h"
#include "show/end_screen.h"
#include "show/run_show.h"
#include "sound/xmp_engine.h"

namespace {

using namespace vantrel;

std::filesystem::path programDirectory(const char* argv0) {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv0, error);
  return self.parent_path();
}

int play(const Options& options, const char* argv0) {
  ShowState state;
  fillTables(state.tables);
  if (commandLineAsksSlow(options.showCommandLine)) state.slowMode = kTrue;

  std::unique_ptr<Host> host;
  if (options.headless)
    host = std::make_unique<HeadlessHost>();
  else
    host = makeSdlHost(SdlHostSettings{options.fullscreen, options.scale});

  Machine pc(*host, DataFiles(options.dataDir.empty() ? programDirectory(argv0) : options.dataDir));
  XmpEngine music(*host, pc.files());
  // The menu's answer waits in the key buffer, as a key pressed early would.
  // A headless run has no keyboard, so it takes the first device.
  if (options.device)
    pc.keyboard().pushCharacter(*options.device);
  else if (options.headless)
    pc.keyboard().pushCharacter('1');

  Show show{pc, state, music};
  runShow(show);
  showEndScreen(show);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vantrel;
  Options options;
  try {
    options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const CommandLineError& error) {
    std::fprintf(stderr, "vantrel: %s\n%s\n", error.message.c_str(), usageLine().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("vantrel 0.1.0");
    return 0;
  }
  try {
    return play(options, argv[0]);
  } catch (const ProgramEnd& end) {
    if (!end.report.empty()) std::fprintf(stderr, "vantrel: %s\n", end.report.c_str());
    return end.status;
  }
}
