// SPDX-License-Identifier: GPL-2.0-or-later
// The window under Xvfb on the real clock, used with a person's timing:
// seconds at the strobe warning and at the menu before answering, then a
// pause, frame steps, a seek, and a zero-length Esc tap. The keys are put
// into SDL's queue as the X server would hand them over; the landings are
// checked against the golden list by retrace.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/program_end.h"
#include "host/sdl/sdl_host.h"
#include "program/show_runner.h"
#include "show/end_screen.h"
#include "support/golden_frames.h"
#include "support/sdl_key_events.h"
#include "support/virtual_display.h"

namespace vantrel {
namespace {

using testing::RetraceDigest;
using namespace std::chrono_literals;

const testing::GoldenRun& golden() {
  static const testing::GoldenRun run = [] {
    testing::GoldenRun r;
    std::istringstream text(
        testing::gunzipFile(std::filesystem::path(VANTREL_SOURCE_DIR) / "tests/golden/show-frames.txt.gz"));
    EXPECT_TRUE(testing::parseGolden(text, r));
    return r;
  }();
  return run;
}

// A key event as SDL gets it from the X server; a press and its release
// pushed together are a zero-length tap.
void push(Uint32 type, SDL_Scancode scancode, SDL_Keycode key) { testing::pushKeyEvent(type, scancode, key); }
void tap(SDL_Scancode scancode, SDL_Keycode key, const char* text = nullptr) {
  push(SDL_KEYDOWN, scancode, key);
  if (text) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strncpy(typed.text.text, text, sizeof typed.text.text - 1);
    SDL_PushEvent(&typed);
  }
  push(SDL_KEYUP, scancode, key);
}

// The window, watched: each picture it presents, under the retrace number
// it shows it with (the position display's).
class WatchedWindow : public Host {
 public:
  explicit WatchedWindow(Host& window) : window_(window) {}

  struct Shown {
    int64_t retrace;
    RetraceDigest digest;
  };
  // Pictures presented so far.
  std::vector<Shown> shown() const {
    const std::lock_guard lock(mutex_);
    return shown_;
  }

  // The picture is presented in the wait, under the number that stands
  // as it begins.
  void waitRetrace(const Frame& picture, KeySink& keys) override {
    keep(window_.retraceCount(), picture);
    window_.waitRetrace(picture, keys);
  }
  void idle(const Frame& picture, KeySink& keys) override { window_.idle(picture, keys); }
  void pumpEvents(KeySink& keys) override { window_.pumpEvents(keys); }
  bool startAudio(const AudioFormat& format, AudioSource& source) override {
    return window_.startAudio(format, source);
  }
  void stopAudio() override { window_.stopAudio(); }
  uint64_t audibleSampleAt(int64_t showNs) const override { return window_.audibleSampleAt(showNs); }
  bool audioHeard() const override { return window_.audioHeard(); }
  void holdLastPicture(const Frame& picture, KeySink& keys) override {
    closingText = picture.mode == FrameMode::Text;
    window_.holdLastPicture(picture, keys);
  }
  void continueFrom(const ClockPoint& point) override { window_.continueFrom(point); }
  void setPosition(PositionSource position) override { window_.setPosition(std::move(position)); }
  void takeSeekKeys(bool take) override {
    seekKeys = take;
    window_.takeSeekKeys(take);
  }
  int64_t retraceCount() const override { return window_.retraceCount(); }
  int64_t nowNs() const override { return window_.nowNs(); }

  std::atomic<bool> seekKeys = false, closingText = false;

