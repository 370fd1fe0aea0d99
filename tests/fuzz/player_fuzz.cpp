// SPDX-License-Identifier: GPL-2.0-or-later
// What the song check guards against, in the open: modules that pass the
// layout check, loaded and played by libxmp in this process for up to
// 20,000 ticks. A crash here is a fault of the player that a module with a
// sound layout reaches; its input becomes a test fixture of the song check.
#include <xmp.h>

#include <cstdint>
#include <span>

#include "sound/gdm_check.h"
#include "sound/song_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantrel;
  if (checkGdm(std::span<const uint8_t>(data, size)) != GdmVerdict::Sound) return 0;
  static xmp_context context = xmp_create_context();
  if (xmp_load_module_from_memory(context, data, static_cast<long>(size)) != 0) return 0;
  PlayerSettings settings;
  settings.interpolation = XMP_INTERP_SPLINE;
  if (startPlayer(context, settings)) {
    xmp_frame_info frame;
    for (int tick = 0; tick < 20000 && xmp_play_frame(context) == 0; ++tick) {
      xmp_get_frame_info(context, &frame);
      if (frame.loop_count >= 2) break;
    }
    xmp_end_player(context);
  }
  xmp_release_module(context);
  return 0;
}
