// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The emulated PC as the show uses it: the VGA adapter, the keyboard, the
// data files, over a host that shows the picture and keeps the time.
#include <string>

#include "display/data_files.h"
#include "display/keyboard.h"
#include "display/vga.h"
#include "host/host.h"

namespace vantrel {

class Machine {
 public:
  Machine(Host& host, DataFiles files) : host_(host), files_(std::move(files)) {}

  Vga& vga() { return vga_; }
  Keyboard& keyboard() { return keyboard_; }
  DataFiles& files() { return files_; }
  // Its clock: when a picture is seen, for the questions about the music.
  const Host& host() const { return host_; }

  void waitRetrace();
  // The picture as it stands is the last: the host keeps it (see Host).
  void holdLastPicture() { host_.holdLastPicture(vga_.frame(), keyboard_); }
  bool escPressed();      // port 0x60 reads the Esc make code
  std::string readKey();  // "" at once when no key is waiting

  // Every query a loop may repeat without a retrace wait (keys, the music
  // position) announces itself here. When a loop comes round to the same
  // query again with no retrace in between, the host idles once, so such a
  // loop neither spins a core nor runs ahead of the clock.
  enum class Poll : uint8_t { Esc = 1, Key = 2, Order = 4, Row = 8 };
  void poll(Poll kind);

 private:
  Host& host_;
  DataFiles files_;
  Vga vga_;
  Keyboard keyboard_;
  uint8_t pollsSinceRetrace_ = 0;
};

}  // namespace vantrel
