// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "data/score.h"
#include "data/song_render.h"
#include "support/module_readers.h"

namespace vantrel::data {
namespace {

constexpr int kRate = 8000;
constexpr int kSamplesPerTick = kRate * 5 / (2 * kSongBpm);

const std::vector<uint8_t>& songBytes() {
  static const std::vector<uint8_t> bytes = writeGdm(composeSong());
  return bytes;
}

const testing::ModuleView& xmpView() {
  static const testing::ModuleView view = testing::readWithXmp(songBytes(), kRate);
  return view;
}

TEST(Song, BothPlayersAgreeOnChannelsOrdersAndTimeline) {
  const testing::ModuleView openmpt = testing::readWithOpenmpt(songBytes(), kRate, kSamplesPerTick);
  ASSERT_TRUE(xmpView().loaded);
  ASSERT_TRUE(openmpt.loaded);
  EXPECT_EQ(xmpView().channels, kChannelCount);
  EXPECT_EQ(openmpt.channels, xmpView().channels);
  EXPECT_EQ(openmpt.orders, xmpView().orders);
  EXPECT_EQ(testing::timelineDifference(xmpView().timeline, openmpt.timeline), "");
}

TEST(Song, PlaysSixtyTwoOrdersOfSixtyFourRowsInFourToSevenMinutes) {
  const auto& timeline = xmpView().timeline;
  ASSERT_EQ(xmpView().orders.size(), 62u);
  // Every order is played once, in turn, with all its rows.
  ASSERT_EQ(timeline.size(), 62u * 64u);
  for (size_t i = 0; i < timeline.size(); ++i) {
    EXPECT_EQ(timeline[i].order, static_cast<int>(i / 64));
    EXPECT_EQ(timeline[i].row, static_cast<int>(i % 64));
  }
  const double seconds = static_cast<double>(timeline.back().sample) / kRate;
  EXPECT_GE(seconds, 240.0);
  EXPECT_LE(seconds, 420.0);
}

// The module's events as libxmp reads them back.
class SongEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(xmp_load_module_from_memory(context_, songBytes().data(), static_cast<long>(songBytes().size())), 0);
    xmp_get_module_info(context_, &info_);
  }
  void TearDown() override {
    xmp_release_module(context_);
    xmp_free_context(context_);
  }
  bool onset(int order, int row, int channel) const {
    const xmp_module& mod = *info_.mod;
    const int track = mod.xxp[mod.xxo[order]]->index[channel];
    return mod.xxt[track]->event[row].note != 0;
  }
  const xmp_event& event(int order, int row, int channel) const {
    const xmp_module& mod = *info_.mod;
    return mod.xxt[mod.xxp[mod.xxo[order]]->index[channel]]->event[row];
  }
  int note(int order, int row, int channel) const { return event(order, row, channel).note; }
  int instrument(int order, int row, int channel) const { return event(order, row, channel).ins; }
  // The volume the cell sets, by its set-volume effect; 0 when none.
  int volume(int order, int row, int channel) const {
    const xmp_event& e = event(order, row, channel);
    if (e.fxt == kSetVolume) return e.fxp;
    if (e.f2t == kSetVolume) return e.f2p;
    return e.vol > 0 ? e.vol - 1 : 0;
  }
  int onsets(int order, int row) const {
    int count = 0;
    for (int channel = 0; channel < info_.mod->chn; ++channel) count += onset(order, row, channel);
    return count;
  }
  xmp_context context_ = xmp_create_context();
  xmp_module_info info_{};
};

// The row of each order that carries its accent: the first, but for the
// opening, which swells in from silence, and order 3, whose beat waits for
// the logo to have faded in.
int accentRow(int order) { return order == 3 ? 6 : 0; }

// Where the song's sections begin: the groove, the theme, each scene and
// the climax, as the song is written.
const std::set<int> kSectionStarts = {1, 2, 3, 4, 5, 13, 20, 31, 35, 39, 43, 50, 58};

