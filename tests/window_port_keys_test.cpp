// SPDX-License-Identifier: GPL-2.0-or-later
// The window's own keys in a running show, on SDL's dummy drivers with
// events pushed into SDL's queue as a user would make them: q quits at
// once, paused or at the closing text; a screenshot taken while the
// timeline and a note show holds the show's picture alone.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "host/picture/screen_renderer.h"
#include "host/program_end.h"
#include "host/sdl/sdl_host.h"
#include "program/show_runner.h"
#include "show/end_screen.h"
#include "support/sdl_key_events.h"
#include "support/test_scratch.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

void pushKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode key) { testing::pushKeyEvent(type, scancode, key); }

// A tap: press and release with nothing between.
void tap(SDL_Scancode scancode, SDL_Keycode key) {
  pushKey(SDL_KEYDOWN, scancode, key);
  pushKey(SDL_KEYUP, scancode, key);
}

void moveTo(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  SDL_PushEvent(&event);
}

// Told when the window shows its first phase.
struct FirstShown : PhaseWatcher {
  std::atomic<bool> shown = false;
  void phaseStarted(int, int) override { shown = true; }
};

struct Outcome {
  int status = -1;
  std::string stdoutText;
  Clock::time_point endedAt;
};

// Plays from `start` in a window of 320x240; `user` runs on its own thread
// once the first phase shows and may stop early when told the show is over.
// Should the show not end, the window is closed after 12 s.
Outcome playInWindow(const SeekTarget& start, const std::function<void(const std::atomic<bool>& over)>& user) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto live = makeSdlHost(SdlHostSettings{false, 1, false, false, false, 100, {"F1  this list"}});
  ShowRunner runner(
      *live, [] { return DataFiles(VANTREL_DATA_DIR); }, false);
  FirstShown watcher;
  std::atomic<bool> over = false;
  std::thread person([&] {
    while (!over && !watcher.shown) std::this_thread::sleep_for(5ms);
    if (!over) user(over);
    for (const auto until = Clock::now() + 12s; !over && Clock::now() < until;) std::this_thread::sleep_for(10ms);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    if (!over) SDL_PushEvent(&quit);
  });
  Outcome outcome;
  ::testing::internal::CaptureStdout();
  try {
    runner.play(start, "", '1', [&watcher](Host&, AssembledShow&) -> PhaseWatcher* { return &watcher; });
  } catch (const ProgramEnd& end) {
    outcome.status = end.status;
  }
  outcome.endedAt = Clock::now();
  over = true;
  person.join();
  outcome.stdoutText = ::testing::internal::GetCapturedStdout();
  return outcome;
}

// Waits `span` unless the show is over first.
bool after(const std::atomic<bool>& over, std::chrono::milliseconds span) {
  for (const auto until = Clock::now() + span; !over && Clock::now() < until;) std::this_thread::sleep_for(5ms);
  return !over;
}

SeekTarget phase(int scene, int number) {
  SeekTarget t;
  t.scene = scene;
  t.phase = number;
  return t;
}

TEST(WindowPortKeys, QQuitsAtOnceWithStatusZero) {
  struct Case {
    const char* name;
    bool closingText;  // q only once the closing text came
    std::vector<std::pair<SDL_Scancode, SDL_Keycode>> before;
    std::chrono::milliseconds wait;  // after those keys, before q
  };
  const Case cases[] = {
      {"while paused", false, {{SDL_SCANCODE_P, SDLK_p}}, 500ms},
      {"while paused by Space", false, {{SDL_SCANCODE_SPACE, SDLK_SPACE}}, 500ms},
      // The closing text fades in for 1.8 s after Esc, then stays until a key.
      {"while the closing text fades in", true, {{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE}}, 700ms},
      {"while the closing text stays", true, {{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE}}, 3500ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clock::time_point pressedAt{};
    const Outcome outcome = playInWindow(phase(3, 2), [&](const std::atomic<bool>& over) {
      if (!after(over, 300ms)) return;
      for (auto [scancode, key] : c.before) {
        // Held a moment: Esc is read from the keyboard's last event.
        pushKey(SDL_KEYDOWN, scancode, key);
        if (!after(over, 100ms)) return;
        pushKey(SDL_KEYUP, scancode, key);
      }
      if (!after(over, c.wait)) return;
      pressedAt = Clock::now();
      tap(SDL_SCANCODE_Q, SDLK_q);
    });
    EXPECT_EQ(outcome.status, 0);
    ASSERT_NE(pressedAt, Clock::time_point{}) << "the show ended before q";
    // Well before the window would be closed for it (12 s).
    EXPECT_LT(outcome.endedAt - pressedAt, 3s);
    EXPECT_EQ(outcome.stdoutText.find(kClosingLine) != std::string::npos, c.closingText) << outcome.stdoutText;
  }
}

// At the closing text only a key the show reads ends the program: the seek
// keys that go on have nowhere to go and do nothing, the port's own keys
// keep their meaning, and the seek keys that go back play the show again
// from where they name.
TEST(WindowPortKeys, AtTheClosingTextOnlyTheShowsKeysEndIt) {
  using Key = std::pair<SDL_Scancode, SDL_Keycode>;
  const Key forwardAndPortKeys[] = {{SDL_SCANCODE_RIGHT, SDLK_RIGHT}, {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN},
                                    {SDL_SCANCODE_TAB, SDLK_TAB},     {SDL_SCANCODE_TAB, SDLK_TAB},
                                    {SDL_SCANCODE_F2, SDLK_F2},       {SDL_SCANCODE_F2, SDLK_F2},
                                    {SDL_SCANCODE_M, SDLK_m},         {SDL_SCANCODE_M, SDLK_m}};
  struct Case {
    const char* name;
    std::vector<Key> keys;
    bool seeksBack;  // the show plays on, to a second Esc; else the closing text stays
  };
  const Case cases[] = {
      {"the keys that go on and the port's keys",
       {std::begin(forwardAndPortKeys), std::end(forwardAndPortKeys)},
       false},
      {"Left", {{SDL_SCANCODE_LEFT, SDLK_LEFT}}, true},
      {"Page Up", {{SDL_SCANCODE_PAGEUP, SDLK_PAGEUP}}, true},
      {"Home", {{SDL_SCANCODE_HOME, SDLK_HOME}}, true},
  };
  const auto timesPrinted = [](const std::string& out, const std::string& line) {
    size_t times = 0;
    for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) ++times;
    return times;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool lastedThroughTheKeys = false;
    const auto toTheClosingText = [](const std::atomic<bool>& over) {
      pushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
      if (!after(over, 100ms)) return false;
      pushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
      // Faded in, it stays.
      return after(over, 3000ms);
    };
    const Outcome outcome = playInWindow(phase(3, 2), [&](const std::atomic<bool>& over) {
      if (!after(over, 300ms) || !toTheClosingText(over)) return;
      for (auto [scancode, key] : c.keys) {
        tap(scancode, key);
        if (!after(over, 150ms)) return;
      }
      if (!after(over, 1000ms)) return;
      lastedThroughTheKeys = true;
      if (c.seeksBack && !toTheClosingText(over)) return;
      // A key the show reads.
      tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    });
    EXPECT_TRUE(lastedThroughTheKeys) << "the program ended at the closing text's keys";
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(timesPrinted(outcome.stdoutText, kClosingLine), c.seeksBack ? 2u : 1u) << outcome.stdoutText;
  }
}

