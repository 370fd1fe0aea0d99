// SPDX-License-Identifier: GPL-2.0-or-later
// The seek keys and the show's own keys with a person's timing, on a fake
// clock: a viewer who waits at the menu before answering it, waits again,
// then steps, seeks and taps Esc with zero-length presses. Every picture
// the viewer sees after answering the menu must be the one the golden list
// has under the number it is shown with, every seek must land where the
// golden list has its place, and the show ends only at its closing text.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include "display/keyboard.h"
#include "program/seek_target.h"
#include "program/show_runner.h"
#include "show/end_screen.h"
#include "support/default_golden.h"
#include "support/golden_frames.h"

namespace vantrel {
namespace {

using testing::GoldenRun;
using testing::RetraceDigest;

const GoldenRun& golden() { return testing::defaultGolden(); }

// What a person does, one act after another.
struct Act {
  enum Kind { Wait, Type, TapEsc, Press, Close } kind;
  double seconds = 0;  // Wait
  char key = 0;        // Type
  SeekKey seek{};      // Press
};
Act wait(double seconds) { return {Act::Wait, seconds}; }
Act type(char key) { return {Act::Type, 0, key}; }
Act tapEsc() { return {Act::TapEsc}; }
Act press(SeekKey key) { return {Act::Press, 0, 0, key}; }
Act closeWindow() { return {Act::Close}; }

// A seek key pressed while the picture of retrace `shown` stood, and the
// first picture shown after it.
struct Landing {
  SeekKey key;
  int64_t shown;
  std::optional<int64_t> landed;
};

// The window as the runner sees it, on the headless virtual clock: keys
// reach the show as the window hands them over (a typed key into the key
// buffer, Esc's press and release in one go), and a seek key is thrown at
// a retrace with the number of the picture shown, as the window does.
// Time waited is the viewer's own: it runs on over the runner's replays.
class Viewer : public HeadlessHost {
 public:
  explicit Viewer(std::vector<Act> script) : script_(std::move(script)) {}

  void waitRetrace(const Frame& picture, KeySink& keys) override {
    const int64_t shown = retraceCount();
    HeadlessHost::waitRetrace(picture, keys);
    seen(shown, picture);
    act(keys, shown, Moment::Retrace);
  }
  void idle(const Frame& picture, KeySink& keys) override {
    HeadlessHost::idle(picture, keys);
    act(keys, retraceCount(), Moment::Poll);
  }
  void pumpEvents(KeySink& keys) override { act(keys, retraceCount(), Moment::Poll); }
  void continueFrom(const ClockPoint& point) override {
    HeadlessHost::continueFrom(point);
    lastNowNs_ = nowNs();
    handedOver_ = true;
  }
  void takeSeekKeys(bool take) override { seekKeys_ = take; }
  // It looks at every picture, as a window does.
  bool picturesSeen() const override { return true; }
  void holdLastPicture(const Frame& picture, KeySink& keys) override {
    closingText = picture.mode == FrameMode::Text;
    closingAt = retraceCount();
    HeadlessHost::holdLastPicture(picture, keys);
  }

  // Pictures after the menu's answer that are not the golden list's
  // picture of their number, as "retrace N".
  std::vector<std::string> wrongPictures;
  std::vector<Landing> landings;
  std::vector<int64_t> wentOnAt;  // the first picture after each hand-over
  int64_t picturesChecked = 0;
  bool closingText = false;
  int64_t closingAt = 0;  // the retrace the closing text stood at
  bool scriptDone() const { return next_ == script_.size(); }

 private:
  enum class Moment { Retrace, Poll };

  void seen(int64_t retrace, const Frame& picture) {
    if (!landings.empty() && !landings.back().landed) landings.back().landed = retrace;
    if (handedOver_) wentOnAt.push_back(retrace);
    handedOver_ = false;
    if (!answered_ || escTapped_) return;
    const RetraceDigest d{picture.mode == FrameMode::Text ? 'T' : 'G', pictureHash(picture, retrace, text_),
                          dacHash(picture), 0};
    const auto k = static_cast<size_t>(retrace);
    ++picturesChecked;
    if (k >= golden().retraces.size() || !d.sameShow(golden().retraces[k]))
      wrongPictures.push_back("retrace " + std::to_string(retrace));
  }