// The accents fall on the section starts and on every fourth order, with
// the kick, a stroke on the cymbal channel and the chord; no other order
// opens with one. Each accent between section starts is lighter, in its
// crash and its kick, than the section start before it.
TEST_F(SongEvents, AccentsOpenTheSectionsAndEveryFourthOrderOnly) {
  int sectionCymbal = 0, sectionKick = 0, lighter = 0;
  for (int order = 1; order < kSongOrders; ++order) {
    const int row = accentRow(order);
    const bool section = kSectionStarts.count(order) > 0;
    if (!section && order % 4 != 0) {
      EXPECT_FALSE(onset(order, row, kCymbalChannel)) << "order " << order;
      continue;
    }
    EXPECT_TRUE(onset(order, row, kKickChannel)) << "order " << order;
    EXPECT_TRUE(onset(order, row, kCymbalChannel)) << "order " << order;
    EXPECT_TRUE(onset(order, row, kBassChannel) || onset(order, row, kPadChannel1)) << "order " << order;
    const int cymbal = volume(order, row, kCymbalChannel), kick = volume(order, row, kKickChannel);
    if (section) {
      sectionCymbal = cymbal, sectionKick = kick;
      continue;
    }
    EXPECT_LT(cymbal, sectionCymbal) << "order " << order;
    EXPECT_LT(kick, sectionKick) << "order " << order;
    ++lighter;
  }
  EXPECT_GE(lighter, 10);
}

// The theme comes back in scene 5 a whole tone higher: its bass and its
// melody, order for order.
TEST_F(SongEvents, TheThemeReturnsAWholeToneHigher) {
  for (const auto& [first, back] : {std::pair{13, 50}, {14, 51}, {15, 52}}) {
    for (const int channel : {kBassChannel, kLeadChannel}) {
      const int was = note(first, 0, channel), is = note(back, 0, channel);
      ASSERT_NE(was, 0) << "order " << first;
      EXPECT_EQ(is - was, 2) << "order " << back << " channel " << channel;
    }
  }
}

// The climax brings the melody an octave up on a second voice, struck with
// the lead; before it that channel only echoes the lead, later and at the
// same pitch.
TEST_F(SongEvents, TheClimaxDoublesTheLeadAnOctaveUp) {
  const auto instruments = synthesizeInstruments();
  // The pitch a cell sounds: its sample may be tuned away from C-4.
  const auto sounding = [&](int order, int row, int channel) {
    return note(order, row, channel) + instruments[instrument(order, row, channel) - 1].pitchAtC4;
  };
  const auto doubledRows = [&](int order) {
    int leadNotes = 0, doubled = 0;
    for (int row = 0; row < 64; ++row) {
      if (!onset(order, row, kLeadChannel)) continue;
      ++leadNotes;
      doubled += onset(order, row, kEchoChannel) &&
                 sounding(order, row, kEchoChannel) == sounding(order, row, kLeadChannel) + 12;
    }
    return std::pair{leadNotes, doubled};
  };
  for (int order = 58; order <= 60; ++order) {
    const auto [leadNotes, doubled] = doubledRows(order);
    EXPECT_GE(leadNotes, 6) << "order " << order;
    EXPECT_EQ(doubled, leadNotes) << "order " << order;
  }
  for (int order = 50; order < 58; ++order) EXPECT_EQ(doubledRows(order).second, 0) << "order " << order;
}

// The accent of an order, told by what strikes on its row: the sample on
// the cymbal channel, and whether the snare doubles it.
TEST_F(SongEvents, AccentsAtOrderStartsComeInFourKindsOrMore) {
  std::map<std::pair<int, bool>, int> kinds;
  for (int order = 1; order < kSongOrders; ++order) {
    const int row = accentRow(order);
    if (onset(order, row, kCymbalChannel))
      ++kinds[{instrument(order, row, kCymbalChannel), onset(order, row, kSnareChannel)}];
  }
  EXPECT_GE(kinds.size(), 4u);
  for (const auto& [kind, uses] : kinds) EXPECT_GE(uses, 4) << "sample " << kind.first << " snare " << kind.second;
}

// The kick and the shaker vary from order to order: counted as the
// distinct rhythms (the rows struck in an order) they play, so a part
// only played louder or softer does not count as new.
TEST_F(SongEvents, KickAndShakerPlayManyDifferentRhythms) {
  const auto partsOn = [&](int channel) {
    std::set<std::vector<bool>> parts;
    for (int order = 0; order < kSongOrders; ++order) {
      std::vector<bool> part;
      for (int row = 0; row < 64; ++row) part.push_back(onset(order, row, channel));
      parts.insert(part);
    }
    return parts.size();
  };
  EXPECT_GE(partsOn(kKickChannel), 18u);
  EXPECT_GE(partsOn(kShakerChannel), 8u);
}

// Order 0 also plays under the closing fade, once the song has come round:
// nothing is struck there before the show has stopped the music (64
// retraces, under 12 rows).
TEST_F(SongEvents, TheOpeningStrikesNothingInItsFirstRows) {
  for (int row = 0; row < 12; ++row) EXPECT_EQ(onsets(0, row), 0) << "row " << row;
  int later = 0;
  for (int row = 12; row < 64; ++row) later += onsets(0, row);
  EXPECT_GT(later, 0);
}

