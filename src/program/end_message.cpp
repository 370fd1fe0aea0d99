// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/end_message.h"

#include <algorithm>

#include "sound/sound_messages.h"

namespace vantrel {
namespace {

// Gathers the text the show leaves on a text-mode screen and adds the end's report as the last
// line.
constexpr int kNoDeviceCode = 6;

// The rows the show has printed, up to the cursor, without trailing blanks.
std::vector<std::string> printedRows(const TextScreen& text) {
  std::vector<std::string> rows;
  // The cursor's own row counts only once something stands left of it: row 5, column 0 gives rows
  // 0 to 4.
  const int last = std::min(text.cursorRow() + (text.cursorColumn() > 0 ? 1 : 0), TextScreen::kRows);
  for (int row = 0; row < last; ++row) {
    std::string line;
    for (int column = 0; column < TextScreen::kColumns; ++column)
      line += static_cast<char>(text.cell(column, row).character);
    // On a blank row the search gives npos, which plus 1 wraps to 0, so the row stays as an empty
    // line.
    line.erase(line.find_last_not_of(std::string(" \0", 2)) + 1);
    rows.push_back(line);
  }
  return rows;
}

}  // namespace

EndMessage endMessageFor(const ProgramEnd& end, const Vga& vga) {
  EndMessage message{{}, end};
  if (vga.mode() == VideoMode::Text) message.lines = printedRows(vga.text());
  const bool noDevice =
      std::find(message.lines.begin(), message.lines.end(), driverMessage(kNoDeviceCode)) != message.lines.end();
  // A report already set is kept.
  if (noDevice && message.end.report.empty()) message.end.report = kNoDeviceHint;
  if (!message.end.report.empty()) message.lines.push_back(message.end.report);
  return message;
}

}  // namespace vantrel
