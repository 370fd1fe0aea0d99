// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One run of the show over a host: the emulated PC on its data files, the
// shared state with its tables filled, and the music engine. The program
// entry and the whole-show tests build a run the same way through this.
#include <filesystem>

#include "display/machine.h"
#include "host/host.h"
#include "program/study_filler.h"
#include "show/phase_record.h"
#include "show/show.h"
#include "show/show_state.h"
#include "sound/xmp_engine.h"

namespace vantrel {

class AssembledShow {
 public:
  AssembledShow(Host& host, DataFiles files, bool slowMode);
  // The host's study view reads this session only while it stands.
  ~AssembledShow();
  AssembledShow(const AssembledShow&) = delete;
  AssembledShow& operator=(const AssembledShow&) = delete;

  // Plays the show sequence, then the end screen. Always ends with
  // ProgramEnd: status 0 from the end screen, otherwise how the run ended.
  [[noreturn]] void play(PhaseWatcher* watcher = nullptr);

  ShowState state;
  Machine pc;
  XmpEngine music;
  bool endUnreachableWaits = false;  // see Show
  PhaseRecord playing;
  StudyFiller study;

 private:
  Host& host_;
};

}  // namespace vantrel
