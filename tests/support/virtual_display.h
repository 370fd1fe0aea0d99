// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// An X server without a screen (Xvfb) for tests that open a window: a
// free display number chosen by the server, 1280x1024, gone when the
// object goes.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace vantrel::testing {

class VirtualDisplay {
 public:
  static constexpr int kWidth = 1280, kHeight = 1024;

  VirtualDisplay() {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return;
    // Xvfb writes the display number it took to this descriptor.
    constexpr int kDisplayFd = 3;
    const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
    std::vector<std::string> words = {"Xvfb",      "-displayfd", std::to_string(kDisplayFd), "-screen", "0", screen,
                                      "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], kDisplayFd);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const bool started = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string number;
    char c;
    while (started && ::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeEnds[0]);
    if (!started) pid_ = -1;
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Whether the tests keep SDL from trying its renderers on this display
  // (the sanitizer suite does: see tests/CMakeLists.txt).
  static bool renderersKeptToSoftware() {
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    return driver && std::string_view(driver) == "software";
  }

  // ":N", or nothing when Xvfb is missing or did not start.
  const std::optional<std::string>& display() const { return display_; }

  // Presses and lets go a key (an xdotool key name, such as "space") in
  // the program's window, as a person at the keyboard would; false when
  // xdotool could not be run.
  bool pressKeyInWindow(const std::string& key) const {
    return xdotool({"search", "--sync", "--name", "^Vantrel", "windowfocus", "--sync", "key", key});
  }
  // Makes the program's window this size, as a person dragging its edge
  // would (no window manager holds it to a minimum here).
  bool resizeWindow(int width, int height) const {
    return xdotool(
        {"search", "--sync", "--name", "^Vantrel", "windowsize", std::to_string(width), std::to_string(height)});
  }

 private:
  // Runs xdotool with these words on the display and waits for it; false
  // when it could not be run. Its own status says nothing: once a key has
  // closed the window, xdotool may complain about the window it focused.
  bool xdotool(const std::vector<std::string>& words) const {
    if (!display_) return false;
    std::vector<char*> argv = {const_cast<char*>("xdotool")};
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables = {"DISPLAY=" + *display_};
    for (char** e = environ; *e; ++e)
      if (!std::string_view(*e).starts_with("DISPLAY=")) variables.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const bool started = posix_spawnp(&pid, "xdotool", &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started && ::waitpid(pid, &status, 0) == pid;
  }

  pid_t pid_ = -1;
  std::optional<std::string> display_;
};

}  // namespace vantrel::testing
