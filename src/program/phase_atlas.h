// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the show's phases begin, as the runs of it see them: the marks of
// the run playing now, the most any run has seen, and the whole show
// played once aside for the phases still to come. The seek keys, the mix
// of a replay, the position display and the timeline all read it.
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "display/data_files.h"
#include "host/host.h"
#include "host/seek_request.h"
#include "host/timeline.h"
#include "program/seek_target.h"
#include "show/show.h"
#include "sound/xmp_engine.h"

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

// Whether a phase start is the place a phase target names.
bool isPhaseTarget(const PhaseMark& mark, const SeekTarget& target);

// The start of the show's last phase: past it is the closing text, no
// place to play on from.
SeekTarget lastPhaseOfTheShow();

// The target the seek key asks for, seen from the picture of retrace
// `request.retrace` while `marks` have begun (the last is the phase shown)
// and the song is heard at `songNs`.
SeekTarget seekTargetFor(const SeekRequest& request, const std::vector<PhaseMark>& marks, int64_t songNs);

// "scene 2 has phases 1 to 17", or the scenes there are, for a start place
// the marks do not hold.
std::string phasesOf(const std::vector<PhaseMark>& marks, int scene);

// Notes where each phase begins, with the song's place at its first picture
// as --trace gives it.
class PhaseMarks : public PhaseWatcher {
 public:
  PhaseMarks(const Host& host, XmpEngine& music, std::vector<PhaseMark>& marks)
      : host_(host), music_(music), marks_(marks) {}
  void phaseStarted(int scene, int phase) override;

 private:
  const Host& host_;
  XmpEngine& music_;
  std::vector<PhaseMark>& marks_;
};

class PhaseAtlas {
 public:
  // The show is played aside as `live` plays it (heard or not), from
  // `files`; its song's check is the program's, kept in `checkedSong`.
  PhaseAtlas(const Host& live, std::function<DataFiles()> files, bool slowMode, std::optional<CheckedSong>& checkedSong)
      : live_(live), files_(std::move(files)), slowMode_(slowMode), checkedSong_(checkedSong) {}

  // The marks of the run playing now, noted as it goes.
  std::vector<PhaseMark>& runMarks() { return marks_; }
  const std::vector<PhaseMark>& runMarks() const { return marks_; }
  void runBegins() { marks_.clear(); }
  // Keeps what the run that ends has seen, where it is more than was known.
  void keepRunMarks();

  bool learnt() const { return learnt_; }                              // the whole show's phases are known
  const std::vector<PhaseMark>& knownMarks() const { return known_; }  // the most any run has seen
  bool knows(const SeekTarget& target) const;
  // Plays the whole show once, unseen and unmixed, for where its phases
  // begin, so that every replay can mix its music for the last second only.
  void learn(char menuKey);

  // The retrace from which a run to `target` mixes its music: a second
  // before the target where the target's retrace is known, else from the
  // start.
  int64_t mixFrom(const std::optional<SeekTarget>& target) const;

  // The timeline as far as the phases are known, the song now heard on
  // `host`. The first call with the menu's answer starts the whole show's
  // play aside, on a thread of its own; its phases are taken in once done.
  const Timeline& timelineNow(const Host& host, const HeardMusic& music, std::optional<int64_t> songLengthNs,
                              std::optional<char> menuKey);

 private:
  void learnAside(char menuKey);
  void takeLearnt(bool wait);
  void keep(std::vector<PhaseMark> marks);

  const Host& live_;
  std::function<DataFiles()> files_;
  bool slowMode_;
  std::optional<CheckedSong>& checkedSong_;
  std::vector<PhaseMark> marks_;  // of the run playing now, up to where it is
  std::vector<PhaseMark> known_;  // the most any run has seen
  bool learnt_ = false;           // known_ holds the whole show
  // The whole show played aside for the timeline, started when it is
  // first shown; taken into known_ once done.
  std::future<std::vector<PhaseMark>> learning_;
  Timeline timeline_;  // known_ (or the run's marks, when more) as the timeline has it
};

}  // namespace vantrel
