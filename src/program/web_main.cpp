// SPDX-License-Identifier: GPL-2.0-or-later
// Program entry in a web page. The page passes the show's command line
// (from its URL) and the ten data files in /data. Live, the show plays in
// the canvas; with --headless it runs on the virtual clock as fast as the
// browser allows, and with --digests as well it hands the page a digest of
// every retrace it showed.
#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/capture_sink.h"
#include "host/headless/headless_host.h"
#include "host/os/printable_name.h"
#include "host/picture/frame_digest.h"
#include "host/program_end.h"
#include "host/web/page_bridge.h"
#include "host/web/web_host.h"
#include "program/command_line.h"
#include "program/help_text.h"
#include "program/show_runner.h"

namespace {

using namespace vantrel;

constexpr const char* kDataDirectory = "/data";

class DigestRecorder : public CaptureSink {
 public:
  void frame(int64_t retrace, const Frame& picture) override {
    const auto at = static_cast<size_t>(retrace) * 3;
    // Retraces the show let pass without a picture (polling, not waiting)
    // read as the golden list has them: graphics, both hashes 0.
    while (words.size() < at + 3) words.insert(words.end(), {'G', 0, 0});
    words[at] = picture.mode == FrameMode::Text ? 'T' : 'G';
    words[at + 1] = pictureHash(picture, retrace, text_);
    words[at + 2] = dacHash(picture);
  }
  void audio(const int16_t*, size_t, int) override {}

  std::vector<uint32_t> words;

 private:
  RgbFrame text_;
};

struct RunEnd {
  ProgramEnd end;
  int64_t showNs = 0;  // the show clock when it ended
};

RunEnd play(const Options& options, bool recordDigests, std::optional<DigestRecorder>& digests) {
  std::unique_ptr<Host> host;
  HeadlessHost* headless = nullptr;
  if (options.headless)
    host.reset(headless = new HeadlessHost);
  else
    host = makeWebHost({options.gentle, keyHelpLines(KeyHost::Page)});
  if (headless) {
    headless->setAudioHeard(false);
    if (recordDigests) headless->addSink(&digests.emplace());
  }
  // Live, the seek keys replay the show up to their place, as in the window.
  ShowRunner runner(
      *host, [] { return DataFiles(kDataDirectory); }, commandLineAsksSlow(options.showCommandLine));
  runner.endUnreachableWaits = options.headless;
  std::optional<char> menuKey = options.device;
  if (!menuKey && headless) menuKey = '1';
  try {
    runner.play(options.start, options.startText, menuKey,
                [](Host&, AssembledShow&) -> PhaseWatcher* { return nullptr; });
  } catch (const ProgramEnd& end) {
    return {end, host->nowNs()};
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool recordDigests = std::erase(args, "--digests") > 0;
  Options options;
  try {
    options = parseCommandLine(args);
  } catch (const CommandLineError& error) {
    page_bridge::reportShowEnded(2, error.message, 0, 0, nullptr);
    return 2;
  }
  std::optional<DigestRecorder> digests;
  const double start = emscripten_get_now();
  RunEnd run;
  try {
    run = play(options, recordDigests, digests);
  } catch (const ProgramEnd& failed) {  // before the show began: a data file, say
    run.end = failed;
  }
  const double ms = emscripten_get_now() - start;
  const ProgramEnd& end = run.end;
  if (!end.report.empty()) std::fprintf(stderr, "vantrel: %s\n", printableName(end.report).c_str());
  page_bridge::reportShowEnded(end.status, end.report, run.showNs, ms, digests ? &digests->words : nullptr);
  return end.status;
}