std::vector<uint32_t> readPng(const std::filesystem::path& file, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint32_t> pixels;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return pixels;
  image.format = PNG_FORMAT_BGRA;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  return pixels;
}

// The first pictures of a run from `start` as screenshots render them.
std::vector<RgbFrame> firstPicturesFrom(const SeekTarget& start, size_t count) {
  struct Enough {};
  class Keep : public CaptureSink {
   public:
    explicit Keep(size_t count) : count_(count) {}
    void frame(int64_t retrace, const Frame& picture) override {
      if (pictures.size() == count_) throw Enough{};
      renderAspectFrame(picture, retrace, pictures.emplace_back());
    }
    void audio(const int16_t*, size_t, int) override {}
    std::vector<RgbFrame> pictures;

   private:
    size_t count_;
  } keep(count);
  HeadlessHost live;
  live.addSink(&keep);
  ShowRunner runner(
      live, [] { return DataFiles(VANTREL_DATA_DIR); }, false);
  try {
    runner.play(start, "", '1', [](Host&, AssembledShow&) -> PhaseWatcher* { return nullptr; });
  } catch (const Enough&) {
  } catch (const ProgramEnd&) {
  }
  return std::move(keep.pictures);
}

// Paused at once at the start of scene 2 (the timeline always shows while
// paused), the pointer on the timeline, the volume note up, then F12.
TEST(WindowPortKeys, ScreenshotHoldsThePictureAloneWhileTheTimelineAndANoteShow) {
  const auto dir = testing::freshDir("window_port_keys", "screenshot");
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const Outcome outcome = playInWindow(phase(2, 1), [&](const std::atomic<bool>& over) {
    tap(SDL_SCANCODE_P, SDLK_p);
    moveTo(100, 230);  // on the band at the bottom of the 320x240 picture
    tap(SDL_SCANCODE_9, SDLK_9);
    if (!after(over, 200ms)) return;
    tap(SDL_SCANCODE_F12, SDLK_F12);
    for (int wait = 0; wait < 500 && !std::filesystem::exists("vantrel-0001.png"); ++wait) after(over, 10ms);
    after(over, 100ms);
    tap(SDL_SCANCODE_Q, SDLK_q);
  });
  std::filesystem::current_path(home);
  EXPECT_EQ(outcome.status, 0);
  int width = 0, height = 0;
  const std::vector<uint32_t> shot = readPng(dir / "vantrel-0001.png", width, height);
  ASSERT_FALSE(shot.empty());
  // The pause came within the first few retraces of the phase: the
  // screenshot is one of their pictures, pixel for pixel.
  const std::vector<RgbFrame> pictures = firstPicturesFrom(phase(2, 1), 30);
  ASSERT_EQ(pictures.size(), 30u);
  bool found = false;
  for (const RgbFrame& picture : pictures)
    found = found || (picture.width == width && picture.height == height && picture.pixels == shot);
  EXPECT_TRUE(found) << "the screenshot is none of the show's pictures there";
}

}  // namespace
}  // namespace vantrel
