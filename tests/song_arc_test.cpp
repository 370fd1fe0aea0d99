// SPDX-License-Identifier: GPL-2.0-or-later
// The song's shape as it is heard through the first output: each scene
// from the second a step louder than the one before, scenes 4 and 5
// busier, rising to a climax before the farewell, breakdowns well under
// the music round them.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "data/loudness.h"
#include "data/song.h"
#include "data/song_render.h"

namespace vantrel::data {
namespace {

// Renders the composed song once and reduces it to one loudness and one note density per order,
// then checks the curve these draw. The tests share the vector cached by orders(), so whichever
// runs first pays for the render. fullOrders() narrows a span to its loud orders and median() sums
// up a span in one value. Spans are fixed order numbers, so moving a scene in the song means
// moving them here too.
struct Order {
  int number;
  double lufs;
  double notesPerRow;
};

const std::vector<Order>& orders() {
  static const std::vector<Order> measured = [] {
    const SongRender song = renderSong(writeGdm(composeSong()), standardDriverImages()[0], 0.0);
    const KWeighted weighted(song.samples, song.channels, song.rate);
    std::vector<Order> result;
    for (size_t i = 0; i < song.orderStarts.size(); ++i) {
      const int64_t end = i + 1 < song.orderStarts.size() ? song.orderStarts[i + 1] : song.wrapFrame;
      // Each order is taken as 64 consecutive rows: order 2 reads rows 128 to 191. notesInRow must
      // hold 64 entries for every order, or the sum runs past its end.
      const auto firstRow = song.notesInRow.begin() + static_cast<std::ptrdiff_t>(i * 64);
      // The number equals the index in the vector, which lets the tests use all[o] for order o.
      result.push_back({static_cast<int>(i), weighted.loudness(song.orderStarts[i], end),
                        std::accumulate(firstRow, firstRow + 64, 0) / 64.0});
    }
    return result;
  }();
  return measured;
}

// A scene's full orders: those within 3 LU of its loudest (the breakdowns
// and lead-ins lie further down).
std::vector<Order> fullOrders(int first, int last) {
  // Both ends are inclusive and used unchecked as indices. With a loudest order of -14, those down
  // to -17 are kept.
  const auto& all = orders();
  double loudest = -120;
  for (int o = first; o <= last; ++o) loudest = std::max(loudest, all[o].lufs);
  std::vector<Order> full;
  for (int o = first; o <= last; ++o)
    if (all[o].lufs >= loudest - 3) full.push_back(all[o]);
  return full;
}

// Works on its own copy, so the caller's order survives the sort. The input must not be empty; an
// even count gives the upper middle value, the third smallest of four.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

TEST(SongArc, ScenesFourAndFiveAreLouderAndBusierThanTwoAndThree) {
  // Stops here on a wrong count, before the spans below index up to order 60.
  ASSERT_EQ(orders().size(), static_cast<size_t>(kSongOrders));
  std::vector<double> quietLoudness, quietNotes, loudLoudness, loudNotes;
  for (const Order& o : fullOrders(5, 34)) quietLoudness.push_back(o.lufs), quietNotes.push_back(o.notesPerRow);
  for (const Order& o : fullOrders(35, 60)) loudLoudness.push_back(o.lufs), loudNotes.push_back(o.notesPerRow);
  EXPECT_GE(median(loudLoudness), median(quietLoudness) + 2.0);
  EXPECT_GT(median(loudNotes), median(quietNotes) + 0.2);
}

// Each scene's median order, its breakdowns and all, against the scene before.
TEST(SongArc, EachSceneFromTheSecondIsAStepLouderThanTheOneBefore) {
  const auto& all = orders();
  const auto medianOf = [&](int first, int last) {
    std::vector<double> loudness;
    for (int o = first; o <= last; ++o) loudness.push_back(all[o].lufs);
    return median(loudness);
  };
  const std::vector<std::pair<int, int>> scenes = {{5, 19}, {20, 34}, {35, 49}, {50, 60}};
  // Starts at 1 because each entry is compared with its predecessor; entry 1, orders 20 to 34, is
  // reported as scene 3.
  for (size_t s = 1; s < scenes.size(); ++s)
    EXPECT_GE(medianOf(scenes[s].first, scenes[s].second), medianOf(scenes[s - 1].first, scenes[s - 1].second) + 1.0)
        << "scene " << s + 2;
}

TEST(SongArc, TheClimaxStandsAboveEveryOrderOfSceneFour) {
  const auto& all = orders();
  const auto loudest = std::max_element(all.begin() + 35, all.begin() + 50,
                                        [](const Order& a, const Order& b) { return a.lufs < b.lufs; });
  for (int o = 58; o <= 60; ++o) EXPECT_GE(all[o].lufs, loudest->lufs + 1.0) << "order " << o;
}

TEST(SongArc, TheClimaxComesJustBeforeTheFarewell) {
  const auto& all = orders();
  // The last order, the farewell, is left out of both searches.
  const auto loudest =
      std::max_element(all.begin(), all.end() - 1, [](const Order& a, const Order& b) { return a.lufs < b.lufs; });
  const auto busiest = std::max_element(all.begin(), all.end() - 1,
                                        [](const Order& a, const Order& b) { return a.notesPerRow < b.notesPerRow; });
  // With the last order excluded, only the three orders before it can pass.
  EXPECT_GE(loudest->number, kSongOrders - 4);
  EXPECT_GE(busiest->number, kSongOrders - 4);
  EXPECT_LE(all.back().lufs, loudest->lufs - 4);  // the farewell dies away
}

TEST(SongArc, BreakdownsLieWellUnderTheFullOrdersRoundThem) {
  const auto& all = orders();
  // Each run of breakdown orders, in its scene's span.
  struct Run {
    int first, last, sceneFirst, sceneLast;
  };
  for (const Run& run : {Run{7, 9, 5, 19}, Run{29, 30, 20, 34}, Run{47, 48, 35, 49}, Run{56, 57, 50, 60}}) {
    const std::vector<Order> full = fullOrders(run.sceneFirst, run.sceneLast);
    // Searching backwards finds the nearest full order ahead of the run, skipping any lead-in too
    // quiet to count.
    const auto before = std::find_if(full.rbegin(), full.rend(), [&](const Order& o) { return o.number < run.first; });
    const auto after = std::find_if(full.begin(), full.end(), [&](const Order& o) { return o.number > run.last; });
    // Both iterators are dereferenced below, so a missing neighbour has to end the test here.
    ASSERT_TRUE(before != full.rend() && after != full.end()) << "orders " << run.first << "-" << run.last;
    for (int o = run.first; o <= run.last; ++o) {
      EXPECT_LE(all[o].lufs, before->lufs - 4) << "order " << o << " against " << before->number;
      EXPECT_LE(all[o].lufs, after->lufs - 4) << "order " << o << " against " << after->number;
    }
  }
}

}  // namespace
}  // namespace vantrel::data
