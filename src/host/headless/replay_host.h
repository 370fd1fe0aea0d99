// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A run that starts somewhere in the show: it is replayed from the start on
// a headless virtual clock, silent and unseen, as fast as the CPU allows,
// and handed over to the real host at the target, which goes on from the
// very clock, retrace and music sample the replay reached. Nothing the show
// computes differs from a run that got there by playing.
#include <functional>

#include "host/headless/headless_host.h"

namespace vantrel {

class ReplayHost : public Host {
 public:
  // Checked after each replayed retrace: true hands over there.
  using Target = std::function<bool(const HeadlessHost& replay)>;

  // The music is mixed from retrace `mixFrom` on, in time for every voice
  // to stand as a run from the start has it at the target; before that
  // only its timeline is kept.
  ReplayHost(Host& live, Target target, int64_t mixFrom = 0);

  // Hands over now (a phase target, seen by the phase watcher).
  void handOver();
  // Hands over after the next retrace wait: a phase that has just begun and
  // draws its first picture after its first wait, so that is the first
  // picture the live host shows.
  void handOverAfterNextRetrace() { handOverDue_ = true; }
  // Handed over, or about to be at the next retrace wait.
  bool handingOver() const { return handedOver_ || handOverDue_; }
  // Told at the hand-over.
  std::function<void()> onHandOver;
  // Called after each retrace the show waited for, replayed or not.
  std::function<void()> afterRetrace;
  bool handedOver() const { return handedOver_; }
  // Handed over at its target, not only at the end of the show.
  bool targetReached() const { return handedOver_ && !endReachedUnseen_; }

  void waitRetrace(const Frame& picture, KeySink& keys) override;
  void idle(const Frame& picture, KeySink& keys) override;
  void pumpEvents(KeySink& keys) override;
  bool startAudio(const AudioFormat& format, AudioSource& source) override;
  void stopAudio() override;
  uint64_t audibleSampleAt(int64_t showNs) const override { return current().audibleSampleAt(showNs); }
  // The same in both parts, so the music is mixed alike from the start.
  bool audioHeard() const override { return live_.audioHeard(); }
  bool audioSkippable() const override { return !handedOver_ && replay_.retraceCount() < mixFrom_; }
  // Nothing before the hand-over is seen.
  bool picturesSeen() const override { return handedOver_ && live_.picturesSeen(); }
  // A replay that comes to the end of the show hands the end over.
  void holdLastPicture(const Frame& picture, KeySink& keys) override;
  void continueFrom(const ClockPoint& point) override { live_.continueFrom(point); }
  void takeSeekKeys(bool take) override { live_.takeSeekKeys(take); }
  void setPosition(PositionSource position) override { live_.setPosition(std::move(position)); }
  void setStudySource(StudySource source) override { live_.setStudySource(std::move(source)); }
  void setTimeline(TimelineSource timeline) override { live_.setTimeline(std::move(timeline)); }
  int64_t retraceCount() const override { return current().retraceCount(); }
  int64_t nowNs() const override { return current().nowNs(); }

 private:
  const Host& current() const { return handedOver_ ? live_ : static_cast<const Host&>(replay_); }

  Host& live_;
  HeadlessHost replay_;
  Target target_;
  int64_t mixFrom_;
  bool handedOver_ = false;
  bool handOverDue_ = false;
  bool endReachedUnseen_ = false;
};

}  // namespace vantrel
