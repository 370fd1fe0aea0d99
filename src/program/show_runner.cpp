// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/show_runner.h"

#include <algorithm>

#include "host/program_end.h"
#include "program/end_message.h"
#include "program/position_display.h"
#include "program/song_clock.h"
#include "program/start_place_check.h"
#include "scenes/scenes.h"
#include "show/data_file_names.h"
#include "show/sound_menu.h"
#include "sound/driver_image.h"
#include "sound/module_length.h"

namespace vantrel {
namespace {

bool songTimeReached(const HeadlessHost& replay, int64_t songNs) {
  const ClockPoint point = replay.clockPoint();
  return point.source && ticksIn(point.ticks - point.audioStartTicks, 1'000'000'000) >= songNs;
}

// Sees each phase begin: notes where, hands the run over at its target,
// and from the hand-over on passes phases to the run's own watcher.
class SeekWatcher : public PhaseWatcher {
 public:
  SeekWatcher(ReplayHost& host, XmpEngine& music, const SeekTarget& target, std::vector<PhaseMark>& marks,
              std::optional<SeekTarget> end)
      : host_(host), target_(target), marks_(marks), noting_(host, music, marks), end_(end) {}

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
    // The end phase's first picture is not shown: a start there shows it,
    // so the picture before it still is.
    if (end_ && isPhaseTarget(marks_.back(), *end_)) {
      if (first == FirstPicture::AfterTheNextWait)
        endDue = true;
      else
        throw ProgramEnd{0, ""};
    }
    if (next) next->phaseStarted(scene, phase);
  }

  PhaseWatcher* next = nullptr;
  bool reached = false;  // the run got to its target before the end
  bool endDue = false;   // the run ends after the retrace it waits for now

 private:
  ReplayHost& host_;
  SeekTarget target_;
  std::vector<PhaseMark>& marks_;
  PhaseMarks noting_;
  std::optional<SeekTarget> end_;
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

// Takes the position display and the timeline off the host when the run
// they read goes.
struct OverlayOff {
  Host& host;
  ~OverlayOff() {
    host.setPosition({});
    host.setTimeline({});
  }
};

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

ProgramEnd pastTheSong(const std::string& option, const std::string& placeText, std::optional<int64_t> songLengthNs) {
  return ProgramEnd{
      2, option + " " + placeText + ": past the end of the song, which lasts " + clockText(songLengthNs.value_or(0))};
}

// The song time of a place, as the phase starts of a whole run give it.
std::optional<int64_t> songNsOf(const SeekTarget& place, const std::vector<PhaseMark>& marks) {
  if (place.kind == SeekTarget::Kind::SongTime) return place.songNs;
  for (const PhaseMark& m : marks)
    if (isPhaseTarget(m, place)) return m.songNs;
  return std::nullopt;
}

}  // namespace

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

void ShowRunner::endAt(SeekTarget end, std::string endText) { end_ = EndPlace{end, std::move(endText), {}}; }

// Refused before the title, as a start place the show has not: an end past
// the song, a phase the show does not have, or one not after the start.
// Where the phases are comes from a whole run played aside, as for the
// timeline; its menu is answered with a sound output, whatever the run's
// answer, since a declined menu has no phases.
void ShowRunner::checkEnd(const StartPlace& start, std::optional<char> menuKey) {
  if (!end_) return;
  const SeekTarget& end = end_->target;
  if (end.kind == SeekTarget::Kind::SongTime && songLengthNs_ && end.songNs >= *songLengthNs_)
    throw pastTheSong("--end", end_->text, songLengthNs_);
  const char key = menuKey && driverOffsetForKey(std::string(1, *menuKey)) ? *menuKey : '1';
  atlas_.learn(key);
  const std::vector<PhaseMark>& marks = atlas_.knownMarks();
  end_->songNs = songNsOf(end, marks);
  if (!end_->songNs) throw ProgramEnd{2, "--end " + end_->text + ": no such phase; " + phasesOf(marks, end.scene)};
  const std::optional<int64_t> startNs = start.target ? songNsOf(*start.target, marks) : 0;
  if (startNs && *end_->songNs <= *startNs)
    throw ProgramEnd{2, "--end " + end_->text + " is not after --start " + start.text};
}

// Whether the run stands at or past its end: the song time heard now, or
// a phase begun (after a seek past it; the phase's own start is seen by
// the watcher).
bool ShowRunner::endPassed(const Host& host, const XmpEngine& music) const {
  if (!end_) return false;
  if (end_->target.kind == SeekTarget::Kind::SongTime)
    return songNsHeardAt(host, music, host.nowNs()) >= end_->target.songNs;
  const std::vector<PhaseMark>& marks = atlas_.runMarks();
  return std::any_of(marks.begin(), marks.end(), [this](const PhaseMark& m) { return isPhaseTarget(m, end_->target); });
}

void ShowRunner::play(std::optional<SeekTarget> start, const std::string& startText, std::optional<char> menuKey,
                      const Prepare& prepare) {
  songLengthNs_ = moduleLengthNs(files_(), kModuleFile);
  if (start) checkStartPlace(*start, startText, songLengthNs_);
  const StartPlace place{start, startText};
  checkEnd(place, menuKey);
  Run run{start, menuKey ? MenuAnswer::Given : MenuAnswer::ByTheViewer, menuKey};
  while (true) {
    playRun(run, place, prepare);
    run.first = false;
  }
}

void ShowRunner::playRun(Run& run, const StartPlace& start, const Prepare& prepare) {
  // The phases are learnt only to know where to begin mixing: music
  // nobody hears is never mixed.
  if (run.replaysToTarget() && run.menuKey && live_.audioHeard() && !atlas_.learnt() && !atlas_.knows(*run.target))
    atlas_.learn(*run.menuKey);
  const Keyboard* keyboard = nullptr;  // the run's, once it stands
  const auto menuAnswered = [&keyboard] { return keyboard && keyboard->keysTaken() > 0; };
  ReplayHost host(live_, handOverTest(run.target, run.menu, menuAnswered), atlas_.mixFrom(run.target));
  AssembledShow show(host, files_(), slowMode_);
  keyboard = &show.pc.keyboard();
  SeekWatcher watcher(host, show.music, run.target.value_or(SeekTarget{}), atlas_.runMarks(),
                      end_ ? std::optional(end_->target) : std::nullopt);
  setUpRun(run, host, show, watcher.endDue);
  const OverlayOff overlayOff{host};
  watcher.next = prepare(host, show);
  // A run from the start has nothing to replay.
  if (!run.target) watcher.reached = true;
  try {
    show.play(&watcher);
  } catch (const MenuAnswered&) {
    menuWasAnswered(run, show);
  } catch (const SeekRequest& request) {
    seekAsked(run, request, show, songNsHeardAt(host, show.music, host.nowNs()));
  } catch (const ProgramEnd& end) {
    const bool reached = watcher.reached || host.targetReached();
    if (end.status == 0 && !reached && run.replaysToTarget() && run.target == start.target &&
        start.target->kind == SeekTarget::Kind::SongTime)
      return songTimeAfterTheShow(run, start);
    programEnded(end, show);
  }
}

void ShowRunner::setUpRun(const Run& run, ReplayHost& host, AssembledShow& show, const bool& endDue) {
  host.afterRetrace = [&host, &show, &endDue, this, viewerAnswers = run.menu == MenuAnswer::ByTheViewer] {
    if (viewerAnswers && show.pc.keyboard().keysTaken() > 0) throw MenuAnswered{};
    if (host.handedOver() && (endDue || endPassed(host, show.music))) throw ProgramEnd{0, ""};
  };
  show.endUnreachableWaits = endUnreachableWaits;
  show.music.keepCheckedSongIn(checkedSong_);
  if (run.menuKey) show.pc.keyboard().pushCharacter(*run.menuKey);
  const bool echoFromHandOver = !run.first;
  if (echoFromHandOver) show.pc.vga().setEcho(host.handedOver());
  host.onHandOver = [&host, &show, echoFromHandOver, this] {
    if (echoFromHandOver) show.pc.vga().setEcho(true);
    // Handed over in the middle of a phase (a song time, a step): the
    // phases noted so far are there to seek from, before the next begins.
    if (!atlas_.runMarks().empty()) host.takeSeekKeys(true);
  };
  atlas_.runBegins();
  host.setPosition([&host, &show, this] { return positionNow(host, show.music, atlas_.runMarks(), songLengthNs_); });
  // Shown once the run can seek, so its menu has been answered.
  host.setTimeline([&host, &show, this]() -> const Timeline& {
    return atlas_.timelineNow(host, show.music, songLengthNs_, menuKeyFor(show.state.driverOffset));
  });
}

// The next run answers the menu at once, as the viewer did, and is
// replayed up to the start place, or to the first retrace after the answer
// without one. So every retrace seen from there has the number a run that
// answered at once gives it, and a step or a seek lands where that run
// has it.
void ShowRunner::menuWasAnswered(Run& next, const AssembledShow& show) {
  next.menu = MenuAnswer::AsBefore;
  next.menuKey = menuKeyFor(show.state.driverOffset);
}

// The next run is replayed to the place the seek asks for, with the menu
// answered as this run answered it.
void ShowRunner::seekAsked(Run& next, const SeekRequest& request, const AssembledShow& show, int64_t songNs) {
  atlas_.keepRunMarks();
  next.target = seekTargetFor(request, atlas_.runMarks(), songNs);
  next.menuKey = menuKeyFor(show.state.driverOffset);
}

// A song time inside the song (checked before the show) that the show
// never came to at a retrace: its last phase had ended by then. The next
// run starts at that phase, the last place the show plays on from.
void ShowRunner::songTimeAfterTheShow(Run& next, const StartPlace& start) {
  const std::vector<PhaseMark>& marks = atlas_.runMarks();
  const PhaseMark last = marks.empty() ? PhaseMark{} : marks.back();
  std::fprintf(stderr, "vantrel: --start %s: the show's last phase, %d.%d, ends before then; starting at its %s\n",
               start.text.c_str(), last.scene, last.phase, clockText(last.songNs).c_str());
  next.target = lastPhaseOfTheShow();
}

// Called while the ending run's show still stands: its screen holds
// the text a status 1 leaves on it.
void ShowRunner::programEnded(const ProgramEnd& end, AssembledShow& show) {
  if (end.status != 1) {
    if (ended) ended(end);
    throw end;
  }
  const EndMessage message = endMessageFor(end, show.pc.vga());
  live_.showEndMessage(message.lines);
  if (ended) ended(message.end);
  throw message.end;
}

}  // namespace vantrel
