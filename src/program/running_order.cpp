// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/running_order.h"

#include "display/logo_scan.h"
#include "display/palette.h"
#include "scenes/scenes.h"
#include "show/data_file_names.h"
#include "show/end_screen.h"
#include "show/scene_palette.h"
#include "show/sound_menu.h"
#include "show/sound_setup.h"

namespace vantrel {
namespace {

constexpr uint8_t kOutputOption = 1;

// Where the scenes' drifts start: the positions stay 0.
void setDriftsAndFadeStep(ShowState& s) {
  s.drift1.index = 30;
  s.drift2.index = 50;
  s.drift3.index = 70;
  s.drift4.index = 90;
  s.driftX.step = 1;
  s.driftY.step = 2;
  s.drift1.step = 1;
  s.drift2.step = 2;
  s.drift3.step = 3;
  s.drift4.step = 4;
  s.fadeStep = 3;
}

}  // namespace

void runShow(Show& show) {
  Machine& pc = show.pc;
  Vga& vga = pc.vga();
  SavedPalette& store = show.state.palette;

  // The title goes onto the text screen as DOS left it, then fades away.
  vga.printLine(kTitleLine);
  vga.printLine(kCreditsLine);
  savePalette(pc, store, SaveMode::KeepShown);
  fadePalette(pc, store, FadeMode::OutToBlack);

  scanLogo(pc, kLogoPicture, store, show.state.logo);
  chooseSoundDevice(show);

  vga.clearFrameBuffer();
  vga.dac().setWriteIndex(0);
  for (int i = 0; i < 768; ++i) vga.dac().writeData(0);
  setDriftsAndFadeStep(show.state);

  setUpSound(show, kModuleFile, kOutputOption);

  // Saved unseen: every scene starts from this store and a black DAC. The
  // frame buffer is the byte target from here on; the emulated adapter has
  // no other.
  writeScenePalette(vga.dac());
  savePalette(pc, store, SaveMode::BlankToBlack);

  playScene1(show);
  playScene2(show);
  playScene3(show);
  playScene4(show);
  playScene5(show);
}

}  // namespace vantrel
