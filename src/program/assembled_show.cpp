// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/assembled_show.h"

#include "program/running_order.h"
#include "show/end_screen.h"

namespace vantrel {

// Ties one run's parts to a single host, fills the shared tables before anything plays, then runs
// the show and its end screen.
AssembledShow::AssembledShow(Host& host, DataFiles files, bool slowMode)
    : pc(host, std::move(files)), music(host, pc.files()), study(host, music, playing), host_(host) {
  fillTables(state.tables);
  if (slowMode) state.slowMode = kTrue;
  host_.setStudySource([this](StudySnapshot& snapshot) { study.fill(snapshot); });
}

// The source holds `this`, so it is replaced before the members it reads are destroyed.
AssembledShow::~AssembledShow() { host_.setStudySource({}); }

void AssembledShow::play(PhaseWatcher* watcher) {
  Show show{pc, state, music, watcher, endUnreachableWaits, &playing};
  runShow(show);
  showEndScreen(show);
}

}  // namespace vantrel
