// SPDX-License-Identifier: GPL-2.0-or-later
// Modules are untrusted input: another format, a truncated or inconsistent
// GDM, and a song the player cannot be trusted to play each end with the
// module code the show prints, before the player plays a tick of them; the
// song check that proves a module holds its limits, and the player plays no
// tick the song check did not.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "host/headless/headless_host.h"
#include "sound/gdm_check.h"
#include "sound/song_check.h"
#include "sound/xmp_engine.h"
#include "support/case_names.h"
#include "support/endless_songs.h"
#include "support/song_start.h"
#include "support/sound_fixtures.h"

namespace vantrel {
namespace {

using testing::PrintTo;

std::vector<uint8_t> goodModule() { return data::writeGdm(testing::fixtureSong(4)); }

uint32_t word32At(const std::vector<uint8_t>& f, size_t at) {
  return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<uint32_t>(f[at + 3]) << 24;
}
void setWord32(std::vector<uint8_t>& f, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A four-channel module of the oldest tracker format, which libxmp reads.
std::vector<uint8_t> otherTrackerModule() {
  std::vector<uint8_t> f(1084 + 1024, 0);
  std::memcpy(f.data(), "other tracker", 13);
  f[950] = 1;  // one order, pattern 0
  std::memcpy(f.data() + 1080, "M.K.", 4);
  return f;
}

using Mutation = void (*)(std::vector<uint8_t>&);

struct BadModuleCase {
  const char* name;
  std::vector<uint8_t> (*file)();
  Mutation mutate;  // null: the file as made
  uint16_t code;
};

constexpr size_t kSampleHeaders = 128, kOrders = 118, kPatterns = 123;

const BadModuleCase kCases[] = {
    {"Sound", goodModule, nullptr, 0},
    {"AnotherTrackerFormat", otherTrackerModule, nullptr, 3},
    {"AnotherFormatIdAfterTheMagic", goodModule, [](std::vector<uint8_t>& f) { f[71] = 'X'; }, 3},
    {"MagicAndNoHeader", goodModule, [](std::vector<uint8_t>& f) { f.resize(40); }, 1},
    {"CutInHalf", goodModule, [](std::vector<uint8_t>& f) { f.resize(f.size() / 2); }, 1},
    {"CutInsideTheLastSample", goodModule, [](std::vector<uint8_t>& f) { f.pop_back(); }, 1},
    {"OrderOfAMissingPattern", goodModule, [](std::vector<uint8_t>& f) { f[word32At(f, kOrders)] = 200; }, 1},
    {"OrderListPastTheEnd", goodModule, [](std::vector<uint8_t>& f) { setWord32(f, kOrders, 0xFFFFFF00); }, 1},
    {"PatternLongerThanTheFile", goodModule,
     [](std::vector<uint8_t>& f) {
       const uint32_t at = word32At(f, kPatterns);
       f[at] = f[at + 1] = 0xFF;
     },
     1},
    {"PatternShorterThanItsRows", goodModule,
     [](std::vector<uint8_t>& f) {
       f[word32At(f, kPatterns)] = 40;
       f[word32At(f, kPatterns) + 1] = 0;
     },
     1},
    {"SampleLongerThanItsData", goodModule,
     [](std::vector<uint8_t>& f) { setWord32(f, word32At(f, kSampleHeaders) + 45, 1'000'000); }, 1},
    {"LoopPastTheSample", goodModule,
     [](std::vector<uint8_t>& f) {
       const uint32_t h = word32At(f, kSampleHeaders);
       setWord32(f, h + 53, word32At(f, h + 45) + 2);
     },
     1},
    {"SpeedZero", goodModule, [](std::vector<uint8_t>& f) { f[114] = 0; }, 1},
    {"TextPastTheEnd", goodModule,
     [](std::vector<uint8_t>& f) {
       setWord32(f, 137, 10);
       setWord32(f, 141, 1u << 30);
     },
     1},
};

class BadModule : public testing::SoundDataDir, public ::testing::WithParamInterface<BadModuleCase> {};

TEST_P(BadModule, GetsItsModuleCodeBeforeThePlayerSeesIt) {
  const BadModuleCase& c = GetParam();
  std::vector<uint8_t> file = c.file();
  if (c.mutate) c.mutate(file);
  write("Vantrel.002", testing::fixturePack());
  write("Vantrel.003", file);
  testing::DeviceWatchingHost host;
  DataFiles files(dir);
  XmpEngine engine(host, files);
  const testing::SongRead read = testing::readSong(engine, files);
  ASSERT_EQ(read.driverStatus, 0);
  EXPECT_EQ(read.moduleFlags, c.code);
  // The check and the code agree.
  const GdmVerdict verdict = checkGdm(file);
  EXPECT_EQ(verdict == GdmVerdict::Sound ? 0 : verdict == GdmVerdict::NotGdm ? 3 : 1, c.code);
}

INSTANTIATE_TEST_SUITE_P(Files, BadModule, ::testing::ValuesIn(kCases), ::testing::PrintToStringParamName());

TEST(SongCheckResult, PlaysTheSongOnceThroughAndOnPastItsEndAndKnowsItsLength) {
  const SongCheckResult dry = checkSong(goodModule(), CheckFormat{});
  ASSERT_TRUE(dry.sound) << dry.failure;
  EXPECT_GT(dry.lengthMs, 0);
  // The fixture's ticks last 20 ms: the pass, then two seconds more.
  EXPECT_EQ(dry.ticks, static_cast<uint64_t>(dry.lengthMs / 20 + kPlayedOnAfterTheEndMs / 20));
  // Without settings only the load is tried.
  const SongCheckResult loaded = checkSong(goodModule(), std::nullopt);
  ASSERT_TRUE(loaded.sound) << loaded.failure;
  EXPECT_EQ(loaded.ticks, 0u);
  EXPECT_EQ(loaded.lengthMs, dry.lengthMs);
}

TEST(SongCheckResult, ASongThatDoesNotComeRoundInTimeIsRefused) {
  SongCheckLimits limits;
  limits.longestPassSeconds = 1;  // the fixture song lasts several seconds
  const SongCheckResult dry = checkSong(goodModule(), CheckFormat{}, limits);
  EXPECT_FALSE(dry.sound);
  EXPECT_EQ(dry.failure, "the song never comes round");
}

TEST(SongCheckResult, APlayerThatTakesTooLongIsEndedAndRefused) {
  SongCheckLimits limits;
  limits.time = std::chrono::milliseconds(0);
  // A song that takes its player far longer than no time at all, however
  // fast the machine: a short one may be played through before the limit
  // is looked at.
  const SongCheckResult dry = checkSong(testing::waitingSongOf({}), CheckFormat{}, limits);
  EXPECT_FALSE(dry.sound);
  EXPECT_EQ(dry.failure, "the player hangs");
}

TEST(SongCheckResult, APlayerThatWantsTooMuchMemoryIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory rules out an address-space limit";
#endif
  // A 64 MB sample: the player's copy of it does not fit in 16 MB more.
  data::GdmSong song = testing::fixtureSong(4);
  song.samples[0].pcm.assign(64u << 20, 0x90);
  song.samples[0].loop = false;
  SongCheckLimits limits;
  limits.memoryBytes = 16u << 20;
  const SongCheckResult dry = checkSong(data::writeGdm(song), CheckFormat{}, limits);
  EXPECT_FALSE(dry.sound);
  limits.memoryBytes = 1u << 30;
  EXPECT_TRUE(checkSong(data::writeGdm(song), CheckFormat{}, limits).sound);
}

TEST(SongCheckResult, ANonModuleIsRefusedByThePlayerInTheChild) {
  const SongCheckResult dry = checkSong(std::vector<uint8_t>(500, 'z'), CheckFormat{});
  EXPECT_FALSE(dry.sound);
  EXPECT_EQ(dry.failure, "the player refused it");
}

// The engine over the fixture pack, output "one"; the module the test writes.
class ProvenTicks : public testing::SoundDataDir {
 protected:
  void SetUp() override { write("Vantrel.002", testing::fixturePack()); }

  // Reads Vantrel.003 as the set-up does, then starts the song.
  void startSong() {
    const testing::SongRead read = testing::readSong(engine, files);
    ASSERT_EQ(read.driverStatus, 0);
    ASSERT_EQ(read.moduleFlags, 0);
    ASSERT_EQ(testing::startSong(engine), 0);
    engine.setSongVolume(63);
  }
  // Renders `ticks` ticks; the last tick that had sound (1-based), or 0.
  uint64_t lastHeardTick(uint64_t ticks) {
    std::vector<int16_t> tick(static_cast<size_t>(testing::kFixtureSamplesPerTick) * 2);
    uint64_t heard = 0;
    for (uint64_t t = 0; t < ticks; ++t) {
      engine.render(tick.data(), testing::kFixtureSamplesPerTick);
      if (std::any_of(tick.begin(), tick.end(), [](int16_t s) { return s != 0; })) heard = t + 1;
    }
    return heard;
  }
  static uint64_t provenTicks(const std::vector<uint8_t>& module) {
    // Output "one" of the fixture pack, heard.
    return checkSong(module, CheckFormat{44100, false}).ticks;
  }

  testing::DeviceWatchingHost host;
  DataFiles files{dir};
  XmpEngine engine{host, files};
};

TEST_F(ProvenTicks, ThePlayerFallsSilentWhereTheDryRunStopped) {
  const std::vector<uint8_t> module = goodModule();
  write("Vantrel.003", module);
  startSong();
  const uint64_t ticks = provenTicks(module);
  // A render ends by taking up the next tick, so one before the last the
  // song still plays.
  const uint64_t heard = lastHeardTick(ticks - 2);
  EXPECT_LT(engine.songEndsPassed(), INT_MAX);
  EXPECT_GT(heard, ticks / 2);
  EXPECT_LE(lastHeardTick(50), 2u);
  EXPECT_EQ(engine.songEndsPassed(), INT_MAX);
}

TEST_F(ProvenTicks, ASongTheCheckRefusesLaterStartsAndPlaysOnlyWhatItPassed) {
  // About 12 s of music in one pass at 255 BPM, one tick a row; the check
  // gives up after 2 s worth of the fastest ticks (800), long after the
  // song has started.
  write("Vantrel.003", data::writeGdm(testing::quickSong(std::vector<uint8_t>(20, 0), 1)));
  SongCheckLimits limits;
  limits.longestPassSeconds = 2;
  engine.limitChecks(limits);
  startSong();
  // 44100 / (255 / 2.5) frames a tick, rounded up.
  constexpr size_t kFramesPerTick = 433;
  std::vector<int16_t> block(kFramesPerTick * 2);
  uint64_t heardBlocks = 0;
  for (int b = 0; b < 2000; ++b) {
    engine.render(block.data(), kFramesPerTick);
    if (std::any_of(block.begin(), block.end(), [](int16_t s) { return s != 0; })) heardBlocks = b + 1;
  }
  EXPECT_GT(heardBlocks, 400u);
  EXPECT_LE(heardBlocks, 800u);
  EXPECT_EQ(engine.songEndsPassed(), INT_MAX);
}

TEST_F(ProvenTicks, ALaterRunOfTheSameSongHeardOrNotTakesUpItsCheck) {
  write("Vantrel.003", goodModule());
  std::optional<CheckedSong> checkedSong;
  engine.keepCheckedSongIn(checkedSong);
  startSong();
  ASSERT_TRUE(checkedSong && checkedSong->check);
  const SongCheck* first = checkedSong->check.get();
  HeadlessHost unheard;
  unheard.setAudioHeard(false);
  XmpEngine later(unheard, files);
  later.keepCheckedSongIn(checkedSong);
  ASSERT_EQ(later.loadDeviceDriver("Vantrel.002", kDriverOffsetForKey[0], 44, 4096, -1, 255, 255), 0);
  uint16_t flags = 1;
  ModuleHeader header{};
  later.readModule(files.openHandle("Vantrel.003"), 0, flags, header);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(checkedSong->check.get(), first);
}

TEST_F(ProvenTicks, ADryRunBegunAtTheMenuServesTheSameSong) {
  const std::vector<uint8_t> module = goodModule();
  write("Vantrel.003", module);
  engine.prepareSong("Vantrel.002", kDriverOffsetForKey[0], "Vantrel.003");
  startSong();
  const uint64_t ticks = provenTicks(module);
  EXPECT_GT(lastHeardTick(ticks - 2), ticks / 2);
  EXPECT_LT(engine.songEndsPassed(), INT_MAX);
}

TEST_F(ProvenTicks, ASongChangedAfterTheMenuIsProvenAfresh) {
  data::GdmSong shortSong = testing::fixtureSong(4);
  shortSong.orders = {0};
  write("Vantrel.003", data::writeGdm(shortSong));
  engine.prepareSong("Vantrel.002", kDriverOffsetForKey[0], "Vantrel.003");
  // The file is replaced by a longer song before the set-up reads it.
  const std::vector<uint8_t> module = goodModule();
  write("Vantrel.003", module);
  startSong();
  const uint64_t ticks = provenTicks(module);
  ASSERT_GT(ticks, provenTicks(data::writeGdm(shortSong)) + 10);
  lastHeardTick(ticks - 2);
  EXPECT_LT(engine.songEndsPassed(), INT_MAX);
}

}  // namespace
}  // namespace vantrel
