// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Plays the show on a host from its start, or from a place in it, and again
// from wherever a seek key asks: each run is replayed from the start on a
// virtual clock, silent and unseen, up to its target and handed over to the
// host there (see ReplayHost). The runner keeps what it learnt of the show
// (where each phase begins, see PhaseAtlas) and the song's check across
// runs.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/replay_host.h"
#include "host/program_end.h"
#include "host/seek_request.h"
#include "program/assembled_show.h"
#include "program/phase_atlas.h"
#include "program/seek_target.h"

namespace vantrel {

class ShowRunner {
 public:
  // For each run, before it plays, on the host it plays on (the replay,
  // then the live host): the watcher that hears of phases begun after the
  // hand-over, or null.
  using Prepare = std::function<PhaseWatcher*(Host& host, AssembledShow& show)>;

  ShowRunner(Host& live, std::function<DataFiles()> files, bool slowMode)
      : live_(live), files_(std::move(files)), slowMode_(slowMode), atlas_(live, files_, slowMode, checkedSong_) {}

  bool endUnreachableWaits = false;  // see Show
  // Ends the program (status 0) just before the picture a start at `end`
  // begins with, so that a clip to a place and one from it meet without a
  // gap; `endText` as the command line gave it, for the errors naming it.
  // Checked as play() begins, against the start place.
  void endAt(SeekTarget end, std::string endText);
  // The song time of the end place, once play() has checked it.
  std::optional<int64_t> endSongNs() const { return end_ ? end_->songNs : std::nullopt; }
  // Told how the last run ended, while its show still stands.
  std::function<void(const ProgramEnd&)> ended;

  // Plays until the program ends (always by ProgramEnd). `menuKey` waits in
  // the key buffer of the first run, as a key pressed early would; later
  // runs answer the menu as the run before was answered. A start place the
  // show does not have ends the program with status 2 before any run (see
  // checkStartPlace); a song time the show never comes to at a retrace, its
  // last phase over, starts at that phase, with a note naming `startText`.
  [[noreturn]] void play(std::optional<SeekTarget> start, const std::string& startText, std::optional<char> menuKey,
                         const Prepare& prepare);

 private:
  Host& live_;
  std::function<DataFiles()> files_;
  bool slowMode_;
  std::optional<CheckedSong> checkedSong_;
  PhaseAtlas atlas_;
  std::optional<int64_t> songLengthNs_;  // read as play() begins
  struct EndPlace {
    SeekTarget target;
    std::string text;
    std::optional<int64_t> songNs;  // known once checked
  };
  std::optional<EndPlace> end_;

  struct Run;         // what one run is: where it hands over, how its menu is answered
  struct StartPlace;  // the place play() was asked to start at, for the errors that name it
  // Builds and plays one run, until it ends in one of the three ways below.
  void playRun(Run& run, const StartPlace& start, const Prepare& prepare);
  // `endDue`: the run ends after the retrace it waits for (an end phase
  // whose first picture comes after it).
  void setUpRun(const Run& run, ReplayHost& host, AssembledShow& show, const bool& endDue);
  void checkEnd(const StartPlace& start, std::optional<char> menuKey);
  bool endPassed(const Host& host, const XmpEngine& music) const;
  // The menu's answer and a seek make `next` the run after the one that
  // ended; the program's end ends play().
  void menuWasAnswered(Run& next, const AssembledShow& show);
  void seekAsked(Run& next, const SeekRequest& request, const AssembledShow& show, int64_t songNs);
  [[noreturn]] void programEnded(const ProgramEnd& end, AssembledShow& show);
  void songTimeAfterTheShow(Run& next, const StartPlace& start);
};

}  // namespace vantrel
