// SPDX-License-Identifier: GPL-2.0-or-later
#include "show/sound_setup.h"

#include <algorithm>

#include "host/program_end.h"
#include "show/data_file_names.h"
#include "sound/driver_image.h"
#include "sound/module_file.h"
#include "sound/sound_messages.h"

namespace vantrel {
namespace {

// Brings up the music in a fixed order: driver, module, output, song. A failed driver or module
// load is reported in text mode and ends the program by an exception, so the code after each check
// can count on that step having worked. The driver offset is read from the shared state and must
// have been chosen beforehand, and the module's header decides how many channels the output is
// opened with.
constexpr int kPanMapSize = 32;
constexpr uint8_t kUnusedChannel = 255;
constexpr uint16_t kModuleOutOfMemory = 4;
// The pack's six images lie within its first 64 KiB.
constexpr SizeLimit kDriverPackLimit{kDriverPackSize, "driver pack"};

[[noreturn]] void fail(Vga& vga, const std::string& message) {
  vga.printLine(message);
  throw ProgramEnd{1, ""};
}

}  // namespace

int channelCount(const ModuleHeader& header) {
  const auto map = header.begin() + kPanMapOffset;
  // With 28 of the 32 entries at 255, the result is 4.
  return static_cast<int>(kPanMapSize - std::count(map, map + kPanMapSize, kUnusedChannel));
}

void setUpSound(Show& show, const std::string& moduleFile, uint8_t option) {
  // The engine's memory comes from the host's allocator: there is no DOS
  // memory pool to shrink first.
  MusicEngine& music = show.music;
  Vga& vga = show.pc.vga();
  DataFiles& files = show.pc.files();

  files.refuseUnfit(kDriverPack, kDriverPackLimit);
  const int driverCode =
      music.loadDeviceDriver(kDriverPack, static_cast<uint32_t>(show.state.driverOffset), 44, 4096, -1, 255, 255);
  // Text mode is set before the code is checked, so that this message and the module's both have a
  // text screen to appear on.
  vga.setTextMode();
  vga.set80Columns();
  if (driverCode != 0) fail(vga, driverMessage(driverCode));

  uint16_t flags = music.hasExpandedMemory() ? 1 : 0;
  files.refuseUnfit(moduleFile, kModuleLimit);
  const int handle = files.openHandle(moduleFile);
  // flags goes in as the expanded memory choice and comes back as the result, 0 for success.
  music.readModule(handle, 0, flags, show.state.moduleHeader);
  if (flags != 0) {
    if (flags == kModuleOutOfMemory) {
      music.releaseDeviceDriver();
      vga.clearTextScreen();
    }
    fail(vga, moduleMessage(flags));
  }

  const int channels = channelCount(show.state.moduleHeader);
  files.closeAll();
  music.openSoundOutput(static_cast<uint8_t>(channels), option);
  music.beginSong();
  music.setSongVolume(63);
  // Graphics mode comes last, once no message can follow.
  vga.setGraphicsMode();
}

}  // namespace vantrel
