// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdio>
#include <string>

#include "display/palette.h"
#include "host/program_end.h"
#include "show/end_screen.h"
#include "show/phase.h"

namespace vantrel {

void advanceDrifts(ShowState& s, const Phase& phase) {
  const Tables& t = s.tables;
  const uint8_t drifts = phase.drifts;
  const int16_t evenLimit = phase.wideEvenDrifts ? kLimitOddFast : kLimitEvenFast;
  if (drifts & kDriftX) advanceDrift(s.driftX, kLimitX, t.slowSteps);
  if (drifts & kDriftY) advanceDrift(s.driftY, kLimitY, t.slowSteps);
  if (drifts & kDrift1) advanceDrift(s.drift1, kLimitOddFast, t.fastSteps);
  if (drifts & kDrift2) advanceDrift(s.drift2, evenLimit, t.fastSteps);
  if (drifts & kDrift3) advanceDrift(s.drift3, kLimitOddFast, t.fastSteps);
  if (drifts & kDrift4) advanceDrift(s.drift4, evenLimit, t.fastSteps);
}

void takeDriftPositions(FrameTerms& terms, const ShowState& s) {
  terms.pX = s.driftX.position;
  terms.pY = s.driftY.position;
  terms.p1 = s.drift1.position;
  terms.p2 = s.drift2.position;
  terms.p3 = s.drift3.position;
  terms.p4 = s.drift4.position;
}

namespace {

void stepPalette(Show& show, PaletteStep step, int16_t& level) {
  SavedPalette& store = show.state.palette;
  switch (step) {
    case PaletteStep::RotateAndFade:
      rotateSavedPalette(store);
      writeFadedPalette(show.pc, store, level, show.state.fadeStep);
      break;
    case PaletteStep::Flash:
      if (level > 0) --level;
      writeLightenedPalette(show.pc, store, level);
      break;
    case PaletteStep::Strobe:
      level = level > 0 ? static_cast<int16_t>(level - 6) : int16_t(63);
      writeLightenedPalette(show.pc, store, level);
      break;
    case PaletteStep::None: break;
  }
}

void noteFrameMade(Show& show, const FrameTerms& terms, const SceneLocals& locals) {
  const ShowState& s = show.state;
  show.playing->made = {show.playing->begun,
                        show.pc.host().retraceCount(),
                        terms,
                        {s.driftX, s.driftY, s.drift1, s.drift2, s.drift3, s.drift4},
                        locals.level,
                        locals.revealLimit,
                        locals.scroll};
}

bool repeats(Show& show, const Phase& phase) {
  const uint8_t order = show.songOrder();
  switch (phase.repeat) {
    case RepeatWhile::Order: return order == phase.order;
    case RepeatWhile::OrderBeforeRow: {
      const uint8_t row = show.songRow();
      return order == phase.order && row < phase.row;
    }
    case RepeatWhile::OrderNotAtRow: {
      const uint8_t row = show.songRow();
      return order == phase.order && row != phase.row;
    }
  }
  return false;
}

// A song that passed its end twice while the phase still waits has shown
// every position it can reach from here: the wait would never end.
constexpr int kEndsPassedBeforeGivingUp = 2;

std::string awaitedPosition(const Phase& phase) {
  const std::string order = std::to_string(phase.order);
  if (phase.repeat == RepeatWhile::Order) return "the end of order " + order;
  return "order " + order + ", row " + std::to_string(phase.row);
}

void endIfUnreachable(Show& show, int scene, int number, const Phase& phase) {
  if (!show.endUnreachableWaits || show.music.songEndsPassed() < kEndsPassedBeforeGivingUp) return;
  throw ProgramEnd{1, "the song never reaches what scene " + std::to_string(scene) + ", phase " +
                          std::to_string(number) + " waits for (" + awaitedPosition(phase) + ")"};
}

void prepare(Show& show, const Phase& phase, SceneLocals& locals) {
  if (phase.picture) loadPicture(show.pc.files(), phase.picture, show.pc.vga().frameBuffer());
  if (phase.reveal) {
    show.pc.vga().clearFrameBuffer();
    locals.revealLimit = 0;
  }
  if (phase.resetScroll) locals.scroll = 0;
  if (phase.startLevel != kLevelKept) locals.level = phase.startLevel;
}

// The kernel's frame, drawn now or, while nobody sees the pictures, once
// the phase ends. Every frame of a phase writes the same rows (a reveal
// ever more of them) from its terms alone, so the phase's last frame
// leaves the frame buffer as drawing every frame would, and the next
// phase, which may keep some of its rows, starts from the same picture.
class PhaseDrawing {
 public:
  PhaseDrawing(Show& show, const Phase& phase) : show_(show), phase_(phase) {}

