// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/gdm_writer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/module_readers.h"

namespace vantrel::data {
namespace {

// Builds a small song in memory, has the writer turn it into a GDM file, and checks the result
// from two sides: raw header offsets, and what two separate players, libxmp and libopenmpt, read
// out of the same bytes. The tests share one fixture song, so its numbers (speeds 6 and 3, a break
// to row 5, a loop from 500) reappear in their assertions, and a change there has to be carried
// into them.
constexpr int kRate = 8000;
// A tick at this tempo lasts 2.5 / 125 = 0.02 s, so 50 ticks fill a second and one tick is 8000 /
// 50 = 160 samples.
constexpr int kSamplesPerTick = kRate / 50;  // at 125 BPM

GdmSample toneSample(bool looped) {
  GdmSample sample;
  sample.name = looped ? "tone" : "click";
  // Unsigned 8-bit PCM centred on 128: the sine stays within 68 to 188, so the cast cannot wrap.
  for (int i = 0; i < 2000; ++i) sample.pcm.push_back(static_cast<uint8_t>(128 + std::lround(60 * std::sin(i * 0.2))));
  sample.loop = looped;
  sample.loopBegin = looped ? 500 : 0;
  sample.volume = looped ? 40 : 64;
  return sample;
}

// Five channels with the last never played, a speed change in row 8 and a
// pattern break from row 40 of order 0 to row 5 of the next order.
GdmSong fixtureSong() {
  GdmSong song;
  song.title = "writer fixture";
  song.channels = 5;
  song.pan = {2, 13, 8, 5};
  song.speed = 6;
  song.bpm = 125;
  song.samples = {toneSample(true), toneSample(false)};
  song.patterns.resize(2);
  for (int row = 0; row < kGdmRows; row += 4)
    for (int channel = 0; channel < 4; ++channel)
      song.patterns[0].cells[row][channel] = {static_cast<uint8_t>(0x41 + channel), 1, {}};
  // Effects go in after the note loop, which assigns whole cells and would wipe them: rows 8, 12
  // and 40 all carry notes from it.
  song.patterns[0].cells[8][0].effects = {{0x0F, 3}};
  song.patterns[0].cells[12][1].effects = {{0x0C, 20}, {0x0A, 0x01}};
  song.patterns[0].cells[40][2].effects = {{0x0D, 5}};
  song.patterns[1].cells[0][3] = {0x31, 2, {}};
  song.orders = {0, 1, 0};
  return song;
}

using testing::RowStart;

// Returns the first visit to the row, or null if it was not played. The pointer leads into the
// caller's vector, which therefore has to outlive it.
const RowStart* findRow(const std::vector<RowStart>& timeline, int order, int row) {
  for (const RowStart& start : timeline)
    if (start.order == order && start.row == row) return &start;
  return nullptr;
}

TEST(GdmWriter, BothPlayersReadTheSameSongAndTimeline) {
  const std::vector<uint8_t> bytes = writeGdm(fixtureSong());
  const testing::ModuleView xmp = testing::readWithXmp(bytes, kRate);
  const testing::ModuleView openmpt = testing::readWithOpenmpt(bytes, kRate, kSamplesPerTick);
  ASSERT_TRUE(xmp.loaded);
  ASSERT_TRUE(openmpt.loaded);
  EXPECT_EQ(xmp.channels, 5);
  EXPECT_EQ(openmpt.channels, 5);
  EXPECT_EQ(xmp.orders, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(openmpt.orders, xmp.orders);
  // Two empty timelines would also agree, so this must hold before the comparison means anything.
  ASSERT_FALSE(xmp.timeline.empty());
  EXPECT_EQ(testing::timelineDifference(xmp.timeline, openmpt.timeline), "");
}

TEST(GdmWriter, SpeedAndBreakParametersTakeEffect) {
  const testing::ModuleView xmp = testing::readWithXmp(writeGdm(fixtureSong()), kRate);
  const RowStart* row0 = findRow(xmp.timeline, 0, 0);
  const RowStart* row1 = findRow(xmp.timeline, 0, 1);
  const RowStart* row8 = findRow(xmp.timeline, 0, 8);
  const RowStart* row9 = findRow(xmp.timeline, 0, 9);
  ASSERT_TRUE(row0 && row1 && row8 && row9);
  // Row 0 lasts 6 * 160 = 960 samples and row 8 lasts 3 * 160 = 480: the speed command already
  // counts for the row it stands in.
  EXPECT_EQ(row1->sample - row0->sample, 6 * kSamplesPerTick);
  EXPECT_EQ(row9->sample - row8->sample, 3 * kSamplesPerTick);
  // The break leaves order 0 after row 40 and enters order 1 at row 5.
  EXPECT_EQ(findRow(xmp.timeline, 0, 41), nullptr);
  EXPECT_EQ(findRow(xmp.timeline, 1, 4), nullptr);
  EXPECT_NE(findRow(xmp.timeline, 1, 5), nullptr);
}

TEST(GdmWriter, HeaderCarriesPanMapAndSampleLoops) {
  const std::vector<uint8_t> bytes = writeGdm(fixtureSong());
  ASSERT_GE(bytes.size(), 157u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "GDM\xFE");
  const std::vector<uint8_t> pan(bytes.begin() + 81, bytes.begin() + 113);
  const std::vector<uint8_t> expected = {2, 13, 8, 5, 8};
  // The fixture gives four pan values; the fifth channel comes out as 8, and the remaining 27
  // entries of the 32-byte map hold 255.
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pan.begin()));
  for (size_t i = expected.size(); i < pan.size(); ++i) EXPECT_EQ(pan[i], 255) << "channel " << i;

  xmp_context ctx = xmp_create_context();
  ASSERT_EQ(xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size())), 0);
  xmp_module_info info;
  xmp_get_module_info(ctx, &info);
  ASSERT_EQ(info.mod->smp, 2);
  const xmp_sample& looped = info.mod->xxs[0];
  EXPECT_EQ(looped.len, 2000);
  EXPECT_TRUE(looped.flg & XMP_SAMPLE_LOOP);
  EXPECT_EQ(looped.lps, 500);
  EXPECT_EQ(looped.lpe, 2000);
  EXPECT_FALSE(info.mod->xxs[1].flg & XMP_SAMPLE_LOOP);
  EXPECT_EQ(info.mod->xxi[0].sub[0].vol, 40);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
}

}  // namespace
}  // namespace vantrel::data
