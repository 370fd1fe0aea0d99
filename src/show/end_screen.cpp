// SPDX-License-Identifier: GPL-2.0-or-later
#include "show/end_screen.h"

#include "display/palette.h"
#include "host/program_end.h"

namespace vantrel {

void showEndScreen(Show& show) {
  MusicEngine& music = show.music;
  music.endSong();
  music.closeSoundOutput();
  music.releaseModule();
  music.releaseDeviceDriver();

  Vga& vga = show.pc.vga();
  vga.setTextMode();
  savePalette(show.pc, show.state.palette, SaveMode::BlankToBlack);
  vga.set80Columns();
  vga.clearTextScreen();
  vga.printLine(kTitleLine);
  vga.printLine(kCreditsLine);
  vga.printLine(kClosingLine);
  fadePalette(show.pc, show.state.palette, FadeMode::InFromBlack);
  // On the original machine the text stayed at the prompt.
  show.pc.holdLastPicture();
  throw ProgramEnd{0, {}};
}

}  // namespace vantrel
