// SPDX-License-Identifier: GPL-2.0-or-later
// Runs that start in the middle of the show: replayed from the start unseen,
// then handed over to the host that goes on. From the hand-over on, every
// retrace shows what the golden list has for it, and the music stands where
// a run from the start has it, with the very samples that run plays next.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "program/show_runner.h"
#include "show/end_screen.h"
#include "support/default_golden.h"
#include "support/golden_frames.h"

namespace vantrel {
namespace {

using testing::GoldenRun;
using testing::RetraceDigest;

const std::filesystem::path kGoldenFile = std::filesystem::path(VANTREL_SOURCE_DIR) / "tests/golden/show-frames.txt.gz";

const GoldenRun& golden() { return testing::defaultGolden(); }

struct Enough {};  // thrown by a watch that has seen what it needs

// What a run shows and plays from its first presented retrace on: the
// digest of each retrace, the music position there, and the audio.
class Watch : public CaptureSink {
 public:
  Watch(const Host& host, size_t retraces) : host_(host), retraces_(retraces) {}

  void frame(int64_t retrace, const Frame& picture) override {
    if (!first) {
      first = retrace;
      firstSample = host_.audibleSample();
    }
    // Retraces with no picture handed over (loops that poll without
    // waiting) have the empty digest, as in the golden list.
    while (!digests.empty() && digests.size() < static_cast<size_t>(retrace - *first)) {
      digests.push_back(RetraceDigest{});
      places.push_back(places.back());
      samples.push_back(samples.back());
    }
    if (digests.size() >= retraces_) throw Enough{};
    RetraceDigest d;
    d.mode = picture.mode == FrameMode::Text ? 'T' : 'G';
    d.picture = pictureHash(picture, retrace, text_);
    d.dac = dacHash(picture);
    digests.push_back(d);
    const int64_t now = host_.nowNs();
    places.push_back(music ? std::pair(music->songOrder(255, now), music->songRow(now))
                           : std::pair<uint8_t, uint8_t>());
    samples.push_back(host_.audibleSample());
    if (onFrame) onFrame(retrace);
  }
  void audioStarted(int64_t clockNs, const AudioFormat&) override { musicStart = clockNs; }
  int64_t musicStartNs() const { return musicStart; }
  void audio(const int16_t* samples, size_t frames, int channels) override {
    if (first) audioAfter.insert(audioAfter.end(), samples, samples + frames * static_cast<size_t>(channels));
  }

  MusicEngine* music = nullptr;
  std::function<void(int64_t)> onFrame;
  std::optional<int64_t> first;
  uint64_t firstSample = 0;
  int64_t musicStart = 0;
  std::vector<RetraceDigest> digests;
  std::vector<std::pair<uint8_t, uint8_t>> places;
  std::vector<uint64_t> samples;  // the audible sample at each retrace
  std::vector<int16_t> audioAfter;

