// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The emulated VGA adapter: the mode, the 64 KiB frame-buffer window of
// mode 13h (64,000 bytes shown), the DAC and the text screen.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "display/dac.h"
#include "display/text_screen.h"
#include "host/frame.h"

namespace vantrel {

// The adapter's mode is the one its monitor receives.
using VideoMode = FrameMode;

class Vga {
 public:
  static constexpr int kWidth = kGraphicsWidth;
  static constexpr int kHeight = kGraphicsHeight;
  static constexpr int kShownBytes = kGraphicsBytes;  // 64,000
  static constexpr int kWindowBytes = 65536;

  Vga();  // starts as DOS leaves it: text mode, standard text palette

  void setGraphicsMode();  // mode 13h; the frame buffer is cleared
  void setTextMode();      // 80x25, blank, standard text palette on the DAC
  void set80Columns() {}   // the text screen always has 80 columns
  void clearTextScreen() {
    text_.clear();
    unechoed_.clear();
  }
  // Prints at the cursor and echoes the line to standard output, so what DOS
  // would leave on the screen stays in the terminal.
  void printLine(std::string_view line);
  // Called before each echo, so that a line kept open on the terminal (a
  // progress line) can be ended first.
  void setBeforeEcho(std::function<void()> call) { beforeEcho_ = std::move(call); }
  // Whether printLine echoes: a run replayed unseen leaves the terminal as
  // the run that was seen left it. Turned on, it echoes the lines printed
  // unechoed on the text screen still shown, so a run that is handed over
  // at the closing text prints it as one that played there.
  void setEcho(bool on);
  void clearFrameBuffer();  // the 64,000 shown bytes to colour 0

  VideoMode mode() const { return mode_; }
  uint8_t* frameBuffer() { return frameBuffer_.data(); }
  const uint8_t* frameBuffer() const { return frameBuffer_.data(); }
  Dac& dac() { return dac_; }
  const Dac& dac() const { return dac_; }
  TextScreen& text() { return text_; }
  const TextScreen& text() const { return text_; }

  // The picture as the monitor receives it now.
  Frame frame() const;

 private:
  void loadTextPalette();

  VideoMode mode_ = VideoMode::Text;
  std::array<uint8_t, kWindowBytes> frameBuffer_{};
  Dac dac_;
  TextScreen text_;
  void echoLine(std::string_view line);

  std::function<void()> beforeEcho_;
  bool echo_ = true;
  std::vector<std::string> unechoed_;  // on the text screen shown now
};

// DAC entry shown by text colour n (0..15) through the attribute palette.
inline constexpr std::array<uint8_t, 16> kTextColourDacEntry = {0,  1,  2,  3,  4,  5,  20, 7,
                                                                56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace vantrel
