// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/show_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "host/program_end.h"
#include "program/end_message.h"
#include "program/position_display.h"
#include "program/start_place_check.h"
#include "scenes/scenes.h"
#include "show/data_file_names.h"
#include "show/heard_moment.h"
#include "sound/driver_image.h"
#include "sound/module_length.h"

namespace vantrel {
namespace {

// Left goes back to the start of the phase shown once this much of it has
// played, as media players do: 1 s of retraces.
constexpr int64_t kRestartAfterRetraces = kRefreshNumerator / kRefreshDenominator;

// Whether a phase start is the place a phase target names.
bool isPhaseTarget(const PhaseMark& m, const SeekTarget& target) {
  return (target.kind == SeekTarget::Kind::Phase && m.scene == target.scene && m.phase == target.phase) ||
         (target.kind == SeekTarget::Kind::PhaseInShow && m.inShow == target.phaseInShow);
}

bool songTimeReached(const HeadlessHost& replay, int64_t songNs) {
  const ClockPoint point = replay.clockPoint();
  return point.source && ticksIn(point.ticks - point.audioStartTicks, 1'000'000'000) >= songNs;
}

// A run kept only for its timeline: the music is never mixed.
class TimelineHost : public HeadlessHost {
 public:
  bool audioSkippable() const override { return true; }
};

// Notes where each phase begins, with the song's place at its first picture
// as --trace gives it.
class PhaseMarks : public PhaseWatcher {
 public:
  PhaseMarks(const Host& host, XmpEngine& music, std::vector<PhaseMark>& marks)
      : host_(host), music_(music), marks_(marks) {}
  void phaseStarted(int scene, int phase) override {
    const int64_t seen = heardMomentNs(host_, Decides::NextPicture);
    marks_.push_back({static_cast<int>(marks_.size()) + 1, scene, phase, host_.retraceCount(),
                      music_.songOrder(255, seen), music_.songRow(seen), songNsHeardAt(host_, music_, seen)});
  }

 private:
  const Host& host_;
  XmpEngine& music_;
  std::vector<PhaseMark>& marks_;
};

// Sees each phase begin: notes where, hands the run over at its target,
// and from the hand-over on passes phases to the run's own watcher.
class SeekWatcher : public PhaseWatcher {
 public:
  SeekWatcher(ReplayHost& host, XmpEngine& music, const SeekTarget& target, std::vector<PhaseMark>& marks)
      : host_(host), target_(target), marks_(marks), noting_(host, music, marks) {}

  void phaseStarted(int scene, int phase) override { phaseBegins(scene, phase, FirstPicture::AtTheNextWait); }
  // The run is handed over where the live host shows the phase's first
  // picture first.
  void phaseBegins(int scene, int phase, FirstPicture first) override {
    noting_.phaseStarted(scene, phase);
    if (isPhaseTarget(marks_.back(), target_)) {
      if (first == FirstPicture::AfterTheNextWait)
        host_.handOverAfterNextRetrace();
      else
        host_.handOver();
    }
    if (!host_.handingOver()) return;
    reached = true;
    // From the first phase on, every seek has a phase to go from.
    host_.takeSeekKeys(true);
    if (next) next->phaseStarted(scene, phase);
  }

  PhaseWatcher* next = nullptr;
  bool reached = false;  // the run got to its target before the end

 private:
  ReplayHost& host_;
  SeekTarget target_;
  std::vector<PhaseMark>& marks_;
  PhaseMarks noting_;
};

ReplayHost::Target retraceTest(const std::optional<SeekTarget>& target) {
  if (!target) return {};
  switch (target->kind) {
    case SeekTarget::Kind::SongTime:
      return [ns = target->songNs](const HeadlessHost& replay) { return songTimeReached(replay, ns); };
    case SeekTarget::Kind::Retrace:
      return [r = target->retrace](const HeadlessHost& replay) { return replay.retraceCount() >= r; };
    case SeekTarget::Kind::Phase:
    case SeekTarget::Kind::PhaseInShow: break;
  }
  // Phases are handed over by the watcher.
  return [](const HeadlessHost&) { return false; };
}

// A second of mixed music before the target: far more than the one tick
// the mixer's volume ramps need to stand as in a run that was mixed all along.
constexpr int64_t kMixBeforeRetraces = kRefreshNumerator / kRefreshDenominator;

// The retrace from which a run to `target` mixes its music: a second before
// the target where the target's retrace is known (from an earlier run),
// else from the start.
int64_t mixFrom(const std::optional<SeekTarget>& target, const std::vector<PhaseMark>& known) {
  if (!target) return 0;
  int64_t at = -1;
  for (const PhaseMark& m : known) {
    if (isPhaseTarget(m, *target)) at = m.retrace;
  }
  if (target->kind == SeekTarget::Kind::Retrace) at = target->retrace;
  return std::max<int64_t>(0, at - kMixBeforeRetraces);
}

// Takes the position display and the timeline off the host when the run
// they read goes.
struct OverlayOff {
  Host& host;
  ~OverlayOff() {
    host.setOverlay({});
    host.setTimeline({});
  }
};

// The whole show on the virtual clock with its music unmixed: a fraction
// of a replay's time, and the same timeline, so the same phase starts.
std::vector<PhaseMark> playWholeShowFor(const DataFiles& files, bool slowMode, bool audioHeard, char menuKey,
                                        std::optional<CheckedSong>& checkedSong) {
  TimelineHost host;
  host.setAudioHeard(audioHeard);
  AssembledShow session(host, DataFiles(files.directory(), files.searched()), slowMode);
  session.endUnreachableWaits = true;
  session.music.keepCheckedSongIn(checkedSong);
  session.pc.keyboard().pushCharacter(menuKey);
  session.pc.vga().setEcho(false);
  std::vector<PhaseMark> marks;
  PhaseMarks watcher(host, session.music, marks);
  try {
    session.play(&watcher);
  } catch (const ProgramEnd&) {
  }
  return marks;
}

std::optional<char> menuKeyFor(int32_t driverOffset) {
  for (size_t i = 0; i < kDriverOffsetForKey.size(); ++i)
    if (static_cast<int32_t>(kDriverOffsetForKey[i]) == driverOffset) return static_cast<char>('1' + i);
  return std::nullopt;
}

// Thrown after the retrace at which the viewer answered the menu.
struct MenuAnswered {};

// How a run's menu is answered. Without an answer for the menu, the first
// run shows the title and the menu as they come, however long the viewer
// takes; the runs after it answer at once.
enum class MenuAnswer : uint8_t {
  Given,        // at once, with the key the program was given
  ByTheViewer,  // seen from the start, while the viewer takes their time
  AsBefore,     // at once, as the viewer answered it in the first run
};

// Where the replay of a run hands over to the live host; an empty test
// hands over at once.
ReplayHost::Target handOverTest(const std::optional<SeekTarget>& target, MenuAnswer menu,
                                const std::function<bool()>& menuAnswered) {
  if (menu == MenuAnswer::ByTheViewer) return {};
  if (!target && menu == MenuAnswer::AsBefore) return [menuAnswered](const HeadlessHost&) { return menuAnswered(); };
  return retraceTest(target);
}

SeekTarget lastPhaseOfTheShow() {
  SeekTarget target;
  target.kind = SeekTarget::Kind::PhaseInShow;
  target.phaseInShow = phasesInShow();
  return target;
}

}  // namespace

SeekTarget seekTargetFor(const SeekRequest& request, const std::vector<PhaseMark>& marks) {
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
      if (shown.scene < kScenes)
        target.scene = shown.scene + 1;
      else
        target = lastPhaseOfTheShow();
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
  }
  return target;
}

bool ShowRunner::knows(const SeekTarget& target) const {
  for (const PhaseMark& m : known_)
    if (isPhaseTarget(m, target)) return true;
  return target.kind == SeekTarget::Kind::Retrace;
}

void ShowRunner::learnPhases(char menuKey) {
  if (learning_.valid()) return takeLearntPhases(true);
  std::vector<PhaseMark> marks = playWholeShowFor(files_(), slowMode_, live_.audioHeard(), menuKey, checkedSong_);
  if (marks.size() > known_.size()) known_ = std::move(marks);
  learnt_ = true;
}

// On a thread of its own, with copies of all it needs: the window plays on
// meanwhile. The song's check is the live run's (made when its music
// started), so the aside run checks nothing again.
void ShowRunner::learnPhasesAside(char menuKey) {
  learning_ = std::async(std::launch::async, [files = files_(), slow = slowMode_, heard = live_.audioHeard(), menuKey,
                                              checkedSong = checkedSong_]() mutable {
    return playWholeShowFor(files, slow, heard, menuKey, checkedSong);
  });
}

void ShowRunner::takeLearntPhases(bool wait) {
  if (!learning_.valid()) return;
  if (!wait && learning_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  std::vector<PhaseMark> marks = learning_.get();
  if (marks.size() > known_.size()) known_ = std::move(marks);
  learnt_ = true;
}

const Timeline& ShowRunner::timelineNow(const Host& host, XmpEngine& music, std::optional<int64_t> songLengthNs,
                                        std::optional<char> menuKey) {
  if (!learnt_ && !learning_.valid() && menuKey) learnPhasesAside(*menuKey);
  takeLearntPhases(false);
  const std::vector<PhaseMark>& marks = marks_.size() > known_.size() ? marks_ : known_;
  if (timeline_.phases.size() != marks.size()) {
    timeline_.phases.clear();
    for (const PhaseMark& m : marks) timeline_.phases.push_back({m.scene, m.phase, m.order, m.row, m.songNs});
  }
  timeline_.songLengthNs = songLengthNs.value_or(0);
  timeline_.nowSongNs = songNsHeardAt(host, music, host.nowNs());
  return timeline_;
}

// What a run is. Each way a run ends makes it the next run.
struct ShowRunner::Run {
  std::optional<SeekTarget> target;  // where the replay hands over; none: from the start
  MenuAnswer menu;
  std::optional<char> menuKey;  // waits in the key buffer, as a key pressed early would
  // The program's first run prints the show's lines as any run does; a run
  // after it only from where it is seen.
  bool first = true;

  // The run the viewer answers the menu in is seen from its start, whatever
  // its target.
  bool replaysToTarget() const { return target && menu != MenuAnswer::ByTheViewer; }
};

struct ShowRunner::StartPlace {
  std::optional<SeekTarget> target;
  std::string text;  // as the command line gave it
};

void ShowRunner::play(std::optional<SeekTarget> start, const std::string& startText, std::optional<char> menuKey,
                      const Prepare& prepare) {
  songLengthNs_ = moduleLengthNs(files_(), kModuleFile);
  if (start) checkStartPlace(*start, startText, songLengthNs_);
  const StartPlace place{start, startText};
  Run run{start, menuKey ? MenuAnswer::Given : MenuAnswer::ByTheViewer, menuKey};
  while (true) {
    playRun(run, place, prepare);
    run.first = false;
  }
}

void ShowRunner::playRun(Run& run, const StartPlace& start, const Prepare& prepare) {
  // The phases are learnt only to know where to begin mixing: music
  // nobody hears is never mixed.
  if (run.replaysToTarget() && run.menuKey && live_.audioHeard() && !learnt_ && !knows(*run.target))
    learnPhases(*run.menuKey);
  const Keyboard* keyboard = nullptr;  // the run's, once it stands
  const auto menuAnswered = [&keyboard] { return keyboard && keyboard->keysTaken() > 0; };
  ReplayHost host(live_, handOverTest(run.target, run.menu, menuAnswered), mixFrom(run.target, known_));
  AssembledShow session(host, files_(), slowMode_);
  keyboard = &session.pc.keyboard();
  setUpRun(run, host, session);
  const OverlayOff overlayOff{host};
  SeekWatcher watcher(host, session.music, run.target.value_or(SeekTarget{}), marks_);
  watcher.next = prepare(host, session);
  // A run from the start has nothing to replay.
  if (!run.target) watcher.reached = true;
  try {
    session.play(&watcher);
  } catch (const MenuAnswered&) {
    menuWasAnswered(run, session);
  } catch (const SeekRequest& request) {
    seekAsked(run, request, session);
  } catch (const ProgramEnd& end) {
    const bool reached = watcher.reached || host.targetReached();
    if (end.status == 0 && !reached && run.replaysToTarget() && run.target == start.target &&
        start.target->kind == SeekTarget::Kind::SongTime)
      return songTimeAfterTheShow(run, start);
    programEnded(end, session);
  }
}

void ShowRunner::setUpRun(const Run& run, ReplayHost& host, AssembledShow& session) {
  if (run.menu == MenuAnswer::ByTheViewer)
    host.afterRetrace = [&keyboard = session.pc.keyboard()] {
      if (keyboard.keysTaken() > 0) throw MenuAnswered{};
    };
  session.endUnreachableWaits = endUnreachableWaits;
  session.music.keepCheckedSongIn(checkedSong_);
  if (run.menuKey) session.pc.keyboard().pushCharacter(*run.menuKey);
  if (!run.first) {
    session.pc.vga().setEcho(host.handedOver());
    host.onHandOver = [&session] { session.pc.vga().setEcho(true); };
  }
  marks_.clear();
  host.setOverlay([&host, &session, this] { return positionLines(host, session.music, marks_, songLengthNs_); });
  // Shown once the run can seek, so its menu has been answered.
  host.setTimeline([&host, &session, this]() -> const Timeline& {
    return timelineNow(host, session.music, songLengthNs_, menuKeyFor(session.state.driverOffset));
  });
}

// The next run answers the menu at once, as the viewer did, and is
// replayed up to the start place, or to the first retrace after the answer
// without one. So every retrace seen from there has the number a run that
// answered at once gives it, and a step or a seek lands where that run
// has it.
void ShowRunner::menuWasAnswered(Run& next, const AssembledShow& session) {
  next.menu = MenuAnswer::AsBefore;
  next.menuKey = menuKeyFor(session.state.driverOffset);
}

// The next run is replayed to the place the seek asks for, with the menu
// answered as this run answered it.
void ShowRunner::seekAsked(Run& next, const SeekRequest& request, const AssembledShow& session) {
  if (marks_.size() > known_.size()) known_ = marks_;
  next.target = seekTargetFor(request, marks_);
  next.menuKey = menuKeyFor(session.state.driverOffset);
}

// A song time inside the song (checked before the show) that the show
// never came to at a retrace: its last phase had ended by then. The next
// run starts at that phase, the last place the show plays on from.
void ShowRunner::songTimeAfterTheShow(Run& next, const StartPlace& start) {
  const PhaseMark last = marks_.empty() ? PhaseMark{} : marks_.back();
  std::fprintf(stderr, "vantrel: --start %s: the show's last phase, %d.%d, ends before then; starting at its %s\n",
               start.text.c_str(), last.scene, last.phase, clockText(last.songNs).c_str());
  next.target = lastPhaseOfTheShow();
}

// Called while the ending run's session still stands: its screen holds
// the text a status 1 leaves on it.
void ShowRunner::programEnded(const ProgramEnd& end, AssembledShow& session) {
  if (end.status != 1) {
    if (ended) ended(end);
    throw end;
  }
  const EndMessage message = endMessageFor(end, session.pc.vga());
  live_.showEndMessage(message.lines);
  if (ended) ended(message.end);
  throw message.end;
}

}  // namespace vantrel