 private:
  const Host& host_;
  size_t retraces_;
  RgbFrame text_;
};

// Plays a headless run from `start` until a sink has seen enough (or the
// show ends); `begun` sees the assembled show before its first retrace.
void playUntilEnough(HeadlessHost& live, const std::optional<SeekTarget>& start,
                     const std::function<void(AssembledShow&)>& begun = {}) {
  ShowRunner runner(
      live, [] { return DataFiles(VANTREL_DATA_DIR); }, false);
  runner.endUnreachableWaits = true;
  try {
    runner.play(start, "", '1', [&](Host&, AssembledShow& session) -> PhaseWatcher* {
      if (begun) begun(session);
      return nullptr;
    });
  } catch (const Enough&) {
  } catch (const ProgramEnd&) {
  }
}

// A run on a headless host from `start`, watched for `retraces` retraces.
void runFrom(const std::optional<SeekTarget>& start, Watch& watch, HeadlessHost& live) {
  live.addSink(&watch);
  playUntilEnough(live, start, [&](AssembledShow& session) { watch.music = &session.music; });
}

// The whole show from the start, with every retrace's music position and
// all of its audio.
struct FullRun {
  HeadlessHost host;
  Watch watch{host, SIZE_MAX};
  FullRun() { runFrom(std::nullopt, watch, host); }
};
const FullRun& fullRun() {
  static const FullRun run;
  return run;
}

struct Case {
  const char* name;
  SeekTarget target;
  int64_t firstRetrace;  // where the golden list has that place
};

SeekTarget phase(int scene, int number) {
  SeekTarget t;
  t.scene = scene;
  t.phase = number;
  return t;
}

// Where a phase stands in the whole show: 1 is scene 1's first phase.
int phaseInShow(int scene, int number) {
  const auto& phases = golden().phases;
  for (size_t i = 0; i < phases.size(); ++i)
    if (phases[i].scene == scene && phases[i].phase == number) return static_cast<int>(i) + 1;
  ADD_FAILURE() << "no phase " << scene << "." << number << " in the golden list";
  return 0;
}

const testing::PhaseStart& goldenPhase(int scene, int number) {
  for (const testing::PhaseStart& p : golden().phases)
    if (p.scene == scene && p.phase == number) return p;
  static const testing::PhaseStart none;
  ADD_FAILURE() << "no phase " << scene << "." << number << " in the golden list";
  return none;
}

int64_t firstPicture(int scene, int number) { return golden().firstPictureOf(goldenPhase(scene, number)); }

// 300 retraces: over four seconds of show, past the next phase start for
// most targets.
constexpr size_t kRetracesWatched = 300;

std::vector<Case> cases() {
  std::vector<Case> list;
  for (int scene = 1; scene <= 5; ++scene) list.push_back({"first phase", phase(scene, 1), firstPicture(scene, 1)});
  list.push_back({"middle of scene 3", phase(3, 7), firstPicture(3, 7)});
  list.push_back({"scene 5 phase 12", phase(5, 12), firstPicture(5, 12)});
  // 150 retraces into scene 2's cross-fade, as a song time.
  const int64_t crossFade = goldenPhase(2, 10).retrace + 150;
  SeekTarget songTime;
  songTime.kind = SeekTarget::Kind::SongTime;
  // A microsecond early, so that rounding cannot put it past that retrace.
  songTime.songNs = retraceStartNs(crossFade) - fullRun().watch.musicStartNs() - 1000;
  list.push_back({"song time in scene 2's cross-fade", songTime, crossFade});
  return list;
}

TEST(StartPlace, GoesOnExactlyAsTheRunFromTheStart) {
  const Watch& full = fullRun().watch;
  ASSERT_EQ(full.first, 0);
  ASSERT_EQ(full.digests.size(), golden().retraces.size());
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    HeadlessHost live;
    Watch watch(live, kRetracesWatched);
    runFrom(c.target, watch, live);
    ASSERT_EQ(watch.first, c.firstRetrace);
    const auto k0 = static_cast<size_t>(c.firstRetrace);
    ASSERT_GE(watch.digests.size(), std::min(kRetracesWatched, golden().retraces.size() - k0));
    for (size_t i = 0; i < watch.digests.size(); ++i) {
      const RetraceDigest& want = golden().retraces[k0 + i];
      ASSERT_TRUE(watch.digests[i].sameShow(want)) << "retrace " << k0 + i;
      ASSERT_EQ(watch.places[i], full.places[k0 + i]) << "music position at retrace " << k0 + i;
    }
    // The music goes on from the sample the full run had reached there,
    // with the same samples.
    EXPECT_EQ(watch.firstSample, full.samples[k0]);
    const size_t from = static_cast<size_t>(watch.firstSample) * 2;
    ASSERT_GE(full.audioAfter.size(), from + watch.audioAfter.size());
    ASSERT_GT(watch.audioAfter.size(), 44100u);
    EXPECT_TRUE(std::equal(watch.audioAfter.begin(), watch.audioAfter.end(),
                           full.audioAfter.begin() + static_cast<std::ptrdiff_t>(from)));
  }
}

// A seek whose target is known mixes the music only for its last second,
// and still goes on with the very samples of the run from the start.
TEST(SeekKeys, MusicMixedOnlyNearTheTargetGoesOnWithTheSameSamples) {
  const Watch& full = fullRun().watch;
  class Seek : public CaptureSink {
   public:
    explicit Seek(Watch& watch) : watch_(watch) {}
    void frame(int64_t retrace, const Frame& picture) override {
      if (!pressed_) {
        pressed_ = true;
        throw SeekRequest{SeekKey::StepBack, retrace};
      }
      watch_.frame(retrace, picture);
    }
    void audio(const int16_t* samples, size_t frames, int channels) override {
      if (pressed_) watch_.audio(samples, frames, channels);
    }

   private:
    Watch& watch_;
    bool pressed_ = false;
  };
  HeadlessHost live;
  Watch watch(live, kRetracesWatched);
  Seek seek(watch);
  live.addSink(&seek);
  SeekTarget start;
  start.kind = SeekTarget::Kind::Retrace;
  start.retrace = 15000;
  playUntilEnough(live, start, [&](AssembledShow& session) { watch.music = &session.music; });
  ASSERT_EQ(watch.first, 14999);
  EXPECT_EQ(watch.firstSample, full.samples[14999]);
  const size_t from = static_cast<size_t>(watch.firstSample) * 2;
  ASSERT_GT(watch.audioAfter.size(), 44100u);
  ASSERT_GE(full.audioAfter.size(), from + watch.audioAfter.size());
  EXPECT_TRUE(std::equal(watch.audioAfter.begin(), watch.audioAfter.end(),
                         full.audioAfter.begin() + static_cast<std::ptrdiff_t>(from)));
  for (size_t i = 0; i < watch.digests.size(); ++i)
    ASSERT_TRUE(watch.digests[i].sameShow(golden().retraces[14999 + i]));
}

// A seek key pressed once, `after` retraces into the run from `start`;
// then the first picture of the run that the key asked for.
struct KeyCase {
  const char* name;
  SeekTarget start;
  int after;
  SeekKey key;
  int64_t expected;     // the first retrace after the seek
  int phaseInShow = 0;  // for SeekKey::ToPhase
  int64_t songNs = 0;   // for SeekKey::ToSongTime
};

class KeyPress : public CaptureSink {
 public:
  KeyPress(int after, SeekKey key, int phaseInShow, int64_t songNs)
      : after_(after), key_(key), phaseInShow_(phaseInShow), songNs_(songNs) {}
  void frame(int64_t retrace, const Frame& picture) override {
    if (pressed) {
      landed = retrace;
      RgbFrame text;
      digest = {picture.mode == FrameMode::Text ? 'T' : 'G', pictureHash(picture, retrace, text), dacHash(picture), 0};
      throw Enough{};
    }
    if (seen++ == after_) {
      pressed = true;
      throw SeekRequest{key_, retrace, phaseInShow_, songNs_};
    }
  }
  void audio(const int16_t*, size_t, int) override {}

