// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The drum kit's part, a bar at a time: kick, snare, closed and open hats
// and the shaker for each kind of beat, and the ride of the climax.
#include "data/score.h"
#include "data/song_plan.h"

namespace vantrel::data {

// `bar` is 0 or 1: the second bar of an order varies the first, and
// varies again with the order's place in its run of four.
void writeDrumBar(Score& score, int barStart, Drums drums, int bar, int order);
void writeRideBar(Score& score, int barStart, int bar);

}  // namespace vantrel::data
