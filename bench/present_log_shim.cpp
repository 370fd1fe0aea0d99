// SPDX-License-Identifier: GPL-2.0-or-later
// Loaded with LD_PRELOAD into a program that presents through SDL2, by its
// window surface or its renderer: writes the monotonic time of every
// SDL_UpdateWindowSurface and SDL_RenderPresent call, in nanoseconds, one
// per line, to the file named by PRESENT_LOG. bench/present_rate.sh reads it.
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Window;
struct SDL_Renderer;

namespace {

void logPresent() {
  static std::FILE* log = [] {
    const char* name = std::getenv("PRESENT_LOG");
    return name ? std::fopen(name, "w") : nullptr;
  }();
  if (!log) return;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(log, "%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec);
  std::fflush(log);
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  using Real = int (*)(SDL_Window*);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
  logPresent();
  return real(window);
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Real = void (*)(SDL_Renderer*);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  logPresent();
  real(renderer);
}
