// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which path draws the window's picture (--renderer).
#include <cstdint>

namespace vantrel {

enum class WindowRenderer : uint8_t {
  Auto,      // the graphics card where SDL has a renderer on it, else the CPU
  Card,      // SDL's renderer, whatever it is, its software one too
  Software,  // the CPU scales into the window's own pixels
};

}  // namespace vantrel
