// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/song_render.h"

#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <type_traits>

#include "sound/xmp_engine.h"

namespace vantrel::data {

// Plays the module through libxmp tick by tick into one interleaved buffer, marking where orders,
// rows and the wrap begin. Positions are taken before a tick's samples are appended, so each mark
// is that tick's first frame. Once the tail after the wrap is covered, the buffer is cut to length
// and scanned for its peak. A failed load or start returns with no samples.
SongRender renderSong(const std::vector<uint8_t>& module, const DriverImage& output, double secondsAfterWrap) {
  SongRender song;
  std::unique_ptr<std::remove_pointer_t<xmp_context>, void (*)(xmp_context)> context(xmp_create_context(),
                                                                                     xmp_free_context);
  if (xmp_load_module_from_memory(context.get(), module.data(), static_cast<long>(module.size())) != 0) return song;
  song.rate = output.sampleRate;
  song.channels = output.channels;
  if (xmp_start_player(context.get(), song.rate, song.channels == 1 ? XMP_FORMAT_MONO : 0) != 0) return song;
  xmp_set_player(context.get(), XMP_PLAYER_INTERP, xmpInterpolation(output.interpolation));
  xmp_set_player(context.get(), XMP_PLAYER_MIX, output.separation);
  xmp_set_player(context.get(), XMP_PLAYER_VOLUME, 100);

  xmp_module_info info{};
  xmp_get_module_info(context.get(), &info);
  // Notes struck in row `row` of the pattern that order `order` plays.
  const auto notesAt = [&](int order, int row) {
    const xmp_module& mod = *info.mod;
    const xmp_pattern& pattern = *mod.xxp[mod.xxo[order]];
    int notes = 0;
    for (int channel = 0; channel < mod.chn; ++channel) notes += mod.xxt[pattern.index[channel]]->event[row].note != 0;
    return notes;
  };

  const auto tailFrames = static_cast<int64_t>(std::ceil(secondsAfterWrap * song.rate));
  int lastOrder = -1, lastRow = -1;
  xmp_frame_info frame;
  while (xmp_play_frame(context.get()) == 0) {
    xmp_get_frame_info(context.get(), &frame);
    const int64_t framesSoFar = static_cast<int64_t>(song.samples.size()) / song.channels;
    // Zero means not wrapped yet. The first tick of the second pass sets it, which also ends the
    // order and row marks below.
    if (frame.loop_count > 0 && song.wrapFrame == 0) song.wrapFrame = framesSoFar;
    if (song.wrapFrame > 0 && framesSoFar >= song.wrapFrame + tailFrames) break;
    if (song.wrapFrame == 0 && frame.pos != lastOrder) {
      song.orderStarts.push_back(framesSoFar);
      lastOrder = frame.pos;
      // Without this, an order starting on the row number last played would get no row mark.
      lastRow = -1;
    }
    if (song.wrapFrame == 0 && frame.row != lastRow) {
      song.rowStarts.push_back(framesSoFar);
      song.notesInRow.push_back(notesAt(frame.pos, frame.row));
      lastRow = frame.row;
    }
    const auto* samples = static_cast<const int16_t*>(frame.buffer);
    // buffer_size counts bytes, two to a sample.
    song.samples.insert(song.samples.end(), samples, samples + frame.buffer_size / 2);
  }
  xmp_end_player(context.get());
  // The loop stops on a tick boundary, which may lie past the tail; frames times channels gives
  // the samples to keep.
  song.samples.resize(static_cast<size_t>(
      std::min<int64_t>(static_cast<int64_t>(song.samples.size()), (song.wrapFrame + tailFrames) * song.channels)));
  for (const int16_t sample : song.samples) {
    const int magnitude = std::abs(static_cast<int>(sample));
    song.peak = std::max(song.peak, magnitude);
    // Counts both ends of the range: 32767, and -32768 with its magnitude of 32768.
    song.clippedSamples += magnitude >= 32767;
  }
  return song;
}

}  // namespace vantrel::data
