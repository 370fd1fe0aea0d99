#pragma once
// A sound device fed by SDL's audio thread from an AudioSource.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "host/host.h"

namespace vantrel {

class SdlAudioOutput {
 public:
  // `clockNs` is the show clock; the device position is estimated on it, so
  // it stands still while the show is paused.
  explicit SdlAudioOutput(std::function<int64_t()> clockNs) : clockNs_(std::move(clockNs)) {}
  ~SdlAudioOutput() { close(); }
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // False when no device opens; starts playing otherwise.
  bool open(const AudioFormat& format, AudioSource& source);
  // The callback never runs after this returns.
  void close();
  void pause(bool paused);
  bool isOpen() const { return device_ != 0; }
  uint64_t audibleSample() const;

 private:
  static void callback(void* self, Uint8* stream, int bytes);

  std::function<int64_t()> clockNs_;
  SDL_AudioDeviceID device_ = 0;
  AudioSource* source_ = nullptr;
  int channels_ = 2;
  int sampleRate_ = 44100;
  uint64_t bufferFrames_ = 0;
  // Written by the audio thread after each hand-over. A mutex of our own,
  // never SDL's audio lock, which the callback holds while the source takes
  // its own lock.
  mutable std::mutex positionMutex_;
  uint64_t handedOut_ = 0;
  int64_t handOverNs_ = 0;
};

}  // namespace vantrel