  void act(KeySink& keys, int64_t shown, Moment moment) {
    // The viewer's time moves with the clock, not with its jumps back.
    const int64_t now = nowNs();
    if (now > lastNowNs_) waitedNs_ += now - lastNowNs_;
    lastNowNs_ = now;
    while (next_ < script_.size()) {
      const Act& a = script_[next_];
      if (a.kind == Act::Wait) {
        if (waitedNs_ < static_cast<int64_t>(a.seconds * 1e9)) return;
        waitedNs_ = 0;
      } else if (a.kind == Act::Type) {
        keys.pushCharacter(a.key);
        answered_ = true;
      } else if (a.kind == Act::TapEsc) {
        keys.scanCode(kEscMake);
        keys.scanCode(kEscBreak);
        escTapped_ = true;
      } else if (a.kind == Act::Close) {
        ++next_;
        throw ProgramEnd{0, {}};
      } else {
        // The window takes the seek keys as it presents a picture, once
        // the show can seek.
        if (moment != Moment::Retrace || !seekKeys_) return;
        ++next_;
        landings.push_back({a.seek, shown, std::nullopt});
        throw SeekRequest{a.seek, shown};
      }
      ++next_;
    }
  }

  std::vector<Act> script_;
  size_t next_ = 0;
  int64_t waitedNs_ = 0, lastNowNs_ = 0;
  bool answered_ = false;
  bool seekKeys_ = false;
  bool escTapped_ = false;  // the closing text after it is not the golden list's
  bool handedOver_ = false;
  RgbFrame text_;
};

struct RunEnd {
  int status = -1;
  std::string report;
};

RunEnd play(Viewer& viewer, const std::optional<SeekTarget>& start = std::nullopt, const std::string& startText = "") {
  ShowRunner runner(
      viewer, [] { return DataFiles(VANTREL_DATA_DIR); }, false);
  RunEnd end;
  try {
    // No answer for the menu: the viewer gives it.
    runner.play(start, startText, std::nullopt, [](Host&, AssembledShow&) -> PhaseWatcher* { return nullptr; });
  } catch (const ProgramEnd& e) {
    end = {e.status, e.report};
  }
  return end;
}

// The first retrace from `retrace` on that has a picture: loops that poll
// without waiting for a retrace hand none over (the empty digest).
int64_t firstPictureFrom(int64_t retrace) {
  const auto& list = golden().retraces;
  while (static_cast<size_t>(retrace) < list.size() && list[static_cast<size_t>(retrace)].sameShow(RetraceDigest{}))
    ++retrace;
  return retrace;
}

// Where the golden list has the place a seek key asks for, seen from the
// picture of retrace `shown`: the keys as the key list gives them.
int64_t goldenPlace(SeekKey key, int64_t shown) {
  const auto& phases = golden().phases;
  size_t at = 0;  // the phase shown
  while (at + 1 < phases.size() && phases[at + 1].retrace <= shown) ++at;
  // Past the last phase, the keys go to the last phase's start.
  const auto firstPicture = [&](size_t phase) {
    return golden().firstPictureOf(phases[std::min(phase, phases.size() - 1)]);
  };
  const auto firstOfScene = [&](int scene) {
    for (size_t i = 0; i < phases.size(); ++i)
      if (phases[i].scene == scene) return firstPicture(i);
    return firstPicture(phases.size() - 1);
  };
  // A second into a phase, Left goes back to its start.
  constexpr int64_t kSecond = 70;
  switch (key) {
    case SeekKey::NextPhase: return firstPicture(at + 1);
    case SeekKey::PreviousPhase: return firstPicture(shown - phases[at].retrace > kSecond || at == 0 ? at : at - 1);
    case SeekKey::NextScene: return firstOfScene(phases[at].scene + 1);
    case SeekKey::PreviousScene: return firstOfScene(std::max(1, phases[at].scene - 1));
    case SeekKey::FirstPhase: return firstPicture(0);
    case SeekKey::StepForward: return shown + 1;
    case SeekKey::StepBack: return std::max(phases.front().retrace, shown - 1);
    case SeekKey::Here: return shown;
    case SeekKey::TimeForward:  // a song time's place (seek_test's)
    case SeekKey::TimeBack:
    case SeekKey::ToPhase:     // a timeline's, not a key's
    case SeekKey::ToSongTime:  // a link's, not a key's
    case SeekKey::ToRetrace:   // a pause's, not a key's
      break;
  }
  return -1;
}

void expectLandingsAsTheGoldenList(const Viewer& viewer) {
  for (const Landing& l : viewer.landings) {
    const int64_t want = firstPictureFrom(goldenPlace(l.key, l.shown));
    ASSERT_TRUE(l.landed) << "key " << static_cast<int>(l.key) << " at retrace " << l.shown;
    EXPECT_EQ(*l.landed, want) << "key " << static_cast<int>(l.key) << " at retrace " << l.shown;
  }
}

struct Session {
  const char* name;
  std::vector<Act> script;
};

TEST(PersonTiming, LandingsAndPicturesAreTheGoldenListsAfterAnyWait) {
  const Session sessions[] = {
      // As reported: 12 s to answer the menu, about 22 s of the show, a step.
      {"twelve seconds to answer the menu, then '.' and ','",
       {wait(12), type('6'), wait(22), press(SeekKey::StepForward), wait(0.5), press(SeekKey::StepBack), wait(1),
        tapEsc()}},
      {"answered at once, a step forward", {type('1'), wait(20), press(SeekKey::StepForward), wait(1), tapEsc()}},
      {"seconds at the menu, then every seek key",
       {wait(5), type('1'), wait(8), press(SeekKey::NextPhase), wait(2), press(SeekKey::PreviousPhase), wait(0.2),
        press(SeekKey::NextScene), wait(3), press(SeekKey::PreviousScene), wait(1), press(SeekKey::FirstPhase),
        wait(0.1), press(SeekKey::NextScene), press(SeekKey::NextScene), wait(0.3), tapEsc()}},
      // Scene 1's waiting passes present no new picture: steps land on the
      // first picture after them.
      {"out of the waiting passes, steps and Right",
       {wait(2), type('6'), wait(3), press(SeekKey::NextPhase), wait(1), press(SeekKey::NextPhase),
        press(SeekKey::StepForward), press(SeekKey::StepForward), press(SeekKey::StepBack), wait(0.5),
        press(SeekKey::NextPhase), wait(3), tapEsc()}},
      // A step back from the show's first retrace stays there, and the
      // keys after it stay in the show.
      {"Home, ',', Left, Right from the first retrace",
       {wait(3), type('6'), wait(4), press(SeekKey::FirstPhase), press(SeekKey::StepBack), press(SeekKey::StepBack),
        press(SeekKey::PreviousPhase), press(SeekKey::NextPhase), wait(2), tapEsc()}},
  };
  for (const Session& s : sessions) {
    SCOPED_TRACE(s.name);
    Viewer viewer(s.script);
    const RunEnd end = play(viewer);
    EXPECT_EQ(end.status, 0);
    EXPECT_TRUE(viewer.scriptDone());
    // The zero-length Esc tap ends the show at its closing text, long
    // before the show's own end.
    EXPECT_TRUE(viewer.closingText);
    EXPECT_LT(viewer.closingAt, static_cast<int64_t>(golden().retraces.size()) - 1000);
    EXPECT_GT(viewer.picturesChecked, 0);
    EXPECT_TRUE(viewer.wrongPictures.empty())
        << viewer.wrongPictures.size() << " pictures, the first " << viewer.wrongPictures.front();
    expectLandingsAsTheGoldenList(viewer);
  }
}

// A start place with the menu left to the viewer: the title and the menu
// are seen as they come, and once the menu is answered the show goes on at
// the start place. A place the show does not have is refused before the
// title, with no run at all.
TEST(PersonTiming, AStartPlaceIsPlayedOnlyOnceTheViewerHasAnsweredTheMenu) {
  struct Case {
    const char* name;
    std::string start;
    std::vector<Act> script;
    RunEnd end;
    std::optional<int64_t> wentOnAt;  // the first picture after the answer
  };
  const auto& phases = golden().phases;
  const auto p35 =
      std::find_if(phases.begin(), phases.end(), [](const auto& p) { return p.scene == 3 && p.phase == 5; });
  ASSERT_NE(p35, phases.end());
  const int64_t phase35 = golden().firstPictureOf(*p35);
  const Case cases[] = {
      {"3.5, answered after five seconds", "3.5", {wait(5), type('1'), wait(2), tapEsc()}, {0, ""}, phase35},
      {"3.5, the window closed at the menu", "3.5", {wait(5), closeWindow()}, {0, ""}, std::nullopt},
      {"2:00, the window closed at the menu", "2:00", {wait(1), closeWindow()}, {0, ""}, std::nullopt},
      {"3.40, refused", "3.40", {}, {2, "--start 3.40: no such phase; scene 3 has phases 1 to 15"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Viewer viewer(c.script);
    const RunEnd end = play(viewer, parseStartPlace(c.start), c.start);
    EXPECT_EQ(end.status, c.end.status);
    EXPECT_EQ(end.report, c.end.report);
    EXPECT_TRUE(viewer.scriptDone());
    if (c.end.status == 2) {
      EXPECT_TRUE(viewer.wentOnAt.empty()) << "a run played";
      continue;
    }
    // The first run is seen from its start, however long the menu waits.
    ASSERT_FALSE(viewer.wentOnAt.empty());
    EXPECT_EQ(viewer.wentOnAt.front(), 0);
    if (c.wentOnAt) {
      ASSERT_EQ(viewer.wentOnAt.size(), 2u);
      EXPECT_EQ(viewer.wentOnAt.back(), *c.wentOnAt);
      EXPECT_GT(viewer.picturesChecked, 0);
      EXPECT_TRUE(viewer.wrongPictures.empty())
          << viewer.wrongPictures.size() << " pictures, the first " << viewer.wrongPictures.front();
    }
  }
}

// Some 300 seek keys at random moments (a fixed seed, so every run is the
// same), from the menu's answer on: the show never leaves for anything but
// its closing text, and every picture and landing stays the golden list's.
TEST(PersonTiming, ARandomKeySoakEndsOnlyAtTheClosingText) {
  std::mt19937 random(20261225);
  // Phase and scene keys in both directions alike, so the walk stays in
  // the show; steps as often as a person studying frames uses them.
  const std::pair<SeekKey, int> keys[] = {
      {SeekKey::NextPhase, 4},  {SeekKey::PreviousPhase, 4}, {SeekKey::NextScene, 1}, {SeekKey::PreviousScene, 1},
      {SeekKey::FirstPhase, 1}, {SeekKey::StepForward, 5},   {SeekKey::StepBack, 5},
  };
  std::vector<int> weights;
  for (const auto& k : keys) weights.push_back(k.second);
  std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
  std::uniform_int_distribution<int> pauseMs(0, 600);
  std::vector<Act> script = {wait(2), type('6')};
  constexpr int kKeys = 300;
  for (int i = 0; i < kKeys; ++i) {
    script.push_back(wait(pauseMs(random) / 1000.0));
    script.push_back(press(keys[pick(random)].first));
  }
  script.push_back(wait(1));
  script.push_back(tapEsc());
  Viewer viewer(script);
  const RunEnd end = play(viewer);
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(viewer.closingText);
  EXPECT_TRUE(viewer.scriptDone()) << "ended after " << viewer.landings.size() << " of " << kKeys << " keys";
  EXPECT_TRUE(viewer.wrongPictures.empty())
      << viewer.wrongPictures.size() << " pictures, the first " << viewer.wrongPictures.front();
  expectLandingsAsTheGoldenList(viewer);
}

}  // namespace
}  // namespace vantrel
