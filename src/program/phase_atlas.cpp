// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/phase_atlas.h"

#include <algorithm>
#include <chrono>

#include "host/headless/headless_host.h"
#include "host/program_end.h"
#include "program/assembled_show.h"
#include "program/song_clock.h"
#include "scenes/scenes.h"
#include "show/heard_moment.h"

namespace vantrel {
namespace {

// Left goes back to the start of the phase shown once this much of it has
// played, as media players do: 1 s of retraces.
constexpr int64_t kRestartAfterRetraces = kRefreshNumerator / kRefreshDenominator;

// A second of mixed music before the target: far more than the one tick
// the mixer's volume ramps need to stand as in a run that was mixed all along.
constexpr int64_t kMixBeforeRetraces = kRefreshNumerator / kRefreshDenominator;

// A run kept only for its timeline: the music is never mixed.
class TimelineHost : public HeadlessHost {
 public:
  bool audioSkippable() const override { return true; }
};

// The whole show on the virtual clock with its music unmixed: a fraction
// of a replay's time, and the same timeline, so the same phase starts.
std::vector<PhaseMark> playWholeShowFor(const DataFiles& files, bool slowMode, bool audioHeard, char menuKey,
                                        std::optional<CheckedSong>& checkedSong) {
  TimelineHost host;
  host.setAudioHeard(audioHeard);
  AssembledShow show(host, DataFiles(files.directory(), files.searched()), slowMode);
  show.endUnreachableWaits = true;
  show.music.keepCheckedSongIn(checkedSong);
  show.pc.keyboard().pushCharacter(menuKey);
  show.pc.vga().setEcho(false);
  std::vector<PhaseMark> marks;
  PhaseMarks watcher(host, show.music, marks);
  try {
    show.play(&watcher);
  } catch (const ProgramEnd&) {
  }
  return marks;
}

}  // namespace

bool isPhaseTarget(const PhaseMark& mark, const SeekTarget& target) {
  return (target.kind == SeekTarget::Kind::Phase && mark.scene == target.scene && mark.phase == target.phase) ||
         (target.kind == SeekTarget::Kind::PhaseInShow && mark.inShow == target.phaseInShow);
}

SeekTarget lastPhaseOfTheShow() {
  SeekTarget target;
  target.kind = SeekTarget::Kind::PhaseInShow;
  target.phaseInShow = phasesInShow();
  return target;
}

SeekTarget seekTargetFor(const SeekRequest& request, const std::vector<PhaseMark>& marks, int64_t songNs) {
  SeekTarget target;
  const PhaseMark shown = marks.empty() ? PhaseMark{} : marks.back();
  switch (request.key) {
    // Past the show's last phase is its closing text, no place to play
    // on from: the keys that would go there go to the last phase's start.
    case SeekKey::NextPhase:
      target.kind = SeekTarget::Kind::PhaseInShow;
      target.phaseInShow = std::min(shown.inShow + 1, phasesInShow());
      break;
    case SeekKey::PreviousPhase:
      target.kind = SeekTarget::Kind::PhaseInShow;
      target.phaseInShow =
          std::max(1, request.retrace - shown.retrace > kRestartAfterRetraces ? shown.inShow : shown.inShow - 1);
      break;
    case SeekKey::NextScene:
      if (shown.scene < kScenes) {
        target.scene = shown.scene + 1;
      } else {
        target = lastPhaseOfTheShow();
      }
      break;
    case SeekKey::PreviousScene: target.scene = std::max(1, shown.scene - 1); break;
    case SeekKey::FirstPhase: break;
    case SeekKey::StepForward:
      target.kind = SeekTarget::Kind::Retrace;
      target.retrace = request.retrace + 1;
      break;
    case SeekKey::StepBack:
      // Not back before the show's first retrace: what comes before it
      // (the menu's fade) is no place to play on from.
      target.kind = SeekTarget::Kind::Retrace;
      target.retrace = std::max<int64_t>(marks.empty() ? 0 : marks.front().retrace, request.retrace - 1);
      break;
    case SeekKey::Here:
      target.kind = SeekTarget::Kind::Retrace;
      target.retrace = request.retrace;
      break;
    case SeekKey::ToPhase:
      target.kind = SeekTarget::Kind::PhaseInShow;
      target.phaseInShow = std::clamp(request.phaseInShow, 1, phasesInShow());
      break;
    case SeekKey::TimeForward:
    case SeekKey::TimeBack:
      target.kind = SeekTarget::Kind::SongTime;
      target.songNs = std::max<int64_t>(0, songNs + (request.key == SeekKey::TimeBack ? -1 : 1) * kSeekTimeStepNs);
      break;
    case SeekKey::ToRetrace:
      target.kind = SeekTarget::Kind::Retrace;
      target.retrace = request.retrace;
      break;
    case SeekKey::ToSongTime:
      target.kind = SeekTarget::Kind::SongTime;
      target.songNs = std::max<int64_t>(0, request.songNs);
      break;
  }
  return target;
}

std::string phasesOf(const std::vector<PhaseMark>& marks, int scene) {
  int last = 0;
  for (const PhaseMark& m : marks)
    if (m.scene == scene) last = std::max(last, m.phase);
  if (last == 0) return "the show has scenes 1 to " + std::to_string(marks.empty() ? 0 : marks.back().scene);
  return "scene " + std::to_string(scene) + " has phases 1 to " + std::to_string(last);
}

void PhaseMarks::phaseStarted(int scene, int phase) {
  const int64_t seen = heardMomentNs(host_, Decides::NextPicture);
  marks_.push_back({static_cast<int>(marks_.size()) + 1, scene, phase, host_.retraceCount(),
                    music_.songOrder(255, seen), music_.songRow(seen), songNsHeardAt(host_, music_, seen)});
}

void PhaseAtlas::keep(std::vector<PhaseMark> marks) {
  if (marks.size() > known_.size()) known_ = std::move(marks);
}

void PhaseAtlas::keepRunMarks() { keep(marks_); }

bool PhaseAtlas::knows(const SeekTarget& target) const {
  for (const PhaseMark& m : known_)
    if (isPhaseTarget(m, target)) return true;
  return target.kind == SeekTarget::Kind::Retrace;
}

void PhaseAtlas::learn(char menuKey) {
  if (learning_.valid()) return takeLearnt(true);
  keep(playWholeShowFor(files_(), slowMode_, live_.audioHeard(), menuKey, checkedSong_));
  learnt_ = true;
}

// On a thread of its own, with copies of all it needs: the window plays on
// meanwhile. The song's check is the live run's (made when its music
// started), so the aside run checks nothing again.
void PhaseAtlas::learnAside(char menuKey) {
  learning_ = std::async(std::launch::async, [files = files_(), slow = slowMode_, heard = live_.audioHeard(), menuKey,
                                              checkedSong = checkedSong_]() mutable {
    return playWholeShowFor(files, slow, heard, menuKey, checkedSong);
  });
}

void PhaseAtlas::takeLearnt(bool wait) {
  if (!learning_.valid()) return;
  if (!wait && learning_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  keep(learning_.get());
  learnt_ = true;
}

int64_t PhaseAtlas::mixFrom(const std::optional<SeekTarget>& target) const {
  if (!target) return 0;
  int64_t at = -1;
  for (const PhaseMark& m : known_) {
    if (isPhaseTarget(m, *target)) at = m.retrace;
  }
  if (target->kind == SeekTarget::Kind::Retrace) at = target->retrace;
  return std::max<int64_t>(0, at - kMixBeforeRetraces);
}

const Timeline& PhaseAtlas::timelineNow(const Host& host, const HeardMusic& music, std::optional<int64_t> songLengthNs,
                                        std::optional<char> menuKey) {
  if (!learnt_ && !learning_.valid() && menuKey) learnAside(*menuKey);
  takeLearnt(false);
  const std::vector<PhaseMark>& marks = marks_.size() > known_.size() ? marks_ : known_;
  if (timeline_.phases.size() != marks.size()) {
    timeline_.phases.clear();
    for (const PhaseMark& m : marks) timeline_.phases.push_back({m.scene, m.phase, m.order, m.row, m.songNs});
  }
  timeline_.songLengthNs = songLengthNs.value_or(0);
  timeline_.nowSongNs = songNsHeardAt(host, music, host.nowNs());
  return timeline_;
}

}  // namespace vantrel
