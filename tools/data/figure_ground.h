// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How a picture reads under the scene palette as it turns: whether its
// figure keeps a hue of its own against the ground round it, and how
// steeply its indexes run inside its regions.
#include <vector>

#include "data/picture.h"

namespace vantrel::data {

// One flag per pixel, row by row: true where the picture's figure lies.
using FigureMask = std::vector<bool>;

// The hue (0 grey, 1 red, 2 green, 3 blue) that `index` shows once the
// palette has turned by `turn` entries.
inline int hueAfterTurn(int index, int turn) { return ((index + turn) & 0xFF) / 64; }

// Of the 256 turns, those at which the hue most of the figure shows differs
// from the hue most of the ground within `reach` pixels of it shows.
int turnsFigureStandsApart(const Picture& picture, const FigureMask& figure, int reach);

enum class Neighbours { AlongRows, AlongColumns };

// The mean index step between neighbours that both lie in `area`, counting
// only steps of at most `edge` entries (larger ones are edges between
// regions); the indexes wrap round, so 255 to 0 is one step.
double meanStepInside(const Picture& picture, const FigureMask& area, int edge, Neighbours neighbours);

}  // namespace vantrel::data
