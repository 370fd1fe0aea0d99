// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What every procedure of the show works on: the emulated PC, the shared
// state and the music engine, plus an optional watcher for traces and tests.
#include <cstdint>

#include "display/machine.h"
#include "show/heard_moment.h"
#include "show/phase_record.h"
#include "show/show_state.h"
#include "sound/music_engine.h"

namespace vantrel {

// Told when each phase of a scene begins (scene 1..5, phase 1..n), before
// its first pass. Traces and tests hook in here; the show ignores it.
// Which picture is the phase's first.
enum class FirstPicture : uint8_t {
  AtTheNextWait,     // the next retrace wait shows it (a fade's first step, a waiting pass's picture)
  AfterTheNextWait,  // that wait still shows the phase before's last frame (a phase of a scene's table)
};

class PhaseWatcher {
 public:
  virtual ~PhaseWatcher() = default;
  virtual void phaseStarted(int scene, int phase) = 0;
  // The same, for a watcher that hands the run on at the phase's first
  // picture.
  virtual void phaseBegins(int scene, int phase, FirstPicture /*first*/) { phaseStarted(scene, phase); }
};

struct Show {
  Machine& pc;
  ShowState& state;
  MusicEngine& music;
  PhaseWatcher* watcher = nullptr;
  // A run that nobody watches ends when a phase waits for a position the
  // song no longer reaches; a window keeps playing, as the show would.
  bool endUnreachableWaits = false;
  // Kept up to date for a study view when set.
  PhaseRecord* playing = nullptr;

  // The music position, asked as the show asks it (a poll of the PC), for
  // the picture the answer decides.
  uint8_t songOrder() {
    pc.poll(Machine::Poll::Order);
    return music.songOrder(255, heardMomentNs(pc.host(), Decides::NextPicture));
  }
  uint8_t songRow(Decides decides = Decides::NextPicture) {
    pc.poll(Machine::Poll::Row);
    return music.songRow(heardMomentNs(pc.host(), decides));
  }
  void phaseStarted(int scene, int phase, FirstPicture first = FirstPicture::AtTheNextWait) {
    if (playing) playing->begun = {scene, phase};
    if (watcher) watcher->phaseBegins(scene, phase, first);
  }
};

}  // namespace vantrel
