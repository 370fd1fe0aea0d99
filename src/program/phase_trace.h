// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// --trace: one line on standard error as each phase of a scene begins, for
// following the show against its music and for comparing two runs:
//
//   12.345 s  frame 865  scene 1 phase 8  order 3 row 32
//
// The time is the show clock (virtual when headless), the frame the host's
// retrace count, the order and row where the music engine says the song is
// when the phase's first picture is seen (the position the show's own
// question was answered with). The engine is asked directly, not through the
// show's polls, so tracing leaves the show's timeline as it is.
#include <cstdio>

#include "host/host.h"
#include "show/show.h"
#include "sound/music_engine.h"

namespace vantrel {

class PhaseTrace : public PhaseWatcher {
 public:
  PhaseTrace(const Host& host, MusicEngine& music, std::FILE* out = stderr) : host_(host), music_(music), out_(out) {}

  void phaseStarted(int scene, int phase) override;

 private:
  const Host& host_;
  MusicEngine& music_;
  std::FILE* out_;
};

}  // namespace vantrel
