// SPDX-License-Identifier: GPL-2.0-or-later
// The song's mix as it is heard through the first output: clear low mids,
// presence, width, and the loudness and headroom of a finished release.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "data/band_energy.h"
#include "data/loudness.h"
#include "data/song.h"
#include "data/song_render.h"

namespace vantrel::data {
namespace {

const SongRender& song() {
  static const SongRender render = renderSong(writeGdm(composeSong()), standardDriverImages()[0], 0.0);
  return render;
}

// The scenes by their orders; the farewell, 61, stands alone.
struct Scene {
  int number, firstOrder, endOrder;
};
constexpr std::array<Scene, 5> kScenes = {{{1, 0, 5}, {2, 5, 20}, {3, 20, 35}, {4, 35, 50}, {5, 50, 61}}};

TEST(SongMix, EveryScenesLowMidsStayClearAndItsMixIsWide) {
  ASSERT_EQ(song().orderStarts.size(), static_cast<size_t>(kSongOrders));
  for (const Scene& scene : kScenes) {
    const int64_t first = song().orderStarts[scene.firstOrder], last = song().orderStarts[scene.endOrder];
    const BandEnergy bands(song(), first, last);
    EXPECT_LE(bands.share(250, 500), 0.20) << "scene " << scene.number;
    EXPECT_GE(sideToMid(song(), first, last), 0.15) << "scene " << scene.number;
  }
}

// The opening too, bells over the pads before the beat comes in.
TEST(SongMix, EverySceneHasPresence) {
  for (const Scene& scene : kScenes) {
    const BandEnergy bands(song(), song().orderStarts[scene.firstOrder], song().orderStarts[scene.endOrder]);
    EXPECT_GE(bands.share(2000, 4000), 0.07) << "scene " << scene.number;
  }
}

TEST(SongMix, PlaysAtAReleasesLoudnessWithHeadroom) {
  const KWeighted weighted(song().samples, song().channels, song().rate);
  const double lufs = weighted.integrated(0, song().wrapFrame);
  EXPECT_GE(lufs, -17.0);
  EXPECT_LE(lufs, -15.0);
  // The true peak lies at or above the sample peak: no sample reaches -1 dBFS.
  EXPECT_LE(20 * std::log10(song().peak / 32768.0), -1.0);
}

}  // namespace
}  // namespace vantrel::data
