// SPDX-License-Identifier: GPL-2.0-or-later
// The libxmp music engine on the headless host: driver images read from a
// pack, modules read from a handle, and the song position the show is told,
// which must be the one heard, the same on every run, and the same as a
// second reader of the module finds.
#include "sound/xmp_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "display/keyboard.h"
#include "display/vga.h"
#include "support/case_names.h"
#include "support/module_readers.h"
#include "support/song_start.h"
#include "support/sound_fixtures.h"

namespace vantrel {
namespace {

using testing::PrintTo;

using testing::DeviceWatchingHost;
using testing::fixtureImages;

// Runs the engine against a headless host whose clock moves only when a test steps it, so every
// position and sample can be foretold. Tests write a driver pack and a module into a scratch
// directory, load both through the engine, open the output and begin the song, in that order. From
// there they either step the host, which pulls sound and moves the moment heard, or render from
// the engine directly, which leaves the clock alone. Song positions and sound are then held
// against fixtures, a second module reader or another run.
class XmpEngineTest : public testing::SoundDataDir {
 protected:
  void SetUp() override {
    files.emplace(dir);
    engine.emplace(host, *files);
  }
  void TearDown() override {
    // The engine goes first, while the host and the files it was built on still exist, and before
    // the base class does its own teardown.
    engine.reset();
    SoundDataDir::TearDown();
  }

  // Driver of menu key `key` (1..6) and the module, as the set-up loads them.
  void loadSong(int key, const std::vector<uint8_t>& module) {
    write("Vantrel.002", testing::fixturePack());
    write("Vantrel.003", module);
    loadFromFiles(*engine, *files, key);
  }
  void playSong(int key, const std::vector<uint8_t>& module) {
    loadSong(key, module);
    startPlaying(*engine);
  }
  // Takes the engine and the files as arguments so that tests with a machine of their own load in
  // the same way. A failed ASSERT leaves only this helper; the calling test goes on.
  static void loadFromFiles(XmpEngine& engine, DataFiles& files, int key) {
    const testing::SongRead read = testing::readSong(engine, files, key);
    ASSERT_EQ(read.driverStatus, 0);
    ASSERT_EQ(read.moduleFlags, 0);
  }
  static void startPlaying(XmpEngine& engine) {
    ASSERT_EQ(testing::startSong(engine), 0);
    // 63 is the volume the tests treat as full; the volume test measures the others against it.
    engine.setSongVolume(63);
  }
  uint16_t moduleCode(const std::vector<uint8_t>& module, ModuleHeader& header) {
    write("Vantrel.003", module);
    uint16_t flags = 0;
    engine->readModule(files->openHandle("Vantrel.003"), 0, flags, header);
    return flags;
  }
  // Pulls interleaved samples as a device would, but without the host, so the host's clock and the
  // position heard stay where they were.
  std::vector<int16_t> renderDirectly(size_t frames, int channels) {
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    engine->render(samples.data(), frames);
    return samples;
  }

