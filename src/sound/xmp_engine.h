// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The music engine on libxmp. The driver image picks the output; the module
// is played one tick at a time as the host pulls audio, and every tick's
// first sample is noted with its order and row, so the position the show
// asks for is the one heard at the moment it names, not the one being
// rendered. A moment ahead of what was rendered has its ticks rendered
// then and kept for the host.
//
// Threads: the host may pull audio on its own thread. One mutex guards the
// player and the position map; the host is never called with it held, so
// a host that waits for its audio thread cannot deadlock against it.
#include <xmp.h>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "display/data_files.h"
#include "host/host.h"
#include "sound/audible_position.h"
#include "sound/channel_levels.h"
#include "sound/driver_image.h"
#include "sound/heard_music.h"
#include "sound/music_engine.h"
#include "sound/song_check.h"
#include "sound/song_patterns.h"

namespace vantrel {

// libxmp's interpolation setting for the one a driver image names.
int xmpInterpolation(Interpolation interpolation);

// A song and its check (done or under way), with the format it checks:
// a program that plays the show again (a seek replays it from its start)
// keeps this and does not check the same song twice.
struct CheckedSong {
  std::vector<uint8_t> module;
  CheckFormat format;
  std::shared_ptr<SongCheck> check;
};

class XmpEngine : public MusicEngine, public AudioSource, public HeardMusic {
 public:
  XmpEngine(Host& host, DataFiles& files);
  // Stops the song and the output first, so Ctrl+C or a closed window that
  // unwinds through main leaves nothing playing.
  ~XmpEngine() override;
  XmpEngine(const XmpEngine&) = delete;
  XmpEngine& operator=(const XmpEngine&) = delete;

  // The image decides rate and channels; the rate setting, buffer size and
  // port settings have nothing to choose here. The device is opened once
  // and closed again to prove it answers, then opened for good by
  // openSoundOutput, so a failed module load leaves no device open.
  int loadDeviceDriver(const std::string& file, uint32_t offset, int rateSetting, int bufferSize, int baseIo, int irq,
                       int dma) override;
  // Starts the module's check in that driver's format, so it runs while
  // the menu fades; readModule takes it up when the file and the format
  // are still the same.
  void prepareSong(const std::string& driverFile, uint32_t offset, const std::string& moduleFile) override;
  bool hasExpandedMemory() override { return false; }
  void readModule(int fileHandle, uint32_t fileOffset, uint16_t& flags, ModuleHeader& header) override;
  // libxmp mixes every channel of the module, so the channel count only
  // tells the show's intent; the option has no choice to make either.
  int openSoundOutput(uint8_t channels, uint8_t option) override;
  void beginSong() override;
  int setSongVolume(uint8_t volume) override;
  // Which position to report has only one answer here: the current one.
  uint8_t songOrder(uint8_t which, int64_t heardAtNs) override;
  uint8_t songRow(int64_t heardAtNs) override;
  int songEndsPassed() override;
  void endSong() override;
  void closeSoundOutput() override;
  void releaseModule() override;
  void releaseDeviceDriver() override;

  void render(int16_t* samples, size_t frames) override;

  // Where the song's check is kept and looked up, across engines.
  void keepCheckedSongIn(std::optional<CheckedSong>& checkedSong) { checkedSong_ = &checkedSong; }
  // The limits the checks this engine starts run under.
  void limitChecks(const SongCheckLimits& limits) { checkLimits_ = limits; }

  std::optional<DriverImage> driver() const override;
  SongPatterns songPatterns() const override;
  Heard heardAt(int64_t showNs) override;

 private:
  AudiblePosition positionHeardAt(int64_t showNs);
  bool playNextTick();         // with the mutex held
  void skipMix(bool skip);     // with the mutex held; appends the tick to ahead_
  void endPlayer();            // with the mutex held
  size_t aheadFrames() const;  // with the mutex held
  void takeFadeOut();          // with the mutex held, while the song plays

  Host& host_;
  DataFiles& files_;
  xmp_context context_;

  mutable std::mutex mutex_;
  std::optional<DriverImage> driver_;
  bool moduleLoaded_ = false;
  bool playerStarted_ = false;
  bool playing_ = false;  // between beginSong and endSong
  int outputChannels_ = 2;
  uint64_t handedOut_ = 0;  // frames given to the host since the output opened
  // Rendered and not yet handed out, interleaved, from frame aheadUsed_ on.
  std::vector<int16_t> ahead_;
  size_t aheadUsed_ = 0;
  AudiblePositionMap positions_;
  ChannelLevelMap levels_;
  // What follows the last frame handed out when the song stops: the music
  // itself for a few milliseconds, faded to silence, so the stop never
  // cuts a waveform mid-cycle.
  std::vector<int16_t> fadeOut_;
  size_t fadeOutUsed_ = 0;
  int endsPassed_ = 0;  // as far as rendered
  // The player's settings for the song loaded.
  PlayerSettings settings_;
  // The song's check; the player plays no tick it has not passed, and
  // none at all without one.
  std::shared_ptr<SongCheck> check_;
  CheckFormat checkedFormat_;
  uint64_t ticksPlayed_ = 0;

  // A check started by prepareSong.
  std::optional<CheckedSong> prepared_;
  std::optional<CheckedSong>* checkedSong_ = nullptr;
  SongCheckLimits checkLimits_;

  // Mixing left out while the host says nobody will miss it (a replay far
  // from its target): every channel muted, the cheapest interpolation.
  bool skippingMix_ = false;

  bool outputOpen_ = false;  // only touched by the show's thread
};

}  // namespace vantrel
