// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/xmp_engine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include "sound/driver_file.h"
#include "sound/gdm_check.h"
#include "sound/module_file.h"
#include "sound/xmp_song_facts.h"

namespace vantrel {
namespace {

constexpr int kDeviceDoesNotRespond = 6;

// Module codes.
constexpr uint16_t kModuleCorrupt = 1;
constexpr uint16_t kModuleTypeUnknown = 2;
constexpr uint16_t kModuleBadFormat = 3;
constexpr uint16_t kModuleOutOfMemory = 4;

// How long a stopped song takes to fall silent: long enough that the step
// to silence is no click, short enough to be heard as a stop.
constexpr double kFadeOutSeconds = 0.005;

// About 0.7 s at 44.1 kHz: far more than any moment the show asks about.
constexpr size_t kMostFramesAhead = 32768;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

uint16_t moduleCodeFor(int xmpResult) {
  switch (-xmpResult) {
    case XMP_ERROR_FORMAT: return kModuleBadFormat;
    // Loading from memory meets no file system: a system error there is
    // an allocation that failed.
    case XMP_ERROR_SYSTEM: return kModuleOutOfMemory;
    default: return kModuleCorrupt;
  }
}

CheckFormat checkFormatOf(const std::optional<DriverImage>& driver) {
  return driver ? CheckFormat{driver->sampleRate, driver->channels == 1} : CheckFormat{};
}

// The song's check for this module and format: the one kept, the one
// prepared, or a new one.
std::shared_ptr<SongCheck> checkFor(const std::vector<uint8_t>& module, const CheckFormat& format,
                                    const SongCheckLimits& limits,
                                    std::initializer_list<const std::optional<CheckedSong>*> known) {
  for (const std::optional<CheckedSong>* song : known)
    if (song && *song && (*song)->module == module && (*song)->format == format) return (*song)->check;
  return std::make_shared<SongCheck>(module, format, limits);
}

// The player's settings for a driver image (none yet: the defaults).
PlayerSettings playerSettings(const std::optional<DriverImage>& driver, bool heard) {
  PlayerSettings settings;
  if (driver) {
    settings.sampleRate = driver->sampleRate;
    settings.mono = driver->channels == 1;
    settings.separation = driver->separation;
  }
  // Music nobody hears is only there for its timeline: which sample each
  // tick starts at follows from the rate, tempo and speed alone, never
  // from the mixing, so it is mixed silent and as cheaply as libxmp can.
  settings.muted = !heard;
  settings.interpolation = settings.muted || !driver ? XMP_INTERP_NEAREST : xmpInterpolation(driver->interpolation);
  // setSongVolume(63), as the show sets it.
  settings.volume = 100;
  return settings;
}

}  // namespace

int xmpInterpolation(Interpolation interpolation) {
  switch (interpolation) {
    case Interpolation::None: return XMP_INTERP_NEAREST;
    case Interpolation::Linear: return XMP_INTERP_LINEAR;
    case Interpolation::Spline: return XMP_INTERP_SPLINE;
  }
  return XMP_INTERP_LINEAR;
}

XmpEngine::XmpEngine(Host& host, DataFiles& files) : host_(host), files_(files), context_(xmp_create_context()) {
  if (!context_) throw std::bad_alloc();
}

XmpEngine::~XmpEngine() {
  endSong();
  closeSoundOutput();
  releaseModule();
  releaseDeviceDriver();
  xmp_free_context(context_);
}

int XmpEngine::loadDeviceDriver(const std::string& file, uint32_t offset, int, int, int, int, int) {
  DriverImage image;
  if (const int code = readDriverImage(files_, file, offset, image)) return code;

  // The device has to answer now, while the show can still say so.
  {
    std::lock_guard lock(mutex_);
    outputChannels_ = image.channels;
  }
  if (!host_.startAudio(outputFormatOf(image), *this)) return kDeviceDoesNotRespond;
  host_.stopAudio();

  std::lock_guard lock(mutex_);
  driver_ = image;
  return 0;
}

void XmpEngine::prepareSong(const std::string& driverFile, uint32_t offset, const std::string& moduleFile) {
  DriverImage image;
  if (readDriverImage(files_, driverFile, offset, image) != 0) return;
  const auto path = files_.find(moduleFile);
  if (!path) return;
  File file(std::fopen(path->c_str(), "rb"), &std::fclose);
  if (!file) return;
  CheckedSong run;
  try {
    ModuleBytes read = readModuleFile(file.get(), 0);
    if (read.outcome != ModuleBytes::Outcome::Read) return;
    run.module = std::move(read.bytes);
  } catch (const std::bad_alloc&) {
    return;
  }
  if (checkGdm(run.module) != GdmVerdict::Sound) return;
  run.format = checkFormatOf(image);
  run.check = checkFor(run.module, run.format, checkLimits_, {checkedSong_});
  std::lock_guard lock(mutex_);
  prepared_ = std::move(run);
}

void XmpEngine::readModule(int fileHandle, uint32_t fileOffset, uint16_t& flags, ModuleHeader& header) {
  header.fill(0);
  std::FILE* file = files_.handle(fileHandle);
  if (!file) {
    flags = kModuleTypeUnknown;
    return;
  }
  ModuleBytes read;
  try {
    read = readModuleFile(file, fileOffset);
  } catch (const std::bad_alloc&) {
    flags = kModuleOutOfMemory;
    return;
  }
  const std::vector<uint8_t>& bytes = read.bytes;
  std::copy_n(bytes.begin(), std::min(bytes.size(), header.size()), header.begin());
  switch (read.outcome) {
    case ModuleBytes::Outcome::Read: break;
    case ModuleBytes::Outcome::Empty: flags = kModuleTypeUnknown; return;
    // Refused with its size before it was opened; a file grown since is
    // more than the engine takes memory for.
    case ModuleBytes::Outcome::TooLarge: flags = kModuleOutOfMemory; return;
    case ModuleBytes::Outcome::Unreadable: flags = kModuleCorrupt; return;
  }

  if (const GdmVerdict verdict = checkGdm(bytes); verdict != GdmVerdict::Sound) {
    flags = verdict == GdmVerdict::NotGdm ? kModuleBadFormat : kModuleCorrupt;
    return;
  }

  const bool heard = host_.audioHeard();
  std::lock_guard lock(mutex_);
  endPlayer();
  if (moduleLoaded_) xmp_release_module(context_);
  moduleLoaded_ = false;
  settings_ = playerSettings(driver_, heard);
  checkedFormat_ = checkFormatOf(driver_);
  // Only the load is waited for: the check plays on ahead of the player.
  check_ = checkFor(bytes, checkedFormat_, checkLimits_, {checkedSong_, &prepared_});
  prepared_.reset();
  if (checkedSong_) *checkedSong_ = CheckedSong{bytes, checkedFormat_, check_};
  if (!check_->loaded()) {
    check_.reset();
    flags = kModuleCorrupt;
    return;
  }
  const int result = xmp_load_module_from_memory(context_, bytes.data(), static_cast<long>(bytes.size()));
  moduleLoaded_ = result == 0;
  flags = moduleLoaded_ ? 0 : moduleCodeFor(result);
}

int XmpEngine::openSoundOutput(uint8_t, uint8_t) {
  const bool hostHears = host_.audioHeard();
  std::optional<DriverImage> image;
  {
    std::lock_guard lock(mutex_);
    if (!driver_ || !moduleLoaded_ || outputOpen_) return 1;
    image = driver_;
    // Only what the check played may be played.
    if (checkFormatOf(driver_) != checkedFormat_) check_.reset();
    settings_ = playerSettings(driver_, hostHears);
    if (!startPlayer(context_, settings_)) return 1;
    playerStarted_ = true;
    skippingMix_ = false;
    ticksPlayed_ = 0;
    outputChannels_ = image->channels;
    handedOut_ = 0;
    ahead_.clear();
    aheadUsed_ = 0;
  }
  if (!host_.startAudio(outputFormatOf(*image), *this)) {
    std::lock_guard lock(mutex_);
    endPlayer();
    return kDeviceDoesNotRespond;
  }
  outputOpen_ = true;
  return 0;
}

void XmpEngine::beginSong() {
  std::lock_guard lock(mutex_);
  if (!playerStarted_) return;
  positions_.clear();
  levels_.clear();
  endsPassed_ = 0;
  fadeOut_.clear();
  fadeOutUsed_ = 0;
  playing_ = true;
}

int XmpEngine::setSongVolume(uint8_t volume) {
  // The engine's 0..63 onto libxmp's 0..100 (its full, unamplified level).
  const int level = static_cast<int>(std::lround(std::min<int>(volume, 63) * 100.0 / 63.0));
  std::lock_guard lock(mutex_);
  if (!playerStarted_) return 1;
  return xmp_set_player(context_, XMP_PLAYER_VOLUME, level) == 0 ? 0 : 1;
}

AudiblePosition XmpEngine::positionHeardAt(int64_t showNs) { return heardAt(showNs).position; }

XmpEngine::Heard XmpEngine::heardAt(int64_t showNs) {
  // Asked before locking: a live host may take its device's lock for this.
  const uint64_t sample = host_.audibleSampleAt(showNs);
  std::lock_guard lock(mutex_);
  if (!playing_) return {};
  // The map answers for a sample once the tick after it is known. Moments
  // are a few retraces ahead at most; the bound only keeps a wild one from
  // rendering the song out.
  while (handedOut_ + aheadFrames() <= sample && aheadFrames() < kMostFramesAhead && playNextTick()) {
  }
  return {true, positions_.at(sample), levels_.at(sample)};
}

uint8_t XmpEngine::songOrder(uint8_t, int64_t heardAtNs) { return positionHeardAt(heardAtNs).order; }
uint8_t XmpEngine::songRow(int64_t heardAtNs) { return positionHeardAt(heardAtNs).row; }

int XmpEngine::songEndsPassed() {
  std::lock_guard lock(mutex_);
  return endsPassed_;
}

void XmpEngine::endSong() {
  std::lock_guard lock(mutex_);
  takeFadeOut();
  playing_ = false;
  positions_.clear();
  levels_.clear();
  endPlayer();
}

void XmpEngine::closeSoundOutput() {
  if (!outputOpen_) return;
  host_.stopAudio();
  outputOpen_ = false;
}

void XmpEngine::releaseModule() {
  std::lock_guard lock(mutex_);
  endPlayer();
  if (moduleLoaded_) xmp_release_module(context_);
  moduleLoaded_ = false;
}

void XmpEngine::releaseDeviceDriver() {
  // Without its driver no output can go on.
  closeSoundOutput();
  std::lock_guard lock(mutex_);
  driver_.reset();
}

SongPatterns XmpEngine::songPatterns() const {
  std::lock_guard lock(mutex_);
  return moduleLoaded_ ? readSongPatterns(context_) : SongPatterns{};
}

std::optional<DriverImage> XmpEngine::driver() const {
  std::lock_guard lock(mutex_);
  return driver_;
}

void XmpEngine::endPlayer() {
  if (!playerStarted_) return;
  xmp_end_player(context_);
  playerStarted_ = false;
  playing_ = false;
  ahead_.clear();
  aheadUsed_ = 0;
}

size_t XmpEngine::aheadFrames() const { return ahead_.size() / static_cast<size_t>(outputChannels_) - aheadUsed_; }

void XmpEngine::takeFadeOut() {
  fadeOut_.clear();
  fadeOutUsed_ = 0;
  if (!playing_ || !driver_) return;
  const auto channels = static_cast<size_t>(outputChannels_);
  const auto frames = static_cast<size_t>(std::lround(kFadeOutSeconds * driver_->sampleRate));
  // What was rendered ahead, then as many more ticks as it takes; these
  // are never handed out as music, so no position is noted for them.
  const auto ahead = ahead_.begin() + static_cast<std::ptrdiff_t>(aheadUsed_ * channels);
  fadeOut_.assign(ahead, ahead + static_cast<std::ptrdiff_t>(std::min(frames, aheadFrames()) * channels));
  while (fadeOut_.size() < frames * channels) {
    if (xmp_play_frame(context_) != 0) break;
    xmp_frame_info info;
    xmp_get_frame_info(context_, &info);
    const auto* tick = static_cast<const int16_t*>(info.buffer);
    const size_t tickFrames = static_cast<size_t>(info.buffer_size) / (sizeof(int16_t) * channels);
    if (tickFrames == 0) break;
    const size_t n = std::min(frames - fadeOut_.size() / channels, tickFrames);
    fadeOut_.insert(fadeOut_.end(), tick, tick + n * channels);
  }
  // A raised-cosine from full level to silence.
  const size_t taken = fadeOut_.size() / channels;
  for (size_t frame = 0; frame < taken; ++frame) {
    const double gain =
        0.5 + 0.5 * std::cos(std::numbers::pi * static_cast<double>(frame + 1) / static_cast<double>(taken));
    for (size_t c = 0; c < channels; ++c) {
      int16_t& sample = fadeOut_[frame * channels + c];
      sample = static_cast<int16_t>(std::lround(sample * gain));
    }
  }
}

bool XmpEngine::playNextTick() {
  if (!playing_) return false;
  if (!check_ || check_->ticksPassed(ticksPlayed_ + 1) <= ticksPlayed_ || xmp_play_frame(context_) != 0) {
    endsPassed_ = INT_MAX;
    return false;
  }
  xmp_frame_info info;
  xmp_get_frame_info(context_, &info);
  ++ticksPlayed_;
  endsPassed_ = std::max(endsPassed_, info.loop_count);
  const auto channels = static_cast<size_t>(outputChannels_);
  ahead_.erase(ahead_.begin(), ahead_.begin() + static_cast<std::ptrdiff_t>(aheadUsed_ * channels));
  aheadUsed_ = 0;
  positions_.record(handedOut_ + aheadFrames(), {static_cast<uint8_t>(info.pos), static_cast<uint8_t>(info.row)});
  levels_.record(handedOut_ + aheadFrames(), channelLevels(info));
  const auto* tick = static_cast<const int16_t*>(info.buffer);
  const size_t frames = static_cast<size_t>(info.buffer_size) / (sizeof(int16_t) * channels);
  ahead_.insert(ahead_.end(), tick, tick + frames * channels);
  return frames > 0;
}

void XmpEngine::skipMix(bool skip) {
  // Music nobody hears is unmixed already.
  if (skip == skippingMix_ || !playerStarted_ || settings_.muted) return;
  skippingMix_ = skip;
  // Both take effect from the next tick; the voices' sample positions move
  // alike either way, and the volume ramps are whole again after a tick.
  xmp_set_player(context_, XMP_PLAYER_INTERP, skip ? XMP_INTERP_NEAREST : settings_.interpolation);
  for (int channel = 0; channel < XMP_MAX_CHANNELS; ++channel) xmp_channel_mute(context_, channel, skip ? 1 : 0);
}

void XmpEngine::render(int16_t* samples, size_t frames) {
  // Asked before locking, as the host is never called with the lock held.
  const bool skip = host_.audioSkippable();
  std::lock_guard lock(mutex_);
  skipMix(skip);
  const auto channels = static_cast<size_t>(outputChannels_);
  while (frames > 0) {
    if (aheadFrames() == 0 && !playNextTick()) {
      const size_t fading = std::min(frames, fadeOut_.size() / channels - fadeOutUsed_);
      std::copy_n(fadeOut_.begin() + static_cast<std::ptrdiff_t>(fadeOutUsed_ * channels), fading * channels, samples);
      fadeOutUsed_ += fading;
      std::fill_n(samples + fading * channels, (frames - fading) * channels, int16_t{0});
      handedOut_ += frames;
      return;
    }
    const size_t n = std::min(frames, aheadFrames());
    std::copy_n(ahead_.data() + aheadUsed_ * channels, n * channels, samples);
    samples += n * channels;
    frames -= n;
    aheadUsed_ += n;
    handedOut_ += n;
  }
}

}  // namespace vantrel
