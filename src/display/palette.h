// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The saved palette and what the show does with it: save the DAC into it,
// fade between it and black or white over 64 retraces, and the per-frame
// palette step of the later scenes (rotate, then write lightened).
#include <array>
#include <cstdint>

namespace vantrel {

class Machine;

struct SavedPalette {
  std::array<int16_t, 256> savedR{}, savedG{}, savedB{};
};

// What savePalette does to the DAC once the store holds its colours. The
// values are the show's own mode words.
enum class SaveMode : int16_t { BlankToBlack = 0, KeepShown = 1, BlankToWhite = 2 };
void savePalette(Machine& pc, SavedPalette& store, SaveMode mode);

// The direction of a 64-retrace fade between the store and black or white.
enum class FadeMode : int16_t { InFromBlack = 1, OutToBlack = 2, InFromWhite = 3 };
void fadePalette(Machine& pc, const SavedPalette& store, FadeMode mode);

// Entry k takes entry k-1's colour, entry 0 entry 255's.
void rotateSavedPalette(SavedPalette& store);
// If level > 0 it drops by fadeStep first; then all 256 entries go to the
// DAC from entry 0, each component raised to at least the level.
void writeFadedPalette(Machine& pc, const SavedPalette& store, int16_t& level, int16_t fadeStep);
// Writes all 256 entries raised to at least `level`, from entry 0.
void writeLightenedPalette(Machine& pc, const SavedPalette& store, int16_t level);

}  // namespace vantrel
