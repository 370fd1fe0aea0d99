// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The set-up's own calls that get the song going, for tests that drive the
// music engine without the show: the driver for a menu key, the module,
// then the output and the song's start.
#include <cstdint>

#include "display/data_files.h"
#include "sound/driver_image.h"
#include "sound/music_engine.h"

namespace vantrel::testing {

struct SongRead {
  int driverStatus = 0;      // what loading the driver answered; 0: loaded
  uint16_t moduleFlags = 0;  // what reading the module answered; 0: it plays
};

// Loads the driver that menu key `menuKey` (1 to 6) picks from
// "Vantrel.002", then reads "Vantrel.003" with it, as the set-up does.
inline SongRead readSong(MusicEngine& engine, DataFiles& files, int menuKey = 1) {
  SongRead read;
  read.driverStatus = engine.loadDeviceDriver("Vantrel.002", kDriverOffsetForKey[static_cast<size_t>(menuKey - 1)], 44,
                                              4096, -1, 255, 255);
  if (read.driverStatus != 0) return read;
  ModuleHeader header{};
  engine.readModule(files.openHandle("Vantrel.003"), 0, read.moduleFlags, header);
  files.closeAll();
  return read;
}

// Opens the output the set-up opens and starts the song; 0 when it opened.
inline int startSong(MusicEngine& engine) {
  const int status = engine.openSoundOutput(4, 1);
  if (status == 0) engine.beginSong();
  return status;
}

}  // namespace vantrel::testing
