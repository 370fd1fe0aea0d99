// SPDX-License-Identifier: GPL-2.0-or-later
// Loaded with LD_PRELOAD into a program that presents through SDL2's window
// surface: writes the monotonic time of every SDL_UpdateWindowSurface call,
// in nanoseconds, one per line, to the file named by PRESENT_LOG.
// bench/present_rate.sh reads it.
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Window;

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  using Real = int (*)(SDL_Window*);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
  static std::FILE* log = [] {
    const char* name = std::getenv("PRESENT_LOG");
    return name ? std::fopen(name, "w") : nullptr;
  }();
  if (log) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(log, "%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec);
    std::fflush(log);
  }
  return real(window);
}
