// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The command line: the port's own options (words that begin with "--",
// and "-h"; see option_table.h) and the show's own command line, made of
// all other words.
#include <optional>
#include <string>
#include <vector>

#include "host/capture/recording_settings.h"
#include "host/live/refresh_cadence.h"
#include "host/sdl/window_renderer.h"
#include "program/seek_target.h"

namespace vantrel {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool fullscreen = false;
  int scale = 0;  // 0: the host's default window size
  PresentMode present = PresentMode::Auto;
  WindowRenderer renderer = WindowRenderer::Auto;
  std::optional<char> device;   // answers the sound-device menu
  std::string dataDir;          // empty: the executable's directory
  std::string record;           // video file to render the show into
  bool force = false;           // the video may replace an existing file
  RecordingSettings recording;  // the video's quality, size and frame rate
  bool recordingSizeGiven = false;
  bool recordingFrameRateGiven = false;
  bool trace = false;
  bool gentle = false;        // present no more than three flashes a second
  bool strobeWarning = true;  // the window's photosensitivity warning
  bool study = false;         // the window starts with its study view
  int volume = 100;           // the window's sound level, in %
  bool info = false;          // show the info file and exit
  std::string dumpDir;        // frame dumps
  long dumpFirst = 0, dumpLast = -1;
  std::optional<SeekTarget> start;  // where the show starts; nothing: at its start
  std::string startText;            // as given, for messages
  std::string showCommandLine;      // what DOS would pass to the program
  std::vector<std::string> notes;   // one line each for standard error, about words that look like options
};

struct CommandLineError {
  std::string message;
};

// Throws CommandLineError for an unknown option or a bad value.
Options parseCommandLine(const std::vector<std::string>& args);

// The show's own test: drop leading blanks, cut at the first CR or NUL,
// upper-case a..z, then look for "SLOW" anywhere.
bool commandLineAsksSlow(const std::string& dosTail);

}  // namespace vantrel
