// SPDX-License-Identifier: GPL-2.0-or-later
// The floor under the live window's cost: a bare SDL2 program that opens a
// window of the same kind (its own surface, or with `renderer` SDL's
// renderer, no vertical sync) and hands the same full window to the
// display at each retrace of the 70.0863 Hz clock, pumping events once per
// present, with nothing to draw. bench/live_cpu.sh measures the show
// against it.
//
//   bare_present_loop WIDTH HEIGHT SECONDS [renderer]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "renderer") == 0)) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT SECONDS [renderer]\n", argv[0]);
    return 2;
  }
  const bool renderer = argc == 5;
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  const double seconds = std::atof(argv[3]);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_present_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare present loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* drawer = window && renderer ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Surface* surface = window && !renderer ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface && !drawer) {
    std::fprintf(stderr, "bare_present_loop: %s\n", SDL_GetError());
    return 1;
  }
  // A picture that is not uniform, so nothing downstream can take a shortcut.
  if (surface) {
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->pitch; ++x) pixels[y * surface->pitch + x] = static_cast<uint8_t>(x * 7 + y * 13);
  }

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const long retraces = static_cast<long>(seconds * 70.0863);
  for (long k = 1; k <= retraces; ++k) {
    // Retrace k begins k * 10^13 / 700863 ns after the start.
    std::this_thread::sleep_until(start + std::chrono::nanoseconds(k * 10'000'000'000'000LL / 700863));
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) k = retraces;
    if (drawer) {
      SDL_SetRenderDrawColor(drawer, static_cast<Uint8>(k), 40, 80, 255);
      SDL_RenderClear(drawer);
      SDL_RenderPresent(drawer);
    } else {
      SDL_UpdateWindowSurface(window);
    }
  }
  if (drawer) SDL_DestroyRenderer(drawer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
