// SPDX-License-Identifier: GPL-2.0-or-later
#include "show/sound_menu.h"

#include "display/palette.h"
#include "host/program_end.h"
#include "show/data_file_names.h"
#include "sound/driver_image.h"

namespace vantrel {

// Turns one key press into a driver offset, with palette fades on either side of the choice. The
// offset stays in the shared state, where the sound set-up reads it, so chooseSoundDevice has to
// run before setUpSound.
std::optional<uint32_t> driverOffsetForKey(const std::string& key) {
  // Key "3" matches at i = 2 and gives 55707; a longer string such as "12" matches nothing.
  for (size_t i = 0; i < kDriverOffsetForKey.size(); ++i)
    if (key == std::string(1, static_cast<char>('1' + i))) return kDriverOffsetForKey[i];
  return std::nullopt;
}

void chooseSoundDevice(Show& show) {
  Machine& pc = show.pc;
  Vga& vga = pc.vga();
  Dac& dac = vga.dac();

  for (int i = 0; i < 768; ++i) dac.writeData(0);

  // A short or missing palette file reads as 0 past its end.
  const ByteFile menuPalette(pc.files(), kMenuPalette, kPaletteLimit);
  dac.setWriteIndex(0);
  // byteAt counts from 1: three bytes for each of the 256 entries.
  for (long p = 1; p <= 768; ++p) dac.writeData(menuPalette.byteAt(p));

  // White comes before the picture is loaded, so the load stays unseen.
  savePalette(pc, show.state.palette, SaveMode::BlankToWhite);
  loadPicture(pc.files(), kMenuPicture, vga.frameBuffer());
  fadePalette(pc, show.state.palette, FadeMode::InFromWhite);

  std::string key;
  while (key.empty()) key = pc.readKey();

  const std::optional<uint32_t> offset = driverOffsetForKey(key);
  if (!offset) {
    vga.setTextMode();
    vga.set80Columns();
    vga.printLine(kDeclineMessage);
    throw ProgramEnd{1, ""};
  }
  show.state.driverOffset = static_cast<int32_t>(*offset);
  show.music.prepareSong(kDriverPack, *offset, kModuleFile);
  fadePalette(pc, show.state.palette, FadeMode::OutToBlack);
}

}  // namespace vantrel
