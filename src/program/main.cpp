// SPDX-License-Identifier: GPL-2.0-or-later
// Program entry: the stop signals first, then the command line (help,
// version and the info file end there), the host (window or headless), the
// data folder and what a headless run captures; the show itself is
// ShowRunner's.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/capture/capture_from_here.h"
#include "host/capture/display_timing.h"
#include "host/capture/frame_dumper.h"
#include "host/capture/gentle_capture.h"
#include "host/capture/progress_meter.h"
#include "host/capture/study_frame_size.h"
#include "host/capture/video_recorder.h"
#include "host/headless/headless_host.h"
#include "host/os/printable_name.h"
#include "host/os/stop_signals.h"
#include "host/program_end.h"
#include "host/sdl/sdl_host.h"
#include "program/assembled_show.h"
#include "program/command_line.h"
#include "program/data_folders.h"
#include "program/dump_range_check.h"
#include "program/help_text.h"
#include "program/info_file.h"
#include "program/phase_trace.h"
#include "program/position_display.h"
#include "program/running_order.h"
#include "program/show_runner.h"
#include "program/song_clock.h"
#include "program/start_place_check.h"
#include "show/data_file_names.h"
#include "show/sound_menu.h"
#include "sound/driver_file.h"
#include "sound/module_length.h"

namespace {

using namespace vantrel;

// Each of the program's messages is one line on standard error: a name in
// it (a path, a word of the command line) cannot break it or reach the
// terminal as control bytes.
void printMessage(const std::string& message) { std::fprintf(stderr, "vantrel: %s\n", printableName(message).c_str()); }

std::filesystem::path programDirectory(const char* argv0) {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv0, error);
  return self.parent_path();
}

// The format the music will play in once the menu is answered with `key`:
// the driver image's. When there is none the show ends before any music,
// and any format does.
AudioFormat soundFormatFor(const DataFiles& files, char key) {
  DriverImage image;
  const std::optional<uint32_t> offset = driverOffsetForKey(std::string(1, key));
  if (offset && readDriverImage(files, kDriverPack, *offset, image) == 0) return outputFormatOf(image);
  return AudioFormat{};
}

// What a headless run captures: a video, frame dumps, or nothing.
struct Captures {
  std::optional<VideoRecorder> recorder;
  std::optional<GentleCapture> gentleRecorder;
  std::optional<DisplayTimingResample> resampled;
  std::optional<CaptureFromHere> recorderFromHere;
  std::optional<ProgressMeter> meter;
  std::optional<FrameDumper> dumper;
  std::optional<DumpRangeCheck> dumpRange;

  void attach(HeadlessHost& host, XmpEngine& music, const DataFiles& files, const Options& options, char menuKey,
              std::optional<int64_t> endSongNs) {
    // Only a video takes the sound; otherwise the music just keeps time.
    host.setAudioHeard(!options.record.empty());
    if (options.recording.view == RecordView::WithStudy) host.fillStudyForSinks();
    if (!options.record.empty()) {
      RecorderOptions tools;
      tools.replace = options.force;
      tools.sound = soundFormatFor(files, menuKey);
      recorder.emplace(options.record, options.recording, tools);
      // The show's pictures, from the video's start, at the video's rate;
      // --gentle holds what that shows.
      const FrameRate rate = frameRateOf(options.recording.frameRate);
      CaptureSink* video = &*recorder;
      if (options.gentle) video = &gentleRecorder.emplace(*video, rate);
      if (options.recording.frameRate != RecordFrameRate::Show) video = &resampled.emplace(*video, rate);
      if (options.start) video = &recorderFromHere.emplace(*video);
      host.addSink(video);
      host.addSink(&meter.emplace(
          host,
          [&music, &host] {
            const int64_t now = host.nowNs();
            return ProgressMeter::MusicPlace{music.songOrder(255, now), music.songRow(now),
                                             songNsHeardAt(host, music, now)};
          },
          std::nullopt));
      meter->countFramesAt(rate);
      // The closing text stays readable at the end of the video.
      constexpr int64_t kClosingTextHoldRetraces = 3 * kRefreshNumerator / kRefreshDenominator;
      host.setHoldRetraces(kClosingTextHoldRetraces);
      // After the last order the closing picture and the closing text fade
      // for 64 retraces each; then the text is held.
      if (endSongNs)
        meter->expectEndAfterMusic(*endSongNs, 0);
      else if (auto length = moduleLengthNs(files, kModuleFile))
        meter->expectEndAfterMusic(*length, retraceStartNs(128 + kClosingTextHoldRetraces));
      if (options.start) meter->countFromFirstFrame();
    }
    if (!options.dumpDir.empty()) {
      const std::optional<StudyFrameLayout> study =
          options.recording.view == RecordView::WithStudy ? studyLayoutOf(options.recording.size) : std::nullopt;
      host.addSink(&dumper.emplace(options.dumpDir, options.dumpFirst, options.dumpLast, study));
      host.addSink(&dumpRange.emplace(options.dumpFirst, options.dumpLast));
    }
  }
  void finish() {
    // The last figures once the file is in place: a failure to finish it
    // is the last word otherwise.
    if (recorder) recorder->finish();
    if (meter) meter->finish();
    if (recorder) printMessage(recorder->summary());
    if (const auto note = dumpRange ? dumpRange->nothingDumped() : std::nullopt) printMessage(*note);
  }
  // However the run ends, what is printed next starts on a line of its own.
  ~Captures() {
    if (meter) meter->endLine();
  }
};

