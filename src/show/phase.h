// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A scene is a table of phases read by one phase loop. Each row says when
// the phase ends (the song's order, and for a few the row), which drifts
// move, what each frame draws and how it treats the palette.
#include <cstdint>
#include <span>

#include "show/frame_terms.h"
#include "show/show.h"

namespace vantrel {

enum DriftBits : uint8_t {
  kDriftX = 1,
  kDriftY = 2,
  kDrift1 = 4,
  kDrift2 = 8,
  kDrift3 = 16,
  kDrift4 = 32,
};
inline constexpr uint8_t kDriftsXY = kDriftX | kDriftY;
inline constexpr uint8_t kDrifts1to3 = kDrift1 | kDrift2 | kDrift3;
inline constexpr uint8_t kDrifts1to4 = kDrifts1to3 | kDrift4;

enum class RepeatWhile : uint8_t {
  Order,           // order = o
  OrderBeforeRow,  // order = o and row < n
  OrderNotAtRow,   // order = o and row != n
};

enum class PaletteStep : uint8_t {
  RotateAndFade,  // rotate the saved palette, then write it faded (scenes 2..5)
  Flash,          // level drops by 1, store written lightened (scene 1's flash)
  Strobe,         // level drops by 6, back to 63 after 0 or below (scene 1's strobe)
  None,
};

inline constexpr int16_t kLevelKept = INT16_MIN;  // the phase does not set the level

struct Phase {
  uint8_t order = 0;
  Kernel draw = nullptr;  // null: the frame draws nothing
  uint8_t drifts = 0;     // advanced in the order X, Y, 1, 2, 3, 4
  int16_t startLevel = 63;
  RepeatWhile repeat = RepeatWhile::Order;
  uint8_t row = 0;
  PaletteStep palette = PaletteStep::RotateAndFade;
  bool waitsForRetrace = true;  // false: a waiting pass (scene 1)
  bool testsEsc = true;
  bool wideEvenDrifts = false;  // drift2 and drift4 limited at 318, not 198
  uint8_t mask1 = 0, mask2 = 0;
  const char* picture = nullptr;  // loaded first; its frames do the slow-mode work
  bool reveal = false;            // clear first; one more even row per frame
  bool readsRowAfterRetrace = false;
  bool resetScroll = false;  // t = 0 before the first frame
  int8_t scrollStep = 0;     // added to t before each frame's retrace wait
};

// What a scene keeps across its phases.
struct SceneLocals {
  int16_t level = 0;        // L of the palette step, or scene 1's flash level
  int16_t revealLimit = 0;  // m
  int16_t scroll = 0;       // t
};

// One frame's drift steps: the drifts the phase moves, in its order, within
// its limits.
void advanceDrifts(ShowState& state, const Phase& phase);
// The drifts' positions as a frame's kernel reads them.
void takeDriftPositions(FrameTerms& terms, const ShowState& state);

// Plays the phases in order, numbering them from firstPhase for the phase
// watcher (a scene may run plain code between parts of its table). Returns
// when the last phase's condition fails; Esc, where a phase tests it, leaves
// through the end screen.
void playPhases(Show& show, int scene, std::span<const Phase> phases, SceneLocals& locals, int firstPhase = 1);

// The show's slow mode: computes the product-OR field over the even rows
// for the current driftX and driftY and throws the result away; its only
// purpose is the time it takes.
void doSlowModeWork(const ShowState& state);

}  // namespace vantrel
