// SPDX-License-Identifier: GPL-2.0-or-later
// The end of the show: the closing text, once faded in, is what the host is
// asked to keep, and a recording's host holds it for the retraces it is set to.
#include <gtest/gtest.h>

#include <string>

#include "host/headless/headless_host.h"
#include "host/program_end.h"
#include "program/assembled_show.h"
#include "show/end_screen.h"

namespace vantrel {
namespace {

// A scripted host: counts the presented retraces and notes the picture it
// was asked to keep.
class KeepingHost : public HeadlessHost {
 public:
  void waitRetrace(const Frame& picture, KeySink& keys) override {
    ++presented;
    HeadlessHost::waitRetrace(picture, keys);
  }
  void holdLastPicture(const Frame& picture, KeySink& keys) override {
    ++holds;
    presentedBeforeHold = presented;
    kept = picture.mode;
    keptTextColour = picture.dac[7];
    for (int c = 0; c < kTextColumns; ++c) keptRow += static_cast<char>(picture.cells[2 * kTextColumns + c].character);
    HeadlessHost::holdLastPicture(picture, keys);
  }

  int64_t presented = 0, presentedBeforeHold = -1;
  int holds = 0;
  FrameMode kept = FrameMode::Graphics;
  DacEntry keptTextColour{};
  std::string keptRow;
};

// The exit status of a whole show on `host`.
int playToTheEnd(KeepingHost& host) {
  AssembledShow session(host, DataFiles(VANTREL_DATA_DIR), false);
  session.pc.keyboard().pushCharacter('1');
  try {
    session.play();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

TEST(ClosingText, IsKeptAtFullLevelOnceFadedIn) {
  KeepingHost host;
  EXPECT_EQ(playToTheEnd(host), 0);
  ASSERT_EQ(host.holds, 1);
  EXPECT_EQ(host.kept, FrameMode::Text);
  // Light grey of the standard text palette: the fade has reached its end.
  EXPECT_EQ(host.keptTextColour, (DacEntry{42, 42, 42}));
  EXPECT_EQ(host.keptRow.substr(0, std::string(kClosingLine).size()), kClosingLine);
  // Nothing is presented after the hold: it is the last thing the show does.
  EXPECT_EQ(host.presented, host.presentedBeforeHold);
}

TEST(ClosingText, RecordingHostPresentsItForTheHeldRetraces) {
  KeepingHost plain, holding;
  holding.setHoldRetraces(210);
  playToTheEnd(plain);
  playToTheEnd(holding);
  EXPECT_EQ(plain.presented, plain.presentedBeforeHold);
  EXPECT_EQ(holding.presentedBeforeHold, plain.presentedBeforeHold);
  EXPECT_EQ(holding.presented, plain.presented + 210);
}

}  // namespace
}  // namespace vantrel
