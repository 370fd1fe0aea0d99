// SPDX-License-Identifier: GPL-2.0-or-later
// Keeps the window's timeline up for bench/live_cpu.sh: moves the desktop's
// pointer a few pixels to and fro over the middle of its bottom band every
// half second, as a hand resting on the mouse does.
//
//   pointer_sweep X Y SECONDS   (desktop coordinates)
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s X Y SECONDS\n", argv[0]);
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  const double seconds = std::atof(argv[3]);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "pointer_sweep: %s\n", SDL_GetError());
    return 1;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (int step = 0; std::chrono::steady_clock::now() < end; ++step) {
    SDL_WarpMouseGlobal(x + (step % 2) * 4, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  SDL_Quit();
  return 0;
}
