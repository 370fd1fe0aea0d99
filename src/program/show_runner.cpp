// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/show_runner.h"

#include <algorithm>

#include "host/program_end.h"
#include "sound/driver_image.h"

namespace vantrel {
namespace {

// Left goes back to the start of the phase shown once this much of it has
// played, as media players do: 1 s of retraces.
constexpr int64_t kRestartAfterRetraces = kRefreshNumerator / kRefreshDenominator;

bool songTimeReached(const HeadlessHost& replay, int64_t songNs) {
  const ClockPoint point = replay.clockPoint();
  return point.source && ticksIn(point.ticks - point.audioStartTicks, 1'000'000'000) >= songNs;
}

// Sees each phase begin: notes where, hands the run over at its target,
// and from the hand-over on passes phases to the run's own watcher.
class SeekWatcher : public PhaseWatcher {
 public:
  SeekWatcher(ReplayHost& host, const SeekTarget& target, std::vector<PhaseMark>& marks)
      : host_(host), target_(target), marks_(marks) {}

  void phaseStarted(int scene, int phase) override {
    const int inShow = static_cast<int>(marks_.size()) + 1;
    marks_.push_back({inShow, scene, phase, host_.retraceCount()});
    const bool isTarget = (target_.kind == SeekTarget::Kind::Phase && target_.scene == scene && target_.phase == phase) ||
                          (target_.kind == SeekTarget::Kind::PhaseInShow && target_.phaseInShow == inShow);
    if (isTarget) host_.handOver();
    if (!host_.handedOver()) return;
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
};

ReplayHost::Target retraceTest(const std::optional<SeekTarget>& target) {
  if (!target) return {};
  switch (target->kind) {
    case SeekTarget::Kind::SongTime:
      return [ns = target->songNs](const HeadlessHost& replay) { return songTimeReached(replay, ns); };
    case SeekTarget::Kind::Retrace:
      return [r = target->retrace](const HeadlessHost& replay) { return replay.retraceCount() >= r; };
    case SeekTarget::Kind::Phase:
    case SeekTarget::Kind::PhaseInShow:
      break;
  }
  // Phases are handed over by the watcher.
  return [](const HeadlessHost&) { return false; };
}

std::optional<char> menuKeyFor(int32_t driverOffset) {
  for (size_t i = 0; i < kDriverOffsetForKey.size(); ++i)
    if (static_cast<int32_t>(kDriverOffsetForKey[i]) == driverOffset) return static_cast<char>('1' + i);
  return std::nullopt;
}

std::string phasesOf(const std::vector<PhaseMark>& marks, int scene) {
  int last = 0;
  for (const PhaseMark& m : marks)
    if (m.scene == scene) last = std::max(last, m.phase);
  if (last == 0) return "the show has scenes 1 to " + std::to_string(marks.empty() ? 0 : marks.back().scene);
  return "scene " + std::to_string(scene) + " has phases 1 to " + std::to_string(last);
}

}  // namespace

SeekTarget seekTargetFor(const SeekRequest& request, const std::vector<PhaseMark>& marks) {
  SeekTarget target;
  const PhaseMark shown = marks.empty() ? PhaseMark{} : marks.back();
  switch (request.key) {
    case SeekKey::NextPhase:
      target.kind = SeekTarget::Kind::PhaseInShow;
      target.phaseInShow = shown.inShow + 1;
      break;
    case SeekKey::PreviousPhase:
      target.kind = SeekTarget::Kind::PhaseInShow;
      target.phaseInShow =
          request.retrace - shown.retrace > kRestartAfterRetraces ? shown.inShow : std::max(1, shown.inShow - 1);
      break;
    case SeekKey::NextScene:
      target.scene = shown.scene + 1;
      break;
    case SeekKey::PreviousScene:
      target.scene = std::max(1, shown.scene - 1);
      break;
    case SeekKey::FirstPhase:
      break;
    case SeekKey::StepForward:
      target.kind = SeekTarget::Kind::Retrace;
      target.retrace = request.retrace + 1;
      break;
    case SeekKey::StepBack:
      target.kind = SeekTarget::Kind::Retrace;
      target.retrace = std::max<int64_t>(0, request.retrace - 1);
      break;
  }
  return target;
}

void ShowRunner::play(std::optional<SeekTarget> start, const std::string& startText, std::optional<char> menuKey,
                      const Prepare& prepare) {
  std::optional<SeekTarget> target = start;
  while (true) {
    ReplayHost host(live_, retraceTest(target));
    ShowSession session(host, files_(), slowMode_);
    session.endUnreachableWaits = endUnreachableWaits;
    session.music.keepProofIn(proof_);
    if (menuKey) session.pc.keyboard().pushCharacter(*menuKey);
    marks_.clear();
    SeekWatcher watcher(host, target.value_or(SeekTarget{}), marks_);
    watcher.next = prepare(host, session);
    // A run from the start has nothing to replay.
    if (!target) watcher.reached = true;
    try {
      session.play(&watcher);
    } catch (const SeekRequest& request) {
      target = seekTargetFor(request, marks_);
      menuKey = menuKeyFor(session.state.driverOffset);
      continue;
    } catch (const ProgramEnd& end) {
      const bool pastTheEnd = !watcher.reached && target && (target->kind == SeekTarget::Kind::Phase);
      if (end.status == 0 && pastTheEnd && target == start)
        throw ProgramEnd{2, "--start " + startText + ": no such phase; " + phasesOf(marks_, target->scene)};
      if (ended) ended(end);
      throw;
    }
  }
}

}  // namespace vantrel