  bool pressed = false;
  int seen = 0;
  std::optional<int64_t> landed;
  RetraceDigest digest;

 private:
  int after_;
  SeekKey key_;
  int phaseInShow_;
  int64_t songNs_;
};

TEST(SeekKeys, LandOnTheFirstPictureOfWhatTheyAskFor) {
  const int64_t p35 = firstPicture(3, 5);
  SeekTarget atRetrace;
  atRetrace.kind = SeekTarget::Kind::Retrace;
  atRetrace.retrace = 5000;
  // A song time a microsecond before a retrace's start, so that rounding
  // cannot put it past that retrace.
  const auto songTimeOf = [](int64_t retrace) {
    return retraceStartNs(retrace) - fullRun().watch.musicStartNs() - 1000;
  };
  const int64_t crossFade = goldenPhase(2, 10).retrace + 150, inScene4 = goldenPhase(4, 3).retrace + 40;
  const KeyCase keyCases[] = {
      {"Right", phase(3, 5), 0, SeekKey::NextPhase, firstPicture(3, 6)},
      {"Left at once", phase(3, 5), 0, SeekKey::PreviousPhase, firstPicture(3, 4)},
      // Over a second into the phase, Left goes back to its start.
      {"Left later", phase(3, 5), 100, SeekKey::PreviousPhase, p35},
      {"Page Down", phase(3, 5), 0, SeekKey::NextScene, firstPicture(4, 1)},
      {"Page Up", phase(3, 5), 0, SeekKey::PreviousScene, firstPicture(2, 1)},
      {"Home", phase(3, 5), 0, SeekKey::FirstPhase, firstPicture(1, 1)},
      {"'.'", atRetrace, 0, SeekKey::StepForward, 5001},
      {"','", atRetrace, 0, SeekKey::StepBack, 4999},
      // A timeline names a phase by its place in the show, back or ahead.
      {"timeline back to scene 2 phase 5", phase(3, 5), 0, SeekKey::ToPhase, firstPicture(2, 5), phaseInShow(2, 5)},
      {"timeline ahead to scene 4 phase 3", phase(3, 5), 0, SeekKey::ToPhase, firstPicture(4, 3), phaseInShow(4, 3)},
      // Nothing comes after the last phase but the closing text: the keys
      // that would go past it go to its start.
      {"Page Down in scene 5", phase(5, 3), 0, SeekKey::NextScene, firstPicture(5, 12)},
      {"Right at the last phase", phase(5, 12), 0, SeekKey::NextPhase, firstPicture(5, 12)},
      {"timeline past the last phase", phase(5, 3), 0, SeekKey::ToPhase, firstPicture(5, 12), phaseInShow(5, 12) + 1},
      // A link to a moment names a song time, back or ahead.
      {"song time back in scene 2's cross-fade", phase(3, 5), 0, SeekKey::ToSongTime, crossFade, 0,
       songTimeOf(crossFade)},
      {"song time ahead in scene 4", phase(3, 5), 0, SeekKey::ToSongTime, inScene4, 0, songTimeOf(inScene4)},
      // A pause names the retrace shown; the run lands on that very one.
      {"the retrace shown", atRetrace, 40, SeekKey::ToRetrace, 5040},
  };
  for (const KeyCase& c : keyCases) {
    SCOPED_TRACE(c.name);
    HeadlessHost live;
    KeyPress press(c.after, c.key, c.phaseInShow, c.songNs);
    live.addSink(&press);
    playUntilEnough(live, c.start);
    ASSERT_TRUE(press.landed);
    EXPECT_EQ(*press.landed, c.expected);
    EXPECT_TRUE(press.digest.sameShow(golden().retraces[static_cast<size_t>(c.expected)]));
  }
}

// The first retrace a run from `start` shows.
int64_t firstRetraceFrom(const SeekTarget& start) {
  HeadlessHost live;
  Watch watch(live, 1);
  runFrom(start, watch, live);
  return watch.first.value_or(-1);
}

SeekTarget songTime(int64_t ns) {
  SeekTarget t;
  t.kind = SeekTarget::Kind::SongTime;
  t.songNs = ns;
  return t;
}

// Up and Down go ten seconds of the song on and back from the one heard
// when pressed, never before the song's start; a click on the timeline
// between ticks goes to its song time: each lands where --start at that
// song time does.
TEST(SeekKeys, SongTimeSeeksLandWhereAStartAtThatTimeDoes) {
  struct TimeCase {
    const char* name;
    SeekTarget start;
    SeekKey key;
    int64_t clickNs;                  // ToSongTime
    std::optional<int64_t> offsetNs;  // from the song time heard at the press; nothing: clickNs
    bool fromTheSongsStart = false;   // the target is the song's start
  };
  constexpr int64_t kStep = kSeekTimeStepNs;
  const TimeCase cases[] = {
      {"Up", phase(3, 5), SeekKey::TimeForward, 0, kStep},
      {"Down", phase(3, 5), SeekKey::TimeBack, 0, -kStep},
      // Heard under ten seconds in: back to the song's start.
      {"Down near the start", phase(1, 1), SeekKey::TimeBack, 0, -kStep, true},
      {"timeline click at 2:15.5", phase(3, 5), SeekKey::ToSongTime, 135'500'000'000, std::nullopt},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessHost live;
    struct Press : CaptureSink {
      Press(const Host& host, SeekKey key, int64_t clickNs) : host(host), key(key), clickNs(clickNs) {}
      void frame(int64_t retrace, const Frame&) override {
        if (heardNs) {
          landed = retrace;
          throw Enough{};
        }
        heardNs = static_cast<int64_t>(host.audibleSample() * 1'000'000'000 / 44100);
        throw SeekRequest{key, retrace, 0, clickNs};
      }
      void audio(const int16_t*, size_t, int) override {}
      const Host& host;
      SeekKey key;
      int64_t clickNs;
      std::optional<int64_t> heardNs, landed;
    } press(live, c.key, c.clickNs);
    live.addSink(&press);
    playUntilEnough(live, c.start);
    ASSERT_TRUE(press.heardNs && press.landed);
    const int64_t target = std::max<int64_t>(0, c.offsetNs ? *press.heardNs + *c.offsetNs : c.clickNs);
    if (c.fromTheSongsStart) {
      EXPECT_EQ(target, 0) << "heard " << *press.heardNs;
    }
    EXPECT_EQ(*press.landed, firstRetraceFrom(songTime(target))) << "to " << target << " ns, heard " << *press.heardNs;
  }
}

// '.' then ',' comes back to the very picture it left.
TEST(SeekKeys, StepForwardThenBackReturnsTheSameFrame) {
  class Steps : public CaptureSink {
   public:
    void frame(int64_t retrace, const Frame& picture) override {
      RgbFrame text;
      shown.push_back(
          {retrace,
           {picture.mode == FrameMode::Text ? 'T' : 'G', pictureHash(picture, retrace, text), dacHash(picture), 0}});
      if (shown.size() == 1) throw SeekRequest{SeekKey::StepForward, retrace};
      if (shown.size() == 2) throw SeekRequest{SeekKey::StepBack, retrace};
      throw Enough{};
    }
    void audio(const int16_t*, size_t, int) override {}
    std::vector<std::pair<int64_t, RetraceDigest>> shown;
  } steps;
  HeadlessHost live;
  live.addSink(&steps);
  SeekTarget start;
  start.kind = SeekTarget::Kind::Retrace;
  start.retrace = 12345;
  playUntilEnough(live, start);
  ASSERT_EQ(steps.shown.size(), 3u);
  EXPECT_EQ(steps.shown[0].first, 12345);
  EXPECT_EQ(steps.shown[1].first, 12346);
  EXPECT_EQ(steps.shown[2].first, 12345);
  EXPECT_TRUE(steps.shown[2].second.sameShow(steps.shown[0].second));
  EXPECT_FALSE(steps.shown[1].second.sameShow(steps.shown[0].second));
  EXPECT_TRUE(steps.shown[0].second.sameShow(golden().retraces[12345]));
}

// What the show prints reaches the terminal only from the runs that show
// it: the title as the first run starts, and the closing lines each time a
// run comes to the end. A seek from the closing text, back to the last
// phase's start or on (which has nowhere further to go than that start),
// prints the closing lines once more, as the run shows them again.
TEST(SeekKeys, TheShowsLinesArePrintedOnlyWhereARunShowsThem) {
  // A viewer who presses `key` once, while the closing text stands.
  class AtTheClosingText : public HeadlessHost {
   public:
    explicit AtTheClosingText(SeekKey key) : key_(key) {}
    void holdLastPicture(const Frame& picture, KeySink& keys) override {
      HeadlessHost::holdLastPicture(picture, keys);
      if (pressed_) return;
      pressed_ = true;
      throw SeekRequest{key_, retraceCount()};
    }

   private:
    SeekKey key_;
    bool pressed_ = false;
  };
  const struct {
    const char* name;
    SeekKey key;
    size_t endsShown;
  } keyCases[] = {
      {"Right, past the last phase", SeekKey::NextPhase, 2},
      {"Left, back to the last phase's start", SeekKey::PreviousPhase, 2},
  };
  const auto timesPrinted = [](const std::string& out, const std::string& line) {
    size_t times = 0;
    for (size_t at = out.find(line + "\n"); at != std::string::npos; at = out.find(line + "\n", at + 1)) ++times;
    return times;
  };
  const testing::PhaseStart& last = golden().phases.back();
  for (const auto& c : keyCases) {
    SCOPED_TRACE(c.name);
    AtTheClosingText live(c.key);
    ShowRunner runner(
        live, [] { return DataFiles(VANTREL_DATA_DIR); }, false);
    runner.endUnreachableWaits = true;
    ::testing::internal::CaptureStdout();
    int status = -1;
    try {
      runner.play(phase(last.scene, last.phase), "", '1',
                  [](Host&, AssembledShow&) -> PhaseWatcher* { return nullptr; });
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    // The closing text begins with the title and credits again.
    EXPECT_EQ(timesPrinted(out, kTitleLine), 1 + c.endsShown);
    EXPECT_EQ(timesPrinted(out, kCreditsLine), 1 + c.endsShown);
    EXPECT_EQ(timesPrinted(out, kClosingLine), c.endsShown);
  }
}

}  // namespace
}  // namespace vantrel
