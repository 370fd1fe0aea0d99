// SPDX-License-Identifier: GPL-2.0-or-later
// A module file of any bytes through the whole path the show takes: the
// engine reads it (layout check, song check in a child), and a module it
// takes is played for up to 10 s of music. Nothing may end the process.
#include <cstdint>
#include <vector>

#include "data/driver_pack.h"
#include "display/data_files.h"
#include "fuzz_data_dir.h"
#include "host/headless/headless_host.h"
#include "sound/driver_image.h"
#include "sound/xmp_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantrel;
  static const bool packWritten = [] {
    const std::vector<uint8_t> pack = data::buildDriverPack();
    fuzz::writeDataFile("Vantrel.002", pack.data(), pack.size());
    return true;
  }();
  (void)packWritten;
  fuzz::writeDataFile("Vantrel.003", data, size);

  HeadlessHost host;
  DataFiles files(fuzz::dataDir());
  XmpEngine engine(host, files);
  if (engine.loadDeviceDriver("Vantrel.002", kDriverOffsetForKey[0], 44, 4096, -1, 255, 255) != 0) std::abort();
  uint16_t flags = 0;
  ModuleHeader header{};
  engine.readModule(files.openHandle("Vantrel.003"), 0, flags, header);
  files.closeAll();
  if (flags != 0) return 0;
  engine.openSoundOutput(4, 1);
  engine.beginSong();
  engine.setSongVolume(63);
  std::vector<int16_t> block(4096 * 2);
  for (int i = 0; i < 10 * 44100 / 4096; ++i) {
    engine.render(block.data(), 4096);
    (void)engine.songOrder(255, host.nowNs());
  }
  return 0;
}
