// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the window and the page do alike as live hosts: the show clock on a
// wall clock, the music on a sound device (or unheard, on time), the
// retraces begun, the pause and the hand-over of a run replayed elsewhere.
#include <cstdint>
#include <cstdio>
#include <utility>

#include "host/host.h"
#include "host/live/live_audio.h"
#include "host/live/live_clock.h"

namespace vantrel {

template <class Device>
class LiveHost : public Host {
 public:
  bool startAudio(const AudioFormat& format, AudioSource& source) override {
    return audio_.start(format, source, nowNs());
  }
  void stopAudio() override { audio_.stop(); }
  uint64_t audibleSampleAt(int64_t showNs) const override { return audio_.audibleSampleAt(showNs, nowNs()); }
  void continueFrom(const ClockPoint& point) override {
    retraces_ = point.retraces;
    if (!audio_.continueFrom(point, clock_, wallNs()))
      std::fprintf(stderr, "vantrel: %s no longer opens; the show goes on silent\n", soundName_);
  }
  void takeSeekKeys(bool take) override { seekKeys_ = take; }
  int64_t retraceCount() const override { return retraces_; }
  int64_t nowNs() const override { return clock_.showNs(wallNs()); }

 protected:
  using WallClock = int64_t (*)();

  // `soundName` names the sound in messages ("the sound device").
  template <class... DeviceArgs>
  LiveHost(WallClock wallClock, const char* soundName, DeviceArgs&&... deviceArgs)
      : clock_(wallClock()),
        audio_(std::forward<DeviceArgs>(deviceArgs)...),
        wallClock_(wallClock),
        soundName_(soundName) {}

  int64_t wallNs() const { return wallClock_(); }
  // The show time starts again from 0 now.
  void startClock() { clock_ = LiveClock(wallNs()); }

  // The device stops before the clock does and starts after it, so a
  // device that reads the clock on a thread of its own never reads it
  // while it changes.
  void togglePause() {
    if (clock_.paused()) {
      clock_.resume(wallNs());
      audio_.device.pause(false);
    } else {
      audio_.device.pause(true);
      clock_.pause(wallNs());
    }
    pauseToggled();
  }
  // What the host shows of a pause (a title, the page's controls).
  virtual void pauseToggled() = 0;

  LiveClock clock_;
  LiveAudio<Device> audio_;
  int64_t retraces_ = 0;
  bool seekKeys_ = false;  // see takeSeekKeys()

 private:
  WallClock wallClock_;
  const char* soundName_;
};

}  // namespace vantrel
