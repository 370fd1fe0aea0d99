// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/show_session.h"

#include "program/run_show.h"
#include "show/end_screen.h"

namespace vantrel {

// Members are built in the order the class declares them, whatever the order here: `music` needs
// `pc` for its files, and `study` needs `music` and `playing`.
ShowSession::ShowSession(Host& host, DataFiles files, bool slowMode)
    : pc(host, std::move(files)), music(host, pc.files()), study(host, music, playing), host_(host) {
  fillTables(state.tables);
  if (slowMode) state.slowMode = kTrue;
  host_.setStudySource([this](StudySnapshot& snapshot) { study.fill(snapshot); });
}

// The source captured `this`, so it goes before any member does.
ShowSession::~ShowSession() { host_.setStudySource({}); }

void ShowSession::play(PhaseWatcher* watcher) {
  Show show{pc, state, music, watcher, endUnreachableWaits, &playing};
  runShow(show);
  showEndScreen(show);
}

}  // namespace vantrel
