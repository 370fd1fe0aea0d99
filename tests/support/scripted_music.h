// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A music engine for tests: answers songOrder and songRow from a script,
// a function of the host's retrace count and clock when asked, or of the
// moment the answer is for, and records the calls the show makes, so a test
// can drive any phase sequence.
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "sound/music_engine.h"

namespace vantrel {

struct SongPosition {
  uint8_t order = 0;
  uint8_t row = 0;
};

class ScriptedMusic : public MusicEngine {
 public:
  using Script = std::function<SongPosition(const Host& host)>;
  using HeardScript = std::function<SongPosition(int64_t heardAtNs)>;

  ScriptedMusic(const Host& host, Script script)
      : script_([&host, script = std::move(script)](int64_t) { return script(host); }) {}
  explicit ScriptedMusic(HeardScript script) : script_(std::move(script)) {}

  // Codes handed back by loadDeviceDriver and readModule.
  int driverCode = 0;
  uint16_t moduleCode = 0;
  ModuleHeader header{};           // copied out by readModule
  std::vector<std::string> calls;  // the operations in calling order (queries excluded)
  uint8_t openedChannels = 0;

  int loadDeviceDriver(const std::string& file, uint32_t offset, int, int, int, int, int) override {
    calls.push_back("loadDeviceDriver " + file + " " + std::to_string(offset));
    return driverCode;
  }
  bool hasExpandedMemory() override { return false; }
  void readModule(int, uint32_t, uint16_t& flags, ModuleHeader& out) override {
    calls.push_back("readModule");
    out = header;
    flags = moduleCode;
  }
  int openSoundOutput(uint8_t channels, uint8_t option) override {
    calls.push_back("openSoundOutput " + std::to_string(channels) + " " + std::to_string(option));
    openedChannels = channels;
    return 0;
  }
  void beginSong() override { calls.push_back("beginSong"); }
  int setSongVolume(uint8_t volume) override {
    calls.push_back("setSongVolume " + std::to_string(volume));
    return 0;
  }
  uint8_t songOrder(uint8_t, int64_t heardAtNs) override { return script_(heardAtNs).order; }
  uint8_t songRow(int64_t heardAtNs) override { return script_(heardAtNs).row; }
  void endSong() override { calls.push_back("endSong"); }
  void closeSoundOutput() override { calls.push_back("closeSoundOutput"); }
  void releaseModule() override { calls.push_back("releaseModule"); }
  void releaseDeviceDriver() override { calls.push_back("releaseDeviceDriver"); }

 private:
  HeardScript script_;
};

}  // namespace vantrel
