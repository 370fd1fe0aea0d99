// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The headless host: no window, no sound device, a virtual clock that moves
// only at retrace waits and idle polls. Audio is rendered in lockstep with
// that clock, so a run gives the same frames and the same timeline, sample
// for sample, every time and on every machine, as fast as the CPU allows.
#include <cstdint>
#include <utility>
#include <vector>

#include "host/capture_sink.h"
#include "host/host.h"
#include "host/live/audio_pull.h"
#include "host/study_snapshot.h"

namespace vantrel {

class HeadlessHost : public Host {
 public:
  void waitRetrace(const Frame& picture, KeySink& keys) override;
  void idle(const Frame& picture, KeySink& keys) override;
  void pumpEvents(KeySink&) override {}
  bool startAudio(const AudioFormat& format, AudioSource& source) override;
  void stopAudio() override;
  // Exact: the sample due by the clock at that moment.
  uint64_t audibleSampleAt(int64_t showNs) const override;
  int64_t retraceCount() const override { return retraces_; }
  int64_t nowNs() const override;
  void continueFrom(const ClockPoint& point) override;
  ClockPoint clockPoint() const;

  // Every presented picture and every block of audio goes to the sinks.
  void addSink(CaptureSink* sink) { sinks_.push_back(sink); }
  bool picturesSeen() const override { return !sinks_.empty(); }
  // A run whose sound no sink takes says so before the music starts.
  void setAudioHeard(bool heard) { audioHeard_ = heard; }
  bool audioHeard() const override { return audioHeard_; }
  // The last picture is presented for this many more retraces (a recording's
  // hold of the closing text); 0 ends at once.
  void setHoldRetraces(int64_t retraces) { holdRetraces_ = retraces; }
  void holdLastPicture(const Frame& picture, KeySink& keys) override;
  void setStudySource(StudySource source) override { studySource_ = std::move(source); }
  // Each picture reaches the sinks with the study view's snapshot for its
  // retrace (Frame::study), filled once as it is presented.
  void fillStudyForSinks() { studyForSinks_ = true; }

 private:
  void advanceTo(int64_t ticks);

  // The clock counts ticks in which both a retrace period and an idle step
  // are whole numbers, so time and the audio due never drift by rounding.
  int64_t ticks_ = 0;
  int64_t retraces_ = 0;
  AudioPull audio_;
  int64_t startTicks_ = 0;
  std::vector<CaptureSink*> sinks_;
  bool audioHeard_ = true;
  int64_t holdRetraces_ = 0;
  StudySource studySource_;
  bool studyForSinks_ = false;
  StudySnapshot study_;
};

}  // namespace vantrel
