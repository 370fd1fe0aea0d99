// SPDX-License-Identifier: GPL-2.0-or-later
#include <array>

#include "display/palette.h"
#include "scenes/scene1_plasma.h"
#include "scenes/scenes.h"
#include "show/data_file_names.h"
#include "show/phase.h"

namespace vantrel {
namespace {

constexpr auto kWaitingPass = PaletteStep::None;

// Phases 2 to 4: the opening picture stands until order 2, row 48. Each
// pass only tests Esc and asks the music where it is, with no retrace wait;
// the machine idles between such polls.
constexpr std::array<Phase, 3> kOpeningWait = {{
    {.order = 0, .startLevel = kLevelKept, .palette = kWaitingPass, .waitsForRetrace = false},
    {.order = 1, .startLevel = kLevelKept, .palette = kWaitingPass, .waitsForRetrace = false},
    {.order = 2,
     .startLevel = kLevelKept,
     .repeat = RepeatWhile::OrderBeforeRow,
     .row = 48,
     .palette = kWaitingPass,
     .waitsForRetrace = false},
}};

// Phases 6 to 10: the logo stands until order 3, row 32; then the plasma
// out of a white flash, plainly from order 4, and from row 48 the strobe,
// which draws nothing, strobes the palette towards white and leaves Esc
// unseen.
constexpr std::array<Phase, 5> kLogo = {{
    {.order = 2, .startLevel = kLevelKept, .palette = kWaitingPass, .waitsForRetrace = false},
    {.order = 3,
     .startLevel = kLevelKept,
     .repeat = RepeatWhile::OrderBeforeRow,
     .row = 32,
     .palette = kWaitingPass,
     .waitsForRetrace = false},
    {.order = 3, .draw = drawLogoPlasma, .drifts = kDrifts1to4, .startLevel = 63, .palette = PaletteStep::Flash},
    {.order = 4,
     .draw = drawLogoPlasma,
     .drifts = kDrifts1to4,
     .startLevel = kLevelKept,
     .repeat = RepeatWhile::OrderBeforeRow,
     .row = 48,
     .palette = PaletteStep::None},
    {.order = 4, .startLevel = 60, .palette = PaletteStep::Strobe, .testsEsc = false},
}};

}  // namespace

// The picture's entry (1), the fade to the logo (5) and the clearing for
// scene 2 (11) are phases of their own around the two tables.
extern const int kScene1Phases = 3 + static_cast<int>(kOpeningWait.size() + kLogo.size());

void playScene1(Show& show) {
  Machine& pc = show.pc;
  const SavedPalette& store = show.state.palette;
  SceneLocals locals;

  show.phaseStarted(1, 1);
  loadPicture(pc.files(), kOpeningPicture, pc.vga().frameBuffer());
  fadePalette(pc, store, FadeMode::InFromBlack);
  playPhases(show, 1, kOpeningWait, locals, 2);

  show.phaseStarted(1, 5);
  fadePalette(pc, store, FadeMode::OutToBlack);
  loadPicture(pc.files(), kLogoPicture, pc.vga().frameBuffer());
  fadePalette(pc, store, FadeMode::InFromBlack);
  playPhases(show, 1, kLogo, locals, 6);

  // Scene 2 starts from a cleared screen.
  show.phaseStarted(1, 11);
  pc.vga().clearFrameBuffer();
}

}  // namespace vantrel
