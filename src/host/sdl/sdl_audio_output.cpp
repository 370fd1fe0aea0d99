// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/sdl_audio_output.h"

#include <algorithm>

#include "host/sdl/device_volume.h"
#include "host/sdl/quiet_stderr.h"

namespace vantrel {
namespace {

// About 23 ms of sound per callback: short enough that the picture follows
// the music closely, long enough not to underrun on a busy machine.
uint16_t callbackFrames(int sampleRate) {
  int frames = 1024;
  while (frames > 256 && frames * 1000 > sampleRate * 25) frames /= 2;
  return static_cast<uint16_t>(frames);
}

}  // namespace

bool SdlAudioOutput::open(const AudioFormat& format, AudioSource& source, uint64_t firstSample) {
  close();
  // A failure is reported by the show as one line of its own.
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = format.sampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(format.channels);
  want.samples = callbackFrames(format.sampleRate);
  want.callback = &SdlAudioOutput::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  source_ = &source;
  lastWords_.clear();
  lastWordsUsed_ = 0;
  channels_ = format.channels;
  sampleRate_ = format.sampleRate;
  // 4 ms: long enough to take the step out of a waveform cut anywhere,
  // short enough to be heard as the music going on.
  fadeInFrames_ = firstSample > 0 ? static_cast<size_t>(format.sampleRate / 250) : 0;
  fadeInDone_ = 0;
  // No changes allowed: SDL converts to whatever the device wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    source_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    // The device opens paused: no callback runs before this.
    std::lock_guard lock(positionMutex_);
    position_.open(format.sampleRate, have.samples, clockNs_(), firstSample);
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::release() {
  if (device_ == 0 || source_ == nullptr) return;
  // Twice the engine's fade, so the whole of it is taken whatever it is.
  const auto frames = static_cast<size_t>(sampleRate_ / 100);
  SDL_LockAudioDevice(device_);
  lastWords_.assign(frames * static_cast<size_t>(channels_), 0);
  lastWordsUsed_ = 0;
  source_->render(lastWords_.data(), frames);
  source_ = nullptr;
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  device_ = 0;
  source_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::pause(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOutput::fadeIn(int16_t* samples, size_t frames) {
  const auto channels = static_cast<size_t>(channels_);
  for (size_t f = 0; f < frames && fadeInDone_ < fadeInFrames_; ++f, ++fadeInDone_) {
    const double gain = static_cast<double>(fadeInDone_) / static_cast<double>(fadeInFrames_);
    for (size_t c = 0; c < channels; ++c)
      samples[f * channels + c] = static_cast<int16_t>(samples[f * channels + c] * gain);
  }
}

void SdlAudioOutput::callback(void* self, Uint8* stream, int bytes) {
  auto& out = *static_cast<SdlAudioOutput*>(self);
  const size_t frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * static_cast<size_t>(out.channels_));
  auto* samples = reinterpret_cast<int16_t*>(stream);
  if (out.source_ == nullptr) {
    const size_t count = frames * static_cast<size_t>(out.channels_);
    const size_t given = std::min(count, out.lastWords_.size() - out.lastWordsUsed_);
    std::copy_n(out.lastWords_.begin() + static_cast<std::ptrdiff_t>(out.lastWordsUsed_), given, samples);
    std::fill_n(samples + given, count - given, int16_t{0});
    out.lastWordsUsed_ += given;
    scaleSamples(samples, given, out.gainPercent_);
    return;
  }
  out.source_->render(samples, frames);
  out.fadeIn(samples, frames);
  scaleSamples(samples, frames * static_cast<size_t>(out.channels_), out.gainPercent_);
  const int64_t now = out.clockNs_();
  std::lock_guard lock(out.positionMutex_);
  out.position_.handedOver(frames, now);
}

uint64_t SdlAudioOutput::audibleSampleAt(int64_t showNs, int64_t nowNs) const {
  std::lock_guard lock(positionMutex_);
  return position_.sampleAt(showNs, nowNs);
}

}  // namespace vantrel
