// SPDX-License-Identifier: GPL-2.0-or-later
// The lines a host is handed when the show ends early: the show's own
// message as its text screen holds it, the program's report after it, and
// for a sound device that does not respond the way to play without one.
#include "program/end_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "show/sound_menu.h"
#include "sound/sound_messages.h"

namespace vantrel {
namespace {

TEST(EndMessage, HoldsTheShowsLinesThenTheReport) {
  struct Case {
    const char* name;
    bool textMode;
    std::vector<std::string> printed;
    std::string report;
    std::vector<std::string> lines;
    std::string reportAfter;
  };
  const std::string noDevice = driverMessage(6);
  const Case cases[] = {
      {"the menu declined", true, {kDeclineMessage}, "", {kDeclineMessage}, ""},
      {"no sound device", true, {noDevice}, "", {noDevice, kNoDeviceHint}, kNoDeviceHint},
      {"another driver error has no hint", true, {driverMessage(10)}, "", {driverMessage(10)}, ""},
      {"a data file missing over a picture",
       false,
       {"title"},
       "Vantrel.004: File not found",
       {"Vantrel.004: File not found"},
       "Vantrel.004: File not found"},
      {"a data file missing over the title",
       true,
       {"title", "", "credits"},
       "Vantrel.001: File not found",
       {"title", "", "credits", "Vantrel.001: File not found"},
       "Vantrel.001: File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vga vga;
    for (const std::string& line : c.printed) vga.printLine(line);
    if (!c.textMode) vga.setGraphicsMode();
    const EndMessage message = endMessageFor(ProgramEnd{1, c.report}, vga);
    EXPECT_EQ(message.lines, c.lines);
    EXPECT_EQ(message.end.report, c.reportAfter);
    EXPECT_EQ(message.end.status, 1);
  }
}

}  // namespace
}  // namespace vantrel
