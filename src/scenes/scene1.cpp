#include <array>

#include "display/logo_scan.h"
#include "display/palette.h"
#include "scenes/logo_plasma.h"
#include "scenes/phase.h"
#include "scenes/scenes.h"
#include "show/data_file_names.h"

namespace vantrel {
namespace {

// A pass that only tests Esc and asks the music where it is, with no
// retrace wait; the machine idles between such polls.
constexpr Phase waitWhile(uint8_t order, RepeatWhile repeat = RepeatWhile::Order, uint8_t row = 0) {
  Phase p;
  p.order = order;
  p.repeat = repeat;
  p.row = row;
  p.startLevel = kLevelKept;
  p.palette = PaletteStep::None;
  p.waitsForRetrace = false;
  return p;
}

constexpr Phase plasma(uint8_t order, int16_t startLevel, PaletteStep palette, RepeatWhile repeat, uint8_t row = 0) {
  Phase p;
  p.order = order;
  p.draw = drawLogoPlasma;
  p.drifts = kDrifts1to4;
  p.startLevel = startLevel;
  p.palette = palette;
  p.repeat = repeat;
  p.row = row;
  return p;
}

// Nothing is drawn; the palette strobes towards white, and Esc goes unseen.
constexpr Phase strobe(uint8_t order) {
  Phase p;
  p.order = order;
  p.startLevel = 60;
  p.palette = PaletteStep::Strobe;
  p.testsEsc = false;
  return p;
}

// Phases 2 to 4: the opening picture stands until order 2, row 48.
constexpr std::array<Phase, 3> kOpeningWait = {
    waitWhile(0),
    waitWhile(1),
    waitWhile(2, RepeatWhile::OrderBeforeRow, 48),
};

// Phases 6 to 10: the logo stands until order 3, row 32; then the plasma
// out of a white flash, plainly from order 4, and the strobe from row 48.
constexpr std::array<Phase, 5> kLogo = {
    waitWhile(2),
    waitWhile(3, RepeatWhile::OrderBeforeRow, 32),
    plasma(3, 63, PaletteStep::Flash, RepeatWhile::Order),
    plasma(4, kLevelKept, PaletteStep::None, RepeatWhile::OrderBeforeRow, 48),
    strobe(4),
};

}  // namespace

void playScene1(Show& show) {
  Machine& pc = show.pc;
  const SavedPalette& store = show.state.palette;
  SceneLocals locals;

  show.phaseStarted(1, 1);
  loadPicture(pc.files(), kOpeningPicture, pc.vga().frameBuffer());
  fadePalette(pc, store, 1);
  playPhases(show, 1, kOpeningWait, locals, 2);

  show.phaseStarted(1, 5);
  fadePalette(pc, store, 2);
  loadPicture(pc.files(), kLogoPicture, pc.vga().frameBuffer());
  fadePalette(pc, store, 1);
  playPhases(show, 1, kLogo, locals, 6);

  // Scene 2 starts from a cleared screen.
  show.phaseStarted(1, 11);
  pc.vga().clearFrameBuffer();
}

}  // namespace vantrel
