// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/help_text.h"

#include <algorithm>
#include <vector>

#include "sound/driver_image.h"

namespace vantrel {
namespace {

// Builds the usage line, the full help text and the key list from shared tables, so an option, key
// or sound output is described in one place. Each table row becomes a padded left column followed
// by its description. Only the usage line is wrapped to this width; the other rows are printed at
// whatever length they have, so their texts must be kept short by hand.
constexpr size_t kLineWidth = 80;
// Synopses of up to 17 characters ("--record FILE" has 13) line up their summaries.
constexpr size_t kSummaryColumn = 18;

// Rows that name no hosts apply to the window and the page alike; WindowOnly rows are left out of
// the page's list.
const KeyHelp kKeys[] = {
    {"1 ... 6", "choose a sound output in the menu (any other key declines)"},
    {"Esc", "end the show, also paused; closing text stays until a key"},
    {"P, Space", "pause and resume picture and music together"},
    {"Q, Ctrl+Q", "quit at once, as closing the window does (no closing text)", KeyHelpHosts::WindowOnly},
    {"9, 0", "sound down, up by 10 % (also -, + and =); shown for a moment"},
    {"M", "mute and unmute the sound"},
    {"Right, Left", "next phase; previous one (this one's start after 1 s)"},
    {"PgDn, PgUp", "next scene; previous scene"},
    {"Home", "back to the first phase of scene 1"},
    {"Period, Comma", "one retrace on (. pauses first), one back (, while paused)"},
    {"Up, Down", "10 s of the song on, back (whole scenes: PgDn, PgUp)"},
    {"Tab", "show or hide the position display (never in screenshots)"},
    {"F2", "show or hide the study view (song, phases, palette)"},
    {"mouse", "moved: the timeline (2 s); a click goes to that song time", KeyHelpHosts::WindowOnly},
    {"wheel", "next phase (away from you), previous phase (towards you)", KeyHelpHosts::WindowOnly},
    {"right-click", "pause and resume, as P does", KeyHelpHosts::WindowOnly},
    {"double-click", "toggle desktop fullscreen"},
    {"F1, ?", "show this list of keys; any key closes it"},
    {"F12", "screenshot into the current folder as vantrel-NNNN.png", KeyHelpHosts::WindowOnly},
    {"F, Alt+Enter, F11", "toggle desktop fullscreen"},
};

// At least one blank always follows the text: 13 characters are filled up to 18, but 20 become 21,
// which pushes that row's description out of line instead of joining the two.
std::string padded(std::string text, size_t column) {
  text.resize(std::max(column, text.size() + 1), ' ');
  return text;
}

}  // namespace

std::span<const KeyHelp> keyTable() { return kKeys; }

// Menu keys are counted up from '1' in the order of the driver images, so that order decides which
// key a name gets. The list is built on the first call and stays in place, which keeps the
// returned span valid.
std::span<const OutputHelp> outputTable() {
  static const std::vector<OutputHelp> outputs = [] {
    std::vector<OutputHelp> list;
    char key = '1';
    for (const DriverImage& image : standardDriverImages()) list.push_back({key++, image.name});
    return list;
  }();
  return outputs;
}

std::string optionSynopsis(const OptionSpec& option, SynopsisNames names) {
  std::string text =
      names == SynopsisNames::ShortNameFirst && option.shortName ? std::string(option.shortName) + ", " : "";
  text += option.name;
  if (option.valueName) text += std::string(" ") + option.valueName;
  return text;
}

std::string usageLine() {
  const std::string start = "usage: vantrel", indent(start.size(), ' ');
  std::string text = start;
  size_t lineLength = start.size();
  // Breaks before a synopsis that would not fit and indents the new line to stand under the first
  // bracket. At length 70 a synopsis of 8 characters needs 11, making 81, so it moves to a new
  // line that then counts 14 + 11 = 25.
  auto add = [&](const std::string& synopsis) {
    const size_t length = synopsis.size() + 3;  // " [" and "]"
    if (lineLength + length > kLineWidth) {
      text.append("\n").append(indent);
      lineLength = indent.size();
    }
    text.append(" [").append(synopsis).append("]");
    lineLength += length;
  };
  for (const OptionSpec& option : optionTable()) add(optionSynopsis(option, SynopsisNames::LongOnly));
  // This word belongs to the show's own command line and has no row in the option table, so it is
  // added by hand here and in helpText.
  add("SLOW");
  return text;
}

std::vector<std::string> keyHelpLines(KeyHost host) {
  std::vector<std::string> lines;
  for (const KeyHelp& key : keyTable())
    if (host == KeyHost::Window || key.hosts == KeyHelpHosts::Both)
      lines.push_back(padded(key.keys, kSummaryColumn) + key.action);
  return lines;
}

// The two leading blanks come on top of the padded column, so summaries normally start after 20
// characters.
std::string helpText() {
  std::string text =
      usageLine() + "\n\nPlays the Vantrel show: five scenes of 320x200 colour effects in step with\nits music.\n\n";
  for (const OptionSpec& option : optionTable())
    text +=
        "  " + padded(optionSynopsis(option, SynopsisNames::ShortNameFirst), kSummaryColumn) + option.summary + "\n";
  text += "  " + padded("SLOW", kSummaryColumn) + "the show's own slow mode (extra work on the picture frames)\n";
  text += "\nSound outputs for --device and the menu:\n";
  for (const OutputHelp& output : outputTable()) text += std::string("  ") + output.key + "  " + output.name + "\n";
  text += "\nKeys in the window:\n";
  for (const std::string& line : keyHelpLines(KeyHost::Window)) text += "  " + line + "\n";
  text += "\nThe manual page, man 6 vantrel, has the details.\n";
  return text;
}

}  // namespace vantrel
