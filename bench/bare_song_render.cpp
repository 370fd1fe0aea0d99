// SPDX-License-Identifier: GPL-2.0-or-later
// The floor under a headless run's cost: libxmp alone playing a module
// once through, muted and with the nearest interpolation, at 44.1 kHz
// stereo, as a headless run that captures nothing plays its music.
// bench/headless_cost.sh measures the program against it.
//
//   bare_song_render MODULE
#include <xmp.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s MODULE\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<char> module{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  xmp_context context = xmp_create_context();
  if (xmp_load_module_from_memory(context, module.data(), static_cast<long>(module.size())) != 0 ||
      xmp_start_player(context, 44100, 0) != 0) {
    std::fprintf(stderr, "bare_song_render: libxmp refused %s\n", argv[1]);
    return 1;
  }
  xmp_set_player(context, XMP_PLAYER_INTERP, XMP_INTERP_NEAREST);
  for (int channel = 0; channel < XMP_MAX_CHANNELS; ++channel) xmp_channel_mute(context, channel, 1);
  xmp_frame_info frame;
  unsigned long ticks = 0;
  do {
    if (xmp_play_frame(context) != 0) break;
    xmp_get_frame_info(context, &frame);
    ++ticks;
  } while (frame.loop_count == 0);
  std::printf("%lu ticks\n", ticks);
  xmp_end_player(context);
  xmp_release_module(context);
  xmp_free_context(context);
  return 0;
}