 private:
  void keep(int64_t retrace, const Frame& picture) {
    const RetraceDigest d{picture.mode == FrameMode::Text ? 'T' : 'G', pictureHash(picture, retrace, text_),
                          dacHash(picture), 0};
    const std::lock_guard lock(mutex_);
    shown_.push_back({retrace, d});
  }
  Host& window_;
  RgbFrame text_;
  mutable std::mutex mutex_;
  std::vector<Shown> shown_;
};

bool isGolden(const WatchedWindow::Shown& s) {
  const auto k = static_cast<size_t>(s.retrace);
  return k < golden().retraces.size() && s.digest.sameShow(golden().retraces[k]);
}

// Whether the golden list has this picture near the number it was shown
// with. A live run draws a picture for each retrace it is in time for: on
// a loaded machine it skips some, and its picture then is one the golden
// list has a little before its number (up to 2 s here), never after it
// but for the retrace either side its own clock may fall on. A run whose
// numbers count the 8 s the menu waited is that far away.
bool goldenNear(const WatchedWindow::Shown& s) {
  constexpr int64_t kMostSkipped = 140;
  for (int64_t k = std::max<int64_t>(0, s.retrace - kMostSkipped); k <= s.retrace + 1; ++k)
    if (static_cast<size_t>(k) < golden().retraces.size() &&
        s.digest.sameShow(golden().retraces[static_cast<size_t>(k)]))
      return true;
  return false;
}

// Where a key lands, from the picture that stood when it was pressed.
enum class Lands : uint8_t { NoSeek, NextRetrace, PreviousRetrace, NextPhase, FirstPhase };

struct Step {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode key;
  std::chrono::milliseconds after;  // waited before it
  Lands lands;
};

// The golden list's retrace for a landing from `standing`.
int64_t goldenLanding(Lands lands, int64_t standing) {
  const auto& phases = golden().phases;
  switch (lands) {
    case Lands::NextRetrace: return standing + 1;
    case Lands::PreviousRetrace: return standing - 1;
    case Lands::FirstPhase: return phases.front().retrace;
    case Lands::NextPhase:
      for (const testing::PhaseStart& p : phases)
        if (p.retrace > standing) return p.retrace;
      break;
    case Lands::NoSeek: break;
  }
  return -1;
}

// On both paths: the CPU's scaler into the window surface, and SDL's
// renderer (Xvfb's OpenGL draws in software and waits for no refresh).
class WindowTiming : public ::testing::TestWithParam<WindowRenderer> {};

TEST_P(WindowTiming, AfterWaitsAtTheWarningAndTheMenuStepsAndSeeksLandAsTheGoldenList) {
  if (GetParam() == WindowRenderer::Card && testing::VirtualDisplay::renderersKeptToSoftware())
    GTEST_SKIP() << "SDL's renderers are not to be tried here";
  testing::VirtualDisplay display;
  ASSERT_TRUE(display.display()) << "Xvfb did not start";
  setenv("DISPLAY", display.display()->c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  // The person, on the wall clock: 2 s at the warning, 8 s at the menu,
  // then from the show's first phase the keys below; every key a
  // zero-length tap.
  // Paused in scene 1's opening fade, which presents a new picture each
  // retrace (its waiting passes after it present none to step through).
  const Step steps[] = {
      {"P", SDL_SCANCODE_P, SDLK_p, 250ms, Lands::NoSeek},
      {"'.'", SDL_SCANCODE_PERIOD, SDLK_PERIOD, 700ms, Lands::NextRetrace},
      {"'.' again", SDL_SCANCODE_PERIOD, SDLK_PERIOD, 400ms, Lands::NextRetrace},
      {"','", SDL_SCANCODE_COMMA, SDLK_COMMA, 400ms, Lands::PreviousRetrace},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 600ms, Lands::FirstPhase},
      {"'.' after Home", SDL_SCANCODE_PERIOD, SDLK_PERIOD, 400ms, Lands::NextRetrace},
      {"P", SDL_SCANCODE_P, SDLK_p, 600ms, Lands::NoSeek},
      // In the first waiting pass, which looks at Esc.
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 2500ms, Lands::NoSeek},
  };
  std::atomic<bool> done = false;
  std::atomic<WatchedWindow*> watched = nullptr;
  // The number of pictures presented before each step's key.
  std::vector<size_t> before(std::size(steps));
  std::thread person([&] {
    const auto waitFor = [&done](std::chrono::milliseconds span) {
      const auto until = std::chrono::steady_clock::now() + span;
      while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
      return !done;
    };
    if (!waitFor(2000ms)) return;
    tap(SDL_SCANCODE_SPACE, SDLK_SPACE);  // past the warning
    // The menu is up some 2.7 s into the show; answered 8 s after that.
    if (!waitFor(10700ms)) return;
    tap(SDL_SCANCODE_6, SDLK_6, "6");
    while (!done && !(watched && watched.load()->seekKeys)) std::this_thread::sleep_for(5ms);
    for (size_t i = 0; i < std::size(steps); ++i) {
      if (!waitFor(steps[i].after)) return;
      before[i] = watched.load()->shown().size();
      tap(steps[i].scancode, steps[i].key);
    }
    // The closing text must stand until a key.
    if (waitFor(4000ms)) tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    if (waitFor(3000ms)) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  });

  int status = -1;
  std::vector<WatchedWindow::Shown> shown;
  ::testing::internal::CaptureStdout();
  {
    SdlHostSettings settings{false, 1, false, true};
    settings.renderer = GetParam();
    auto window = makeSdlHost(settings);
    WatchedWindow watchedWindow(*window);
    watched = &watchedWindow;
    ShowRunner runner(
        watchedWindow, [] { return DataFiles(VANTREL_DATA_DIR); }, false);
    try {
      runner.play(std::nullopt, "", std::nullopt, [](Host&, AssembledShow&) -> PhaseWatcher* { return nullptr; });
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    done = true;
    person.join();
    shown = watchedWindow.shown();
    EXPECT_TRUE(watchedWindow.closingText);
  }
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find(kClosingLine), std::string::npos);

  // What stood before each key, and the first picture after it.
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].name);
    ASSERT_GT(before[i], 0u);
    ASSERT_LT(before[i], shown.size());
    const WatchedWindow::Shown& standing = shown[before[i] - 1];
    // The picture shown carries the number the golden list has it under,
    // though the menu was answered seconds late.
    EXPECT_TRUE(goldenNear(standing)) << "retrace " << standing.retrace;
    if (steps[i].lands == Lands::NoSeek) continue;
    const WatchedWindow::Shown& landed = shown[before[i]];
    EXPECT_EQ(landed.retrace, goldenLanding(steps[i].lands, standing.retrace));
    EXPECT_TRUE(isGolden(landed)) << "landed on retrace " << landed.retrace;
  }
}

std::string pathName(WindowRenderer path) { return path == WindowRenderer::Software ? "Cpu" : "Card"; }

INSTANTIATE_TEST_SUITE_P(BothPaths, WindowTiming, ::testing::Values(WindowRenderer::Software, WindowRenderer::Card),
                         [](const ::testing::TestParamInfo<WindowRenderer>& info) { return pathName(info.param); });

}  // namespace

// The path's name in ctest's list, not the enum's byte.
void PrintTo(WindowRenderer path, std::ostream* out) { *out << pathName(path); }

}  // namespace vantrel
