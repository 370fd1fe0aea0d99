// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the command line asks of the program, and the error a bad command
// line is: what the option table fills and the parser returns.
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
  std::optional<SeekTarget> end;    // where the program ends; nothing: with the show
  std::string endText;
  std::string showCommandLine;     // what DOS would pass to the program
  std::vector<std::string> notes;  // one line each for standard error, about words that look like options
};

struct CommandLineError {
  std::string message;
};

}  // namespace vantrel