// The logo has faded in 128 retraces after order 2 row 48, in order 3 row
// 6: the beat comes in then and not before.
TEST_F(SongEvents, TheBeatComesInWhenTheLogoHasFadedIn) {
  for (int row = 0; row < accentRow(3); ++row) EXPECT_EQ(onsets(3, row), 0) << "row " << row;
  EXPECT_GE(onsets(3, accentRow(3)), 4);
}

TEST_F(SongEvents, RowsTheScenesWaitForBringNewNotes) {
  const std::vector<std::pair<int, int>> cues = {{2, 48}, {3, 32}, {4, 48}, {5, 31}, {6, 31}};
  for (const auto& [order, row] : cues) {
    EXPECT_GE(onsets(order, row), 2) << "order " << order << " row " << row;
    // Something starts there on a channel that was not struck the row before.
    bool fresh = false;
    for (int channel = 0; channel < info_.mod->chn; ++channel)
      fresh = fresh || (onset(order, row, channel) && !onset(order, row - 1, channel));
    EXPECT_TRUE(fresh) << "order " << order << " row " << row;
  }
}

TEST(SongMix, LoudestRenderStaysBelowFullScale) {
  std::unique_ptr<std::remove_pointer_t<xmp_context>, void (*)(xmp_context)> ctx(xmp_create_context(),
                                                                                 xmp_free_context);
  const auto& bytes = songBytes();
  ASSERT_EQ(xmp_load_module_from_memory(ctx.get(), bytes.data(), static_cast<long>(bytes.size())), 0);
  ASSERT_EQ(xmp_start_player(ctx.get(), 44100, 0), 0);
  // The loudest the engine plays: full player volume, spline interpolation.
  xmp_set_player(ctx.get(), XMP_PLAYER_VOLUME, 100);
  xmp_set_player(ctx.get(), XMP_PLAYER_INTERP, XMP_INTERP_SPLINE);
  int peak = 0;
  xmp_frame_info frame;
  while (xmp_play_frame(ctx.get()) == 0) {
    xmp_get_frame_info(ctx.get(), &frame);
    if (frame.loop_count > 0) break;
    const auto* samples = static_cast<const int16_t*>(frame.buffer);
    for (int i = 0; i < frame.buffer_size / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  }
  xmp_end_player(ctx.get());
  EXPECT_LT(peak, 32767);
  EXPECT_GT(peak, 8000);  // and it is not near silence either
}

// Mean square of frames [first, last), all channels, as dB of full scale.
double levelDb(const SongRender& song, int64_t first, int64_t last) {
  double sum = 0;
  for (int64_t i = first * song.channels; i < last * song.channels; ++i) {
    const double v = song.samples[static_cast<size_t>(i)] / 32768.0;
    sum += v * v;
  }
  return 10 * std::log10(sum / static_cast<double>((last - first) * song.channels) + 1e-30);
}

// Every output the menu offers, mixed audibly at full player volume (the
// silent one too: it would mix these very samples if it were heard).
class SongThroughOutput : public ::testing::TestWithParam<size_t> {};

TEST_P(SongThroughOutput, NeverClipsAndStopsOnNearSilence) {
  const DriverImage& output = standardDriverImages()[GetParam()];
  const SongRender song = renderSong(songBytes(), output, kStopAfterWrapSeconds);
  ASSERT_FALSE(song.samples.empty());
  EXPECT_EQ(song.clippedSamples, 0) << output.name;
  EXPECT_GT(song.peak, 8000) << output.name;
  // The show stops the music under its closing fade, just after the song
  // has come round to order 0: what plays then is the tail of the ending
  // and the start of a swell, far below the song itself.
  const int64_t stop = song.wrapFrame + static_cast<int64_t>(kStopAfterWrapSeconds * song.rate);
  ASSERT_LE(stop * song.channels, static_cast<int64_t>(song.samples.size()));
  const double beforeStop = levelDb(song, stop - song.rate / 20, stop);
  const double whole = levelDb(song, 0, song.wrapFrame);
  EXPECT_LE(beforeStop, whole - 20) << output.name;
  // From the farewell's end to the stop no sample rises above -50 dBFS.
  int tailPeak = 0;
  for (int64_t i = song.wrapFrame * song.channels; i < stop * song.channels; ++i)
    tailPeak = std::max(tailPeak, std::abs(static_cast<int>(song.samples[static_cast<size_t>(i)])));
  EXPECT_LE(20 * std::log10(std::max(tailPeak, 1) / 32768.0), -50.0) << output.name;
}

INSTANTIATE_TEST_SUITE_P(SixOutputs, SongThroughOutput, ::testing::Range<size_t>(0, 6));

}  // namespace
}  // namespace vantrel::data
