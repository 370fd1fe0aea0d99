// SPDX-License-Identifier: GPL-2.0-or-later
// The trace line of a phase start: show clock, retrace count, scene and
// phase, and the music position asked of the engine at that moment.
#include "program/phase_trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "display/keyboard.h"
#include "display/vga.h"
#include "host/headless/headless_host.h"
#include "support/scripted_music.h"

namespace vantrel {
namespace {

std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  int c;
  while ((c = std::fgetc(file)) != EOF) text.push_back(static_cast<char>(c));
  return text;
}

TEST(PhaseTrace, LinesGiveClockFrameSceneAndPhaseAndTheMusicPositionThen) {
  HeadlessHost host;
  Vga vga;
  Keyboard keyboard;
  // The music moves on with the frames: order = retraces / 100, row = retraces % 64.
  ScriptedMusic music(host, [](const Host& h) {
    return SongPosition{static_cast<uint8_t>(h.retraceCount() / 100), static_cast<uint8_t>(h.retraceCount() % 64)};
  });
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  PhaseTrace trace(host, music, out);

  trace.phaseStarted(1, 1);
  for (int i = 0; i < 865; ++i) host.waitRetrace(vga.frame(), keyboard);
  trace.phaseStarted(1, 8);
  host.idle(vga.frame(), keyboard);  // 1 ms more on the clock, same frame
  trace.phaseStarted(5, 12);

  // Retrace 865 starts at 865 * 10^13 / 700863 ns = 12.341...s.
  EXPECT_EQ(contents(out),
            "0.000 s  frame 0  scene 1 phase 1  order 0 row 0\n"
            "12.341 s  frame 865  scene 1 phase 8  order 8 row 33\n"
            "12.342 s  frame 865  scene 5 phase 12  order 8 row 33\n");
  std::fclose(out);
}

}  // namespace
}  // namespace vantrel
