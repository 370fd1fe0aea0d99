// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Keeps what libraries print on standard error off the terminal while an
// object lives: SDL and the sound and window systems under it (ALSA,
// Wayland) write their own diagnostics there as they start, before the
// program can say in one line what went wrong.
namespace vantrel {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;  // the real standard error, while it points at /dev/null
};

}  // namespace vantrel
