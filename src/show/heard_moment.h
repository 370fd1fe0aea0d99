// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// When the show asks where the song is, the answer decides a picture, and
// that picture is seen later than the question is asked: a frame drawn after
// the wait for retrace k is on the screen from retrace k until k + 1. So the
// question is answered with the position the listener hears in the middle
// of that picture's display period, and picture changes land within half a
// frame of the sound that starts them, early or late.
#include <cstdint>

#include "host/host.h"

namespace vantrel {

enum class Decides : uint8_t {
  // The picture drawn after the next retrace wait: the end test of a phase
  // (asked after its frame is drawn) and a waiting pass (which draws
  // nothing and goes on at the next retrace when it ends).
  NextPicture,
  // The picture being drawn after the retrace wait that just returned.
  ThisPicture,
};

// The show time whose audible song position answers a question asked now.
int64_t heardMomentNs(const Host& host, Decides decides);

}  // namespace vantrel
