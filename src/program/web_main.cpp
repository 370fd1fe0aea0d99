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

#include "display/text_screen.h"
#include "display/vga.h"
#include "host/capture_sink.h"
#include "host/frame_digest.h"
#include "host/headless/headless_host.h"
#include "host/program_end.h"
#include "host/web/web_host.h"
#include "program/command_line.h"
#include "program/show_runner.h"

// The run is over: its status and report line, the show's own message on
// its text screen when it ended with one (lines of printable ASCII), the
// show time it covered, the milliseconds it took, and with --digests the
// digests (three words a retrace: mode, 'G' or 'T', then picture and DAC
// hashes).
EM_JS(void, web_show_ended, (int status, const char* report, const char* message, double showNs, double ms,
                             const uint32_t* digests, int retraces), {
  if (Module.vantrelEnded)
    Module.vantrelEnded({status: status, report: UTF8ToString(report), message: UTF8ToString(message), showNs: showNs,
                         ms: ms, digests: digests ? HEAPU32.slice(digests >> 2, (digests >> 2) + retraces * 3) : null});
});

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
  std::string message;  // the show's own last words, when it failed
  int64_t showNs = 0;   // the show clock when it ended
};

// The text screen's lines up to its last written one, trailing blanks
// cut: what the show printed when it ended on its own words (a declined
// menu, a sound device that fails).
std::string textScreenLines(const Vga& vga) {
  if (vga.mode() != VideoMode::Text) return {};
  const TextScreen& screen = vga.text();
  std::string text, pending;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    std::string line;
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      const char c = static_cast<char>(screen.cell(column, row).character);
      line += c >= ' ' && c <= '~' ? c : ' ';
    }
    line.erase(line.find_last_not_of(' ') + 1);
    pending += line + "\n";
    if (!line.empty()) {
      text += pending;
      pending.clear();
    }
  }
  return text;
}

RunEnd play(const Options& options, bool recordDigests, std::optional<DigestRecorder>& digests) {
  std::unique_ptr<Host> host;
  HeadlessHost* headless = nullptr;
  if (options.headless)
    host.reset(headless = new HeadlessHost);
  else
    host = makeWebHost(options.gentle);
  if (headless) {
    headless->setAudioHeard(false);
    if (recordDigests) headless->addSink(&digests.emplace());
  }
  // Live, the seek keys replay the show up to their place, as in the window.
  ShowRunner runner(*host, [] { return DataFiles(kDataDirectory); }, commandLineAsksSlow(options.showCommandLine));
  runner.endUnreachableWaits = options.headless;
  ShowSession* session = nullptr;
  std::string message;
  runner.ended = [&session, &message](const ProgramEnd& end) {
    if (end.status != 0 && session) message = textScreenLines(session->pc.vga());
  };
  std::optional<char> menuKey = options.device;
  if (!menuKey && headless) menuKey = '1';
  try {
    runner.play(options.start, options.startText, menuKey, [&session](Host&, ShowSession& run) -> PhaseWatcher* {
      session = &run;
      return nullptr;
    });
  } catch (const ProgramEnd& end) {
    return {end, message, host->nowNs()};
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
    web_show_ended(2, error.message.c_str(), "", 0, 0, nullptr, 0);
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
  if (!end.report.empty()) std::fprintf(stderr, "vantrel: %s\n", end.report.c_str());
  web_show_ended(end.status, end.report.c_str(), run.message.c_str(), static_cast<double>(run.showNs), ms,
                 digests ? digests->words.data() : nullptr, digests ? static_cast<int>(digests->words.size() / 3) : 0);
  return end.status;
}