  void frame(const FrameTerms& terms) {
    pending_ = !show_.pc.host().picturesSeen();
    if (!pending_) phase_.draw(terms, show_.pc.vga().frameBuffer());
  }
  // Before the phase ends or the show leaves it.
  void finish(const FrameTerms& terms) {
    if (pending_) phase_.draw(terms, show_.pc.vga().frameBuffer());
    pending_ = false;
  }

 private:
  Show& show_;
  const Phase& phase_;
  bool pending_ = false;
};

void playPhase(Show& show, int scene, int number, const Phase& phase, SceneLocals& locals) {
  ShowState& s = show.state;
  FrameTerms terms;
  terms.tables = &s.tables;
  terms.logo = &s.logo;
  terms.mask1 = phase.mask1;
  terms.mask2 = phase.mask2;
  PhaseDrawing drawing(show, phase);
  while (true) {
    advanceDrifts(s, phase);
    locals.scroll = static_cast<int16_t>(locals.scroll + phase.scrollStep);
    if (phase.waitsForRetrace) show.pc.waitRetrace();
    if (phase.reveal && locals.revealLimit < 199) locals.revealLimit = static_cast<int16_t>(locals.revealLimit + 2);
    if (phase.readsRowAfterRetrace) terms.songRow = show.songRow(Decides::ThisPicture);
    if (phase.draw) {
      takeDriftPositions(terms, s);
      terms.revealLimit = locals.revealLimit;
      terms.scroll = locals.scroll;
      drawing.frame(terms);
    }
    if (phase.picture && s.slowMode) doSlowModeWork(s);
    stepPalette(show, phase.palette, locals.level);
    if (show.playing) noteFrameMade(show, terms, locals);
    if (phase.testsEsc && show.pc.escPressed()) {
      drawing.finish(terms);
      showEndScreen(show);
    }
    if (!repeats(show, phase)) {
      drawing.finish(terms);
      return;
    }
    endIfUnreachable(show, scene, number, phase);
  }
}

// The slow mode's result is folded into this and stored: the store through
// a volatile is what keeps the compiler from dropping the work as unused.
volatile uint32_t slowModeSink = 0;

}  // namespace

void playPhases(Show& show, int scene, std::span<const Phase> phases, SceneLocals& locals, int firstPhase) {
  for (size_t i = 0; i < phases.size(); ++i) {
    prepare(show, phases[i], locals);
    const int number = firstPhase + static_cast<int>(i);
    // A phase that waits draws each frame after its wait; a waiting pass
    // shows what stands.
    show.phaseStarted(scene, number,
                      phases[i].waitsForRetrace ? FirstPicture::AfterTheNextWait : FirstPicture::AtTheNextWait);
    if (show.playing) {
      PhaseRecord::Begun& begun = show.playing->begun;
      begun.table = phases.data();
      begun.tableSize = phases.size();
      begun.index = i;
      begun.firstPhase = firstPhase;
    }
    playPhase(show, scene, number, phases[i], locals);
  }
}

void doSlowModeWork(const ShowState& s) {
  const Tables& t = s.tables;
  const int du = t.wave640[static_cast<size_t>(s.driftX.position)];
  const int dv = t.wave400[static_cast<size_t>(s.driftY.position)];
  uint32_t fold = 0;
  for (int r = 0; r < 200; r += 2) {
    const int v = r + dv;
    for (int x = 0; x < 320; ++x) {
      const int u = x + du;
      fold = fold * 31 + static_cast<uint8_t>((u * v) | (v ^ u));
    }
  }
  slowModeSink = fold;
}

}  // namespace vantrel
