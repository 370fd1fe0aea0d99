// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A sound device fed by SDL's audio thread from an AudioSource.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "host/host.h"
#include "host/live/audible_sample_clock.h"

namespace vantrel {

class SdlAudioOutput {
 public:
  // `clockNs` is the show clock; the device position is estimated on it, so
  // it stands still while the show is paused.
  explicit SdlAudioOutput(std::function<int64_t()> clockNs) : clockNs_(std::move(clockNs)) {}
  ~SdlAudioOutput() { close(); }
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // False when no device opens; starts playing otherwise. A source that
  // goes on from its sample `firstSample` (a run taken over after a seek)
  // is faded in over a few milliseconds, so the cut into it is no click.
  bool open(const AudioFormat& format, AudioSource& source, uint64_t firstSample = 0);
  // Lets go of the source: takes the next few milliseconds from it now (a
  // stopped source's fade to silence), and the device plays on what it
  // still holds, then those, then silence, until it is closed. So the sound
  // never stops mid-waveform, and the source may go away at once.
  void release();
  // The callback never runs after this returns.
  void close();
  void pause(bool paused);
  // What the device plays is the source's samples times this (see
  // DeviceVolume); the source's own samples are never changed.
  void setGainPercent(int percent) { gainPercent_ = percent; }
  bool isOpen() const { return device_ != 0; }
  // The sample heard at show time `showNs` (now or a little ahead), the
  // clock standing at `nowNs`.
  uint64_t audibleSampleAt(int64_t showNs, int64_t nowNs) const;

 private:
  static void callback(void* self, Uint8* stream, int bytes);
  void fadeIn(int16_t* samples, size_t frames);

  std::function<int64_t()> clockNs_;
  SDL_AudioDeviceID device_ = 0;
  AudioSource* source_ = nullptr;
  std::vector<int16_t> lastWords_;  // what the released source gave, then silence
  size_t lastWordsUsed_ = 0;
  int channels_ = 2;
  int sampleRate_ = 44100;
  size_t fadeInFrames_ = 0, fadeInDone_ = 0;
  std::atomic<int> gainPercent_ = 100;  // read by the audio thread
  // Written by the audio thread after each hand-over. A mutex of our own,
  // never SDL's audio lock, which the callback holds while the source takes
  // its own lock.
  mutable std::mutex positionMutex_;
  mutable AudibleSampleClock position_;
};

}  // namespace vantrel
