/*
 * Turns the program's argument words into an Options value and supplies the usage and help texts.
 * Words that are not options are joined into the show's own command line, which is kept apart from
 * the port's settings. Bad input is thrown as CommandLineError, which main prints with the usage
 * line before returning 2. A separate test looks for the slow-mode word in a DOS-style command
 * tail.
 */
#include "show/command_line.h"

#include <algorithm>
#include <charconv>

namespace vantrel {
namespace {

// Accepts text only if the whole of it is a decimal number from low to high, both included.
// from_chars stops at the first character it can't use, so "12x" is caught by the end check; empty
// text and overflow come back as errors.
long parseNumber(const std::string& option, const std::string& text, long low, long high) {
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    throw CommandLineError{"bad value for " + option + ": '" + text + "'"};
  return value;
}

// "7" selects the single frame 7 and "10-20" both ends. The first dash splits the text, so "-5"
// and "5-" leave an empty half, which parseNumber rejects.
void parseFrameRange(Options& options, const std::string& text) {
  auto dash = text.find('-');
  if (dash == std::string::npos) {
    options.dumpFirst = options.dumpLast = parseNumber("--frames", text, 0, 1L << 30);
    return;
  }
  options.dumpFirst = parseNumber("--frames", text.substr(0, dash), 0, 1L << 30);
  // The first number is the lower bound here, so it must be stored before this call; "20-10" is
  // refused.
  options.dumpLast = parseNumber("--frames", text.substr(dash + 1), options.dumpFirst, 1L << 30);
}

}  // namespace

Options parseCommandLine(const std::vector<std::string>& args) {
  Options options;
  std::string showWords;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // Moves i onto the value, so the loop doesn't read it again as an option. word stays bound to
    // the option itself, and messages made afterwards still name it.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw CommandLineError{word + " needs a value"};
      return args[++i];
    };
    if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word == "--version") {
      options.version = true;
    } else if (word == "--headless") {
      options.headless = true;
    } else if (word == "--fullscreen") {
      options.fullscreen = true;
    } else if (word == "--trace") {
      options.trace = true;
    } else if (word == "--data") {
      options.dataDir = value();
    } else if (word == "--scale") {
      options.scale = static_cast<int>(parseNumber(word, value(), 1, 16));
    } else if (word == "--device") {
      const std::string& key = value();
      if (key.size() != 1) throw CommandLineError{"--device takes one character, such as 1"};
      options.device = key[0];
    } else if (word == "--record") {
      options.record = value();
    } else if (word == "--dump") {
      options.dumpDir = value();
    } else if (word == "--frames") {
      parseFrameRange(options, value());
    } else if (word.starts_with("--")) {
      throw CommandLineError{"unknown option " + word};
    } else {
      if (!showWords.empty()) showWords += ' ';
      showWords += word;
    }
  }
  options.showCommandLine = showWords;
  return options;
}

bool commandLineAsksSlow(const std::string& dosTail) {
  // For an empty or all-blank tail the search gives npos; min turns that into the size, so substr
  // returns empty text instead of throwing.
  std::string text = dosTail.substr(std::min(dosTail.find_first_not_of(' '), dosTail.size()));
  // The explicit length 2 keeps the NUL in the search set. Text from the first carriage return or
  // NUL onwards is ignored.
  text = text.substr(0, text.find_first_of(std::string("\r\0", 2)));
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Matches anywhere in the tail, inside a longer word too: " slowly\r" becomes "SLOWLY" and
  // counts as slow.
  return text.find("SLOW") != std::string::npos;
}

// Has no final newline, since both helpText and main's error message add their own. A new option
// needs a branch in parseCommandLine, a place here and a line in helpText.
std::string usageLine() {
  return "usage: vantrel [--help] [--version] [--data DIR] [--headless] [--fullscreen] [--scale N]\n"
         "               [--device N] [--record FILE] [--trace] [--dump DIR --frames A-B] [SLOW]";
}

std::string helpText() {
  return usageLine() +
         "\n\n"
         "Plays the Vantrel show: five scenes of 320x200 colour effects in step with its music.\n\n"
         "  --data DIR        read the ten data files from DIR (default: beside the program)\n"
         "  --headless        no window and no sound device; runs on a virtual clock, fast\n"
         "  --fullscreen      start in desktop fullscreen (Alt+Enter or F11 toggles)\n"
         "  --scale N         window of N x 320x240 (the picture is shown 4:3)\n"
         "  --device N        answer the sound-device menu with key N (9 declines)\n"
         "  --record FILE     render the whole show into a video file (.mkv, .mp4) with ffmpeg\n"
         "  --trace           one line per phase start on standard error\n"
         "  --dump DIR        with --headless: write frames as PNG and raw files into DIR\n"
         "  --frames A-B      the retraces to dump (default: all)\n"
         "  SLOW              the show's own slow mode (extra work on the picture frames)\n\n"
         "Keys: 1-6 choose a sound device in the menu, Esc ends the show, P pauses,\n"
         "F12 takes a screenshot, Alt+Enter or F11 toggles fullscreen.\n";
}

}  // namespace vantrel
