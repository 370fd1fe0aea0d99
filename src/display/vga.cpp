// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/vga.h"

#include <algorithm>
#include <cstdio>

namespace vantrel {

// Keeps the adapter's mode, picture and terminal echo in step. A mode set also resets what that
// mode shows. Lines printed with the echo off wait in unechoed_ until setEcho(true) prints them,
// or are dropped once their text screen is cleared or left.
Vga::Vga() { setTextMode(); }

void Vga::loadTextPalette() {
  // Entries 0..63 hold the 64-colour EGA set: bits 2/5 red, 1/4 green,
  // 0/3 blue, worth 42 and 21. The rest of the DAC is black.
  for (int e = 0; e < 256; ++e) {
    // Entry 20 (binary 010100) has bits 2 and 4 set: red 42, green 21, blue 0.
    auto level = [e](int high, int low) {
      return e < 64 ? uint8_t(42 * ((e >> high) & 1) + 21 * ((e >> low) & 1)) : uint8_t(0);
    };
    dac_.setEntry(static_cast<uint8_t>(e), {level(2, 5), level(1, 4), level(0, 3)});
  }
}

void Vga::setGraphicsMode() {
  mode_ = VideoMode::Graphics;
  frameBuffer_.fill(0);
  unechoed_.clear();
}

void Vga::setTextMode() {
  mode_ = VideoMode::Text;
  clearTextScreen();
  loadTextPalette();
}

void Vga::printLine(std::string_view line) {
  text_.printLine(line);
  if (echo_)
    echoLine(line);
  else
    unechoed_.emplace_back(line);
}

void Vga::setEcho(bool on) {
  echo_ = on;
  if (!echo_) return;
  for (const std::string& line : unechoed_) echoLine(line);
  unechoed_.clear();
}

void Vga::echoLine(std::string_view line) {
  if (beforeEcho_) beforeEcho_();
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

Frame Vga::frame() const {
  Frame f;
  f.mode = mode_;
  // A view of the live buffer, not a copy: later drawing shows through it, and it must not outlive
  // this Vga.
  f.indices = std::span<const uint8_t>(frameBuffer_.data(), kShownBytes);
  f.cells = text_.cells();
  f.cursorColumn = text_.cursorColumn();
  f.cursorRow = text_.cursorRow();
  f.dac = dac_.entries();
  f.textColourEntries = kTextColourDacEntry;
  return f;
}

// The window's last 1,536 bytes keep their values here; setGraphicsMode clears them too.
void Vga::clearFrameBuffer() { std::fill_n(frameBuffer_.begin(), kShownBytes, uint8_t(0)); }

}  // namespace vantrel