int play(Options options, const char* argv0) {
  if (!options.record.empty()) options.headless = true;
  if (!options.dumpDir.empty() && !options.headless) throw ProgramEnd{2, "--dump needs --headless"};
  if (options.study && options.headless && options.record.empty() && options.dumpDir.empty())
    throw ProgramEnd{2, "--study needs the window, --record or --dump"};
  if (const std::optional<std::string> refusal =
          studySettingsRefusal(options.recording, options.record.empty() ? VideoAsked::No : VideoAsked::Yes))
    throw ProgramEnd{2, *refusal};

  const DataFiles dataFiles =
      chooseDataFolder(dataFolderCandidates(options.dataDir, programDirectory(argv0), std::getenv("XDG_DATA_DIRS")));
  // Before the window opens (the runner checks again before its first run).
  if (options.start) checkStartPlace(*options.start, options.startText, moduleLengthNs(dataFiles, kModuleFile));

  std::unique_ptr<Host> host;
  HeadlessHost* headless = nullptr;
  if (options.headless) {
    host.reset(headless = new HeadlessHost);
    // Known before the first run: a replay to --start mixes only music heard.
    headless->setAudioHeard(!options.record.empty());
  } else {
    host = makeSdlHost(SdlHostSettings{options.fullscreen, options.scale, options.gentle, options.strobeWarning,
                                       options.study, options.volume, keyHelpLines(KeyHost::Window), options.present,
                                       options.renderer});
  }

  ShowRunner runner(
      *host, [&dataFiles] { return DataFiles(dataFiles.directory(), dataFiles.searched()); },
      commandLineAsksSlow(options.showCommandLine));
  runner.endUnreachableWaits = options.headless;
  if (options.end) runner.endAt(*options.end, options.endText);
  // The menu's answer waits in the key buffer, as a key pressed early would.
  // A headless run has no keyboard, so it takes the first device.
  std::optional<char> menuKey = options.device;
  if (!menuKey && options.headless) menuKey = '1';
  Captures captures;
  std::optional<PhaseTrace> trace;
  const ShowRunner::Prepare prepare = [&](Host& runHost, AssembledShow& show) -> PhaseWatcher* {
    // A headless run is one run: nothing there seeks again.
    if (headless)
      captures.attach(*headless, show.music, show.pc.files(), options, menuKey.value_or('1'), runner.endSongNs());
    // The show's own lines on the same terminal end the progress line first.
    if (captures.meter && ::isatty(STDOUT_FILENO) == 1)
      show.pc.vga().setBeforeEcho([&captures] { captures.meter->endLine(); });
    if (!options.trace) return nullptr;
    return &trace.emplace(runHost, show.music);
  };
  runner.ended = [&](const ProgramEnd& end) {
    if (end.status == 0) captures.finish();
  };

  runner.play(options.start, options.startText, menuKey, prepare);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vantrel;
  catchStopSignals();
  Options options;
  try {
    options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const CommandLineError& error) {
    printMessage(error.message);
    std::fprintf(stderr, "%s\n", usageLine().c_str());
    return 2;
  }
  for (const std::string& note : options.notes) printMessage(note);
  if (options.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("vantrel " VANTREL_VERSION);
    return 0;
  }
  try {
    refuseMissingDataFolder(options.dataDir);
    if (options.info) {
      showInfoFile(
          findInfoFile(dataFolderCandidates(options.dataDir, programDirectory(argv[0]), std::getenv("XDG_DATA_DIRS"))));
      return 0;
    }
    return play(options, argv[0]);
  } catch (const ProgramEnd& end) {
    if (!end.report.empty()) printMessage(end.report);
    return end.status;
  }
}
