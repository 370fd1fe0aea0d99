// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Plays the show on a host from its start, or from a place in it, and again
// from wherever a seek key asks: each run is replayed from the start on a
// virtual clock, silent and unseen, up to its target and handed over to the
// host there (see ReplayHost). The runner keeps what it learnt of the show
// (where each phase begins) and the song's check across runs.
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/replay_host.h"
#include "host/program_end.h"
#include "host/seek_request.h"
#include "host/timeline.h"
#include "program/assembled_show.h"
#include "program/seek_target.h"

namespace vantrel {

// A phase start as a run saw it: its place in the whole show (1 is scene
// 1's first phase), its scene and number, the retrace it began at, and the
// song's order:row and time at its first picture.
struct PhaseMark {
  int inShow = 0, scene = 0, phase = 0;
  int64_t retrace = 0;
  unsigned order = 0, row = 0;
  int64_t songNs = 0;
};

// The target the seek key asks for, seen from the picture of retrace
// `request.retrace` while `marks` have begun (the last is the phase shown).
SeekTarget seekTargetFor(const SeekRequest& request, const std::vector<PhaseMark>& marks);

class ShowRunner {
 public:
  // For each run, before it plays, on the host it plays on (the replay,
  // then the live host): the watcher that hears of phases begun after the
  // hand-over, or null.
  using Prepare = std::function<PhaseWatcher*(Host& host, AssembledShow& session)>;

  ShowRunner(Host& live, std::function<DataFiles()> files, bool slowMode)
      : live_(live), files_(std::move(files)), slowMode_(slowMode) {}

  bool endUnreachableWaits = false;  // see Show
  // Told how the last run ended, while its session still stands.
  std::function<void(const ProgramEnd&)> ended;

  // Plays until the program ends (always by ProgramEnd). `menuKey` waits in
  // the key buffer of the first run, as a key pressed early would; later
  // runs answer the menu as the run before was answered. A start place the
  // show does not have ends the program with status 2 before any run (see
  // checkStartPlace); a song time the show never
  // comes to at a retrace, its last phase over, starts at that phase, with
  // a note naming `startText`.
  [[noreturn]] void play(std::optional<SeekTarget> start, const std::string& startText, std::optional<char> menuKey,
                         const Prepare& prepare);

 private:
  Host& live_;
  std::function<DataFiles()> files_;
  bool slowMode_;
  std::optional<CheckedSong> checkedSong_;
  std::vector<PhaseMark> marks_;  // of the run playing now, up to where it is
  std::vector<PhaseMark> known_;  // the most any run has seen
  bool learnt_ = false;           // known_ holds the whole show
  // The whole show played aside for the timeline, started when it is
  // first shown; taken into known_ once done.
  std::future<std::vector<PhaseMark>> learning_;
  Timeline timeline_;                    // known_ (or the run's marks, when more) as the timeline has it
  std::optional<int64_t> songLengthNs_;  // read as play() begins

  struct Run;         // what one run is: where it hands over, how its menu is answered
  struct StartPlace;  // the place play() was asked to start at, for the errors that name it
  // Builds and plays one run, until it ends in one of the three ways below.
  void playRun(Run& run, const StartPlace& start, const Prepare& prepare);
  void setUpRun(const Run& run, ReplayHost& host, AssembledShow& session);
  // The menu's answer and a seek make `next` the run after the one that
  // ended; the program's end ends play().
  void menuWasAnswered(Run& next, const AssembledShow& session);
  void seekAsked(Run& next, const SeekRequest& request, const AssembledShow& session);
  [[noreturn]] void programEnded(const ProgramEnd& end, AssembledShow& session);
  void songTimeAfterTheShow(Run& next, const StartPlace& start);

  bool knows(const SeekTarget& target) const;
  // Plays the whole show once, unseen and unmixed, for where its phases
  // begin, so that every replay can mix its music for the last second only.
  void learnPhases(char menuKey);
  void learnPhasesAside(char menuKey);
  void takeLearntPhases(bool wait);
  const Timeline& timelineNow(const Host& host, XmpEngine& music, std::optional<int64_t> songLengthNs,
                              std::optional<char> menuKey);
};

}  // namespace vantrel