  // Declared before the engine, so it is destroyed after it: the engine still stops its output on
  // this host while going away.
  DeviceWatchingHost host;
  std::optional<DataFiles> files;
  std::optional<XmpEngine> engine;
  Vga vga;
  Keyboard keyboard;
};

std::vector<uint8_t> fixtureModule() { return data::writeGdm(testing::fixtureSong(4)); }

// The stop's fade at 44.1 kHz: 5 ms.
constexpr size_t kFadeFrames = 221;

std::vector<uint8_t> imageBytes(const DriverImage& image) { return encodeDriverImage(image); }

// One pack, the offset at which an image is looked for in it, and the code the load must give.
// Code 0 is the only one that leaves a driver loaded.
struct DriverCase {
  const char* name;
  std::vector<uint8_t> pack;  // empty: no pack at all
  uint32_t offset;
  int code;
};

class DriverCodeTest : public XmpEngineTest, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(DriverCodeTest, GivesTheCodeTheShowPrints) {
  const DriverCase& c = GetParam();
  // With no file written the load meets a missing pack, which has a code of its own, 42, rather
  // than a pack of no bytes.
  if (!c.pack.empty()) write("Vantrel.002", c.pack);
  EXPECT_EQ(engine->loadDeviceDriver("Vantrel.002", c.offset, 44, 4096, -1, 255, 255), c.code);
  EXPECT_EQ(engine->driver().has_value(), c.code == 0);
  // Holds for the good case too: a load that succeeds has tried the device and must have closed it
  // again.
  EXPECT_FALSE(host.open);
}

// Lays `bytes` over the pack at `at`, growing it with zeros where it is too short: 40 bytes at 100
// in an empty pack give 140 bytes, the first 100 of them zero.
std::vector<uint8_t> withBytesAt(std::vector<uint8_t> pack, size_t at, std::vector<uint8_t> bytes) {
  if (pack.size() < at + bytes.size()) pack.resize(at + bytes.size());
  std::copy(bytes.begin(), bytes.end(), pack.begin() + static_cast<long>(at));
  return pack;
}

// Expects `size` to be no more than the length; a larger one would pad with zeros instead of
// cutting.
std::vector<uint8_t> truncated(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// 42 stands for no pack, 10 for bytes that are there but are not an acceptable image, and 11 for a
// pack that ends before the image's header or name does, which includes an offset beyond its end.
INSTANTIATE_TEST_SUITE_P(
    Packs, DriverCodeTest,
    ::testing::Values(DriverCase{"missing", {}, 0, 42}, DriverCase{"good", testing::fixturePack(), 55707, 0},
                      DriverCase{"foreign", withBytesAt({}, 100, std::vector<uint8_t>(40, 'x')), 100, 10},
                      DriverCase{"wrongVersion",
                                 withBytesAt({}, 0,
                                             [] {
                                               auto image = imageBytes(fixtureImages()[0]);
                                               // Only this byte differs from a good image, so the
                                               // refusal can come from nothing else.
                                               image[8] = 2;
                                               return image;
                                             }()),
                                 0, 10},
                      DriverCase{"endsInsideTheHeader", truncated(imageBytes(fixtureImages()[0]), 12), 0, 11},
                      DriverCase{"endsInsideTheName", truncated(imageBytes(fixtureImages()[0]), 17), 0, 11},
                      DriverCase{"offsetPastTheEnd", testing::fixturePack(), 70000, 11}),
    ::testing::PrintToStringParamName());

TEST_F(XmpEngineTest, EachMenuOffsetSelectsItsImage) {
  write("Vantrel.002", testing::fixturePack());
  for (size_t key = 0; key < 6; ++key) {
    // The name is asked for in lower case though the file was written with a capital, so finding
    // it must not depend on case.
    ASSERT_EQ(engine->loadDeviceDriver("vantrel.002", kDriverOffsetForKey[key], 44, 4096, -1, 255, 255), 0);
    EXPECT_EQ(engine->driver(), fixtureImages()[key]) << "key " << key + 1;
    engine->releaseDeviceDriver();
  }
}

TEST_F(XmpEngineTest, ADeviceThatCannotBeOpenedIsReportedByTheDriverLoad) {
  write("Vantrel.002", testing::fixturePack());
  // The pack itself is good, so the 6 comes from the device, and the image already read must not
  // be kept as the driver.
  host.refuse = true;
  EXPECT_EQ(engine->loadDeviceDriver("Vantrel.002", 0, 44, 4096, -1, 255, 255), 6);
  EXPECT_FALSE(engine->driver().has_value());
}

TEST_F(XmpEngineTest, OpensTheOutputTheImageNames) {
  const std::vector<uint8_t> module = fixtureModule();
  for (int key = 1; key <= 6; ++key) {
    SCOPED_TRACE(key);
    // Each key's opens are counted from none, or the count of two below would hold for the first
    // key only.
    host.opened.clear();
    playSong(key, module);
    const DriverImage image = fixtureImages()[static_cast<size_t>(key - 1)];
    ASSERT_EQ(host.opened.size(), 2u);  // once to try the device, once to play
    for (const AudioFormat& format : host.opened) {
      EXPECT_EQ(format.sampleRate, image.sampleRate);
      EXPECT_EQ(format.channels, image.channels);
      EXPECT_EQ(format.audible, image.kind == OutputKind::Live);
    }
    // The engine fills exactly frames x channels, and plays something.
    std::vector<int16_t> block(2000 * image.channels + 16, 0x5A5A);
    engine->render(block.data(), 2000);
    // The block has 16 samples more than 2000 frames need, 4016 for stereo; they must still hold
    // the filler, or the engine wrote past its share.
    EXPECT_TRUE(std::all_of(block.end() - 16, block.end(), [](int16_t s) { return s == 0x5A5A; }));
    // The filler is itself not zero, so it has to be ruled out before a sample counts as music.
    EXPECT_TRUE(std::any_of(block.begin(), block.end() - 16, [](int16_t s) { return s != 0 && s != 0x5A5A; }));
    engine->endSong();
    engine->closeSoundOutput();
    EXPECT_FALSE(host.open);
    engine->releaseModule();
    engine->releaseDeviceDriver();
  }
}

// Unlike in the driver cases, an empty `file` here is still written, as a file of no bytes.
struct ModuleCase {
  const char* name;
  std::vector<uint8_t> file;
  uint16_t code;
};

class ModuleCodeTest : public XmpEngineTest, public ::testing::WithParamInterface<ModuleCase> {};

TEST_P(ModuleCodeTest, GivesTheCodeTheShowPrints) {
  ModuleHeader header{};
  EXPECT_EQ(moduleCode(GetParam().file, header), GetParam().code);
}

// An empty file gives 2, bytes of no known module 3, and a real module that stops after 400 bytes
// 1.
INSTANTIATE_TEST_SUITE_P(Modules, ModuleCodeTest,
                         ::testing::Values(ModuleCase{"good", fixtureModule(), 0}, ModuleCase{"empty", {}, 2},
                                           ModuleCase{"notAModule", std::vector<uint8_t>(3000, 'z'), 3},
                                           ModuleCase{"cutShort", truncated(fixtureModule(), 400), 1}),
                         ::testing::PrintToStringParamName());

TEST_F(XmpEngineTest, NoOpenFileIsAModuleOfUnknownType) {
  uint16_t flags = 0;
  ModuleHeader header{};
  // Neither -1 nor 77 is a handle that was opened here; both get the same code as an empty file.
  engine->readModule(-1, 0, flags, header);
  EXPECT_EQ(flags, 2);
  engine->readModule(77, 0, flags, header);
  EXPECT_EQ(flags, 2);
}

TEST_F(XmpEngineTest, TheHeaderRecordHoldsTheFileHeaderAsRead) {
  const std::vector<uint8_t> module = fixtureModule();
  ModuleHeader header;
  // The filler shows up any byte of the record that the engine leaves unwritten.
  header.fill(0xEE);
  ASSERT_EQ(moduleCode(module, header), 0);
  EXPECT_TRUE(std::equal(header.begin(), header.end(), module.begin()));

  header.fill(0xEE);
  // With 90 bytes in the file, the record holds those 90 and zeros after them, with none of the
  // filler left.
  moduleCode(truncated(module, 90), header);
  EXPECT_TRUE(std::equal(header.begin(), header.begin() + 90, module.begin()));
  EXPECT_TRUE(std::all_of(header.begin() + 90, header.end(), [](uint8_t b) { return b == 0; }));
}

// What the show would be told at each step of the headless clock, with the
// sample heard at that moment.
struct Heard {
  uint64_t sample;
  uint8_t order, row;
  // Lets two whole runs be compared as vectors.
  bool operator==(const Heard&) const = default;
};

enum class Step { Idle, Retrace };

// GoogleTest builds the test's name from this text, so it may hold only letters, digits and
// underscores.
void PrintTo(Step step, std::ostream* out) { *out << (step == Step::Idle ? "Idle" : "Retrace"); }

class TimelineTest : public XmpEngineTest, public ::testing::WithParamInterface<Step> {
 protected:
  // One run of the show's side on a machine of its own.
  std::vector<Heard> listen(uint64_t samples) {
    // Host, files and engine are all new for each run, so nothing of the first can carry over into
    // the second; the fixture's own engine takes no part.
    DeviceWatchingHost runHost;
    DataFiles runFiles(dir);
    XmpEngine runEngine(runHost, runFiles);
    loadFromFiles(runEngine, runFiles, 1);
    startPlaying(runEngine);
    std::vector<Heard> heard;
    while (runHost.audibleSample() < samples) {
      if (GetParam() == Step::Idle)
        runHost.idle(vga.frame(), keyboard);
      else
        runHost.waitRetrace(vga.frame(), keyboard);
      // The sample, the order and the row are all taken for one moment, as the clock does not move
      // between the calls.
      heard.push_back(
          {runHost.audibleSample(), runEngine.songOrder(255, runHost.nowNs()), runEngine.songRow(runHost.nowNs())});
    }
    return heard;
  }
};

TEST_P(TimelineTest, IsTheSameOnEveryRunAndAgreesWithASecondReader) {
  const std::vector<uint8_t> module = fixtureModule();
  const testing::ModuleView reference = testing::readWithOpenmpt(module, 44100, testing::kFixtureSamplesPerTick);
  ASSERT_TRUE(reference.loaded);
  // A reference of only a few rows would let the comparison below pass with little checked.
  ASSERT_GT(reference.timeline.size(), 200u);
  const testing::RowStart& lastRow = reference.timeline.back();
  ASSERT_EQ(lastRow.order, 4);
  ASSERT_EQ(lastRow.row, 63);
  // The last row is played at speed 3.
  const uint64_t passEnd = static_cast<uint64_t>(lastRow.sample) + 3 * testing::kFixtureSamplesPerTick;

  write("Vantrel.002", testing::fixturePack());
  write("Vantrel.003", module);
  // The 20,000 samples beyond the end, about 0.45 s, bring the song's return to its top into the
  // run.
  const std::vector<Heard> first = listen(passEnd + 20'000);
  const std::vector<Heard> second = listen(passEnd + 20'000);
  EXPECT_TRUE(first == second);

  size_t entry = 0;
  for (const Heard& h : first) {
    // The reference covers one pass only; what follows the end is checked separately below.
    if (h.sample >= passEnd) break;
    // Moves on to the last row that starts at or before the sample heard. Both lists rise in time,
    // so the search never has to go back. A sample exactly on a row's start belongs to that row.
    while (entry + 1 < reference.timeline.size() &&
           static_cast<uint64_t>(reference.timeline[entry + 1].sample) <= h.sample)
      ++entry;
    ASSERT_EQ(h.order, reference.timeline[entry].order) << "sample " << h.sample;
    ASSERT_EQ(h.row, reference.timeline[entry].row) << "sample " << h.sample;
  }

  // At its end the song starts again from the top, on time.
  auto wrapped = std::find_if(first.begin(), first.end(), [&](const Heard& h) { return h.sample >= passEnd; });
  ASSERT_NE(wrapped, first.end());
  EXPECT_EQ(wrapped->order, 0);
  EXPECT_EQ(wrapped->row, 0);
  // The step just before the end must still be on the last row, so the change to the top falls
  // between two neighbouring steps.
  EXPECT_EQ((wrapped - 1)->order, 4);
  EXPECT_EQ((wrapped - 1)->row, 63);
}

INSTANTIATE_TEST_SUITE_P(Clock, TimelineTest, ::testing::Values(Step::Idle, Step::Retrace),
                         ::testing::PrintToStringParamName());

// Keeps the sound a host hands on.
class SoundKept : public CaptureSink {
 public:
  void frame(int64_t, const Frame&) override {}
  void audio(const int16_t* samples, size_t frames, int channels) override {
    // `frames` counts one sample per channel, so 1024 stereo frames append 2048 values.
    sound.insert(sound.end(), samples, samples + frames * static_cast<size_t>(channels));
  }
  std::vector<int16_t> sound;
};

TEST_F(XmpEngineTest, AskedAboutAMomentAheadItAnswersForThatMomentAndPlaysTheSameSound) {
  const std::vector<uint8_t> module = fixtureModule();
  const testing::ModuleView reference = testing::readWithOpenmpt(module, 44100, testing::kFixtureSamplesPerTick);
  ASSERT_TRUE(reference.loaded);
  write("Vantrel.002", testing::fixturePack());
  write("Vantrel.003", module);
  // Six seconds of the song, once asked 1.5 periods ahead at every retrace
  // (as the show asks) and once never asked.
  auto play = [this](bool askAhead, std::vector<Heard>& heard) {
    DeviceWatchingHost runHost;
    SoundKept kept;
    runHost.addSink(&kept);
    DataFiles runFiles(dir);
    XmpEngine runEngine(runHost, runFiles);
    loadFromFiles(runEngine, runFiles, 1);
    startPlaying(runEngine);
    // 420 retraces in six seconds are 70 a second.
    for (int k = 0; k < 420; ++k) {
      runHost.waitRetrace(vga.frame(), keyboard);
      // The run that never asks still takes the same clock steps, so asking is the only difference
      // between the two.
      if (!askAhead) continue;
      const int64_t moment = midRetraceNs(runHost.retraceCount() + 1);
      heard.push_back({runHost.audibleSampleAt(moment), runEngine.songOrder(255, moment), runEngine.songRow(moment)});
    }
    return kept.sound;
  };
  std::vector<Heard> heard, none;
  const std::vector<int16_t> askedSound = play(true, heard);
  EXPECT_TRUE(askedSound == play(false, none));
  ASSERT_EQ(heard.size(), 420u);
  for (const Heard& h : heard) {
    // Finds the first row that starts after the sample; the one before it is the row being heard.
    // The check against the beginning keeps the step back inside the list.
    auto entry = std::upper_bound(
        reference.timeline.begin(), reference.timeline.end(), h.sample,
        [](uint64_t sample, const testing::RowStart& r) { return sample < static_cast<uint64_t>(r.sample); });
    ASSERT_NE(entry, reference.timeline.begin());
    --entry;
    ASSERT_EQ(h.order, entry->order) << "sample " << h.sample;
    ASSERT_EQ(h.row, entry->row) << "sample " << h.sample;
  }
}

TEST_F(XmpEngineTest, ThePositionIsThatOfTheSampleHeardNotOfTheLastRendered) {
  playSong(1, fixtureModule());
  // Render far ahead of what the host has played: the answer stays put.
  renderDirectly(44100 * 3, 2);
  // 132,300 frames are rendered by now, well beyond the first row, but the host's clock has not
  // moved since the song began.
  EXPECT_EQ(engine->songOrder(255, host.nowNs()), 0);
  EXPECT_EQ(engine->songRow(host.nowNs()), 0);
}

TEST_F(XmpEngineTest, VolumeScalesTheOutput) {
  auto peak = [this](uint8_t volume) {
    // Loads and begins the song anew, so each peak is taken over the same first second and only
    // the volume differs.
    playSong(1, fixtureModule());
    engine->setSongVolume(volume);
    const std::vector<int16_t> samples = renderDirectly(44100, 2);
    engine->releaseDeviceDriver();
    engine->releaseModule();
    int top = 0;
    // Widened to int because the magnitude of the lowest 16-bit sample, 32768, does not fit in 16
    // bits.
    for (int16_t s : samples) top = std::max(top, std::abs(int(s)));
    return top;
  };
  const int full = peak(63);
  // Also keeps the division below away from a peak of zero.
  ASSERT_GT(full, 1000);
  EXPECT_EQ(peak(0), 0);
  // 21 of 63 is a third, give or take 0.05.
  EXPECT_NEAR(double(peak(21)) / full, 1.0 / 3, 0.05);
}

TEST_F(XmpEngineTest, BeforeTheSongAndAfterItsEndTheOrderIsZero) {
  loadSong(1, fixtureModule());
  // Opens the output without beginning the song, so the clock runs while there is no position to
  // tell.
  ASSERT_EQ(engine->openSoundOutput(4, 1), 0);
  for (int i = 0; i < 100; ++i) host.waitRetrace(vga.frame(), keyboard);
  EXPECT_EQ(engine->songOrder(255, host.nowNs()), 0);
  // Begun later, the song starts from its top then.
  engine->beginSong();
  EXPECT_EQ(engine->songRow(host.nowNs()), 0);
  while (engine->songOrder(255, host.nowNs()) < 2) host.waitRetrace(vga.frame(), keyboard);
  engine->endSong();
  EXPECT_EQ(engine->songOrder(255, host.nowNs()), 0);
  EXPECT_EQ(engine->songRow(host.nowNs()), 0);
  // Silence, once the few milliseconds of the fade have been heard.
  renderDirectly(kFadeFrames, 2);
  // The fade has been drained by the render before, so these frames must be exactly zero.
  const std::vector<int16_t> after = renderDirectly(4000, 2);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t s) { return s == 0; }));
}

// Largest change from one frame to the next, on any channel.
int largestStep(const std::vector<int16_t>& samples, int channels) {
  int largest = 0;
  // Starts at the second frame and compares each sample with the one a frame earlier on its own
  // channel, two back in stereo. With fewer than two frames the answer is 0.
  for (size_t i = static_cast<size_t>(channels); i < samples.size(); ++i)
    largest = std::max(largest, std::abs(samples[i] - samples[i - static_cast<size_t>(channels)]));
  return largest;
}

TEST_F(XmpEngineTest, StoppingFadesTheMusicOutInsteadOfCuttingIt) {
  playSong(1, fixtureModule());
  const std::vector<int16_t> before = renderDirectly(10000, 2);
  // On a quiet frame even a hard cut would make no large step, and the test would prove nothing.
  ASSERT_GT(std::abs(before[before.size() - 2]) + std::abs(before.back()), 2000) << "the stop falls on a loud frame";
  engine->endSong();
  // Begins with the last frame before the stop, so the step over the join is measured too.
  std::vector<int16_t> across(before.end() - 2, before.end());
  const std::vector<int16_t> after = renderDirectly(kFadeFrames + 100, 2);
  across.insert(across.end(), after.begin(), after.end());
  // The waveform goes on from where it was and falls to silence with no
  // step bigger than the music's own, within the fade's few milliseconds.
  EXPECT_LE(largestStep(across, 2), largestStep(before, 2));
  // Two channels make the fade 442 samples long; the 100 frames rendered beyond it must be silent.
  EXPECT_TRUE(std::all_of(after.begin() + 2 * kFadeFrames, after.end(), [](int16_t s) { return s == 0; }));
  EXPECT_GT(std::abs(after[0]) + std::abs(after[1]), 1000) << "the first frame after the stop is still the music";
}

TEST_F(XmpEngineTest, BeginningLateStartsTheSongWhereItIsHeard) {
  loadSong(1, fixtureModule());
  ASSERT_EQ(engine->openSoundOutput(4, 1), 0);
  for (int i = 0; i < 70; ++i) host.waitRetrace(vga.frame(), keyboard);
  // Read before the song begins, with the clock standing still until then, so it is the sample the
  // song starts on.
  const uint64_t begun = host.audibleSample();
  engine->beginSong();
  // Row 1 starts two ticks into the song: it is heard from the first step
  // that reaches that sample.
  const uint64_t rowOne = begun + 2 * testing::kFixtureSamplesPerTick;
  // The two checks close in on the start from both sides: the one in the loop fails if row 1 comes
  // late, the one after it if row 1 comes early.
  while (engine->songRow(host.nowNs()) == 0) {
    ASSERT_LT(host.audibleSample(), rowOne);
    host.idle(vga.frame(), keyboard);
  }
  EXPECT_GE(host.audibleSample(), rowOne);
}

TEST_F(XmpEngineTest, GoingAwayStopsTheOutput) {
  playSong(1, fixtureModule());
  for (int i = 0; i < 10; ++i) host.waitRetrace(vga.frame(), keyboard);
  ASSERT_TRUE(host.open);
  // Destroyed with the output still open, so stopping it is left to the destructor.
  engine.reset();
  EXPECT_FALSE(host.open);
  // The host pulls nothing more from it.
  host.waitRetrace(vga.frame(), keyboard);
}

// A device that pulls on a thread of its own, 1024 frames about every
// millisecond (some twenty times real time), keeping 1024 frames queued.
class ThreadedHost : public HeadlessHost {
 public:
  bool startAudio(const AudioFormat& format, AudioSource& source) override {
    pulled_ = 0;
    // Set before the thread starts, which would otherwise find it false and leave at once.
    running_ = true;
    // The format is copied into the thread, but the source is only referred to, so it must live
    // until stopAudio has joined the thread.
    thread_ = std::thread([this, format, &source] {
      std::vector<int16_t> block(1024 * static_cast<size_t>(format.channels));
      while (running_) {
        source.render(block.data(), 1024);
        // Counted only after the render returns, so the position never covers frames that are
        // still being made.
        pulled_ += 1024;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    return true;
  }
  void stopAudio() override {
    running_ = false;
    // Once joined, no render can be under way, and the source may go. A stop without a start finds
    // nothing to join.
    if (thread_.joinable()) thread_.join();
  }
  uint64_t audibleSampleAt(int64_t) const override {
    // Read once, since the thread may add to it between two uses. The minimum keeps the difference
    // from wrapping below zero: 0 and 1024 pulled both give 0, 3072 gives 2048.
    const uint64_t pulled = pulled_;
    return pulled - std::min<uint64_t>(pulled, 1024);
  }

 private:
  std::atomic<bool> running_ = false;
  std::atomic<uint64_t> pulled_ = 0;
  std::thread thread_;
};

TEST_F(XmpEngineTest, PlaysWhileADeviceThreadPullsAndStopsCleanly) {
  write("Vantrel.002", testing::fixturePack());
  write("Vantrel.003", fixtureModule());
  ThreadedHost threadedHost;
  std::optional<XmpEngine> threaded(std::in_place, threadedHost, *files);
  loadFromFiles(*threaded, *files, 1);
  startPlaying(*threaded);
  // The order only moves forward until order 2 is heard.
  int last = 0;
  // Ends the loop if the song never gets to order 2, so that the check after it fails instead of
  // the test hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (last < 2 && std::chrono::steady_clock::now() < deadline) {
    const int order = threaded->songOrder(255, threadedHost.nowNs());
    ASSERT_GE(order, last);
    last = order;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_GE(last, 2);
  // Going away while the device thread is pulling.
  threaded.reset();
}

}  // namespace
}  // namespace vantrel
