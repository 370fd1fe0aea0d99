/*
 * Drives the show's picture, keys and sound through an SDL window, paced by one pausable clock.
 * The show calls waitRetrace() once per frame, or idle() in loops that wait for something else;
 * both handle pending events, keep the window drawn and move silent audio forward. Key events go
 * either to the host's own actions or to the emulated keyboard. Sound goes to the SDL device or,
 * for an inaudible format, to a puller that follows the clock. Closing the window raises
 * ProgramEnd from inside these calls, so callers must be ready to unwind there.
 */
#include "host/sdl_host.h"

#include <SDL.h>

#include <bitset>
#include <chrono>
#include <cstdio>
#include <thread>

#include "display/keyboard.h"
#include "display/screen_renderer.h"
#include "display/vga.h"
#include "host/cp437_text.h"
#include "host/live_clock.h"
#include "host/paced_audio_pull.h"
#include "host/program_end.h"
#include "host/screenshot.h"
#include "host/sdl_audio_output.h"
#include "host/sdl_key_mapping.h"
#include "host/sdl_screen.h"

namespace vantrel {
namespace {

// Steady time is monotonic, so a change of the system's date or time cannot make the show jump.
int64_t wallNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Takes a time on the scale of wallNs(), as both count from the steady clock's epoch. A time
// already past returns at once.
void sleepUntilWall(int64_t ns) {
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)));
}

// Paces presents outside the retrace wait and the sleeps while paused. Retrace times themselves
// come from retraceStartNs(), so the rounding here does not add up over a show.
constexpr int64_t kRetracePeriodNs = kRefreshDenominator * 1'000'000'000 / kRefreshNumerator;

class SdlHost : public Host {
 public:
  // The members' order matters: screen_ is built first and brings up SDL video before text input
  // starts, and clock_ exists before audio_, whose callback reads it through nowNs().
  explicit SdlHost(const SdlHostSettings& settings)
      : screen_(settings.fullscreen, settings.scale), clock_(wallNs()), audio_([this] { return nowNs(); }) {
    SDL_StartTextInput();
  }

  void waitRetrace(const Vga& screen, Keyboard& keyboard) override;
  void idle(const Vga& screen, Keyboard& keyboard) override;
  void pumpEvents(Keyboard& keyboard) override;
  bool startAudio(const AudioFormat& format, AudioSource& source) override;
  void stopAudio() override;
  uint64_t audibleSample() const override;
  int64_t retraceCount() const override { return retraces_; }
  int64_t nowNs() const override { return clock_.showNs(wallNs()); }

 private:
  void present(const Vga& screen, int64_t retrace);
  void presentIfDue(const Vga& screen);
  void keyDown(const SDL_KeyboardEvent& key, Keyboard& keyboard);
  void keyUp(const SDL_KeyboardEvent& key, Keyboard& keyboard);
  void togglePause();
  void takeScreenshot(const Vga& screen);

  SdlScreen screen_;
  LiveClock clock_;
  SdlAudioOutput audio_;
  PacedAudioPull silentAudio_;
  RgbFrame picture_;
  int64_t retraces_ = 0;
  int64_t lastPresentWallNs_ = 0;
  bool quit_ = false;
  // Set by a key press whose character must not reach the show, and used up by the text event that
  // follows.
  bool dropNextText_ = false;
  bool screenshotWanted_ = false;
  int nextScreenshot_ = 1;
  std::bitset<SDL_NUM_SCANCODES> heldByPort_;  // their release is the port's too
};

void SdlHost::present(const Vga& screen, int64_t retrace) {
  if (screenshotWanted_) takeScreenshot(screen);
  renderScreen(screen, retrace, picture_);
  screen_.present(picture_);
  lastPresentWallNs_ = wallNs();
}

// Keeps the window live in loops that do not wait for retraces, and while
// paused: one present per retrace period. Blinking text follows the clock.
void SdlHost::presentIfDue(const Vga& screen) {
  // A wanted screenshot skips the limit, so it is taken at the next poll.
  if (wallNs() - lastPresentWallNs_ < kRetracePeriodNs && !screenshotWanted_) return;
  const int64_t now = nowNs();
  // The retrace number comes from the clock because retraces_ stands still outside waitRetrace().
  // At a rate of 70/1, half a second gives 500,000,000 * 70 / 1,000,000,000 = 35.
  present(screen, now * kRefreshNumerator / (kRefreshDenominator * 1'000'000'000));
}

void SdlHost::waitRetrace(const Vga& screen, Keyboard& keyboard) {
  pumpEvents(keyboard);
  present(screen, retraces_);
  // Chosen after the present, so a slow frame skips the retraces it missed instead of rushing
  // through them; retraces_ can then grow by more than one.
  const int64_t target = nextRetraceAfter(nowNs());
  while (true) {
    silentAudio_.pullUntil(nowNs());
    // The key that resumes the show arrives through pumpEvents(), so the paused loop keeps
    // polling, once per period, and stays on the same target.
    if (clock_.paused()) {
      std::this_thread::sleep_for(std::chrono::nanoseconds(kRetracePeriodNs));
      pumpEvents(keyboard);
      presentIfDue(screen);
      continue;
    }
    // Tested anew on each round, since the events handled after a sleep may have paused the clock.
    if (nowNs() >= retraceStartNs(target)) break;
    sleepUntilWall(clock_.wallNsAt(retraceStartNs(target)));
    pumpEvents(keyboard);
  }
  retraces_ = target;
}

void SdlHost::idle(const Vga& screen, Keyboard& keyboard) {
  std::this_thread::sleep_for(std::chrono::nanoseconds(kIdlePollNs));
  pumpEvents(keyboard);
  presentIfDue(screen);
  silentAudio_.pullUntil(nowNs());
}

void SdlHost::pumpEvents(Keyboard& keyboard) {
  SDL_Event event;
  // Once quit_ is set no more events are taken, and it stays set: each later call throws again.
  while (!quit_ && SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:  // the window's close button, or Ctrl+C in the terminal
        quit_ = true;
        break;
      case SDL_KEYDOWN:
        keyDown(event.key, keyboard);
        break;
      case SDL_KEYUP:
        keyUp(event.key, keyboard);
        break;
      case SDL_TEXTINPUT:
        if (dropNextText_)
          dropNextText_ = false;
        else
          for (char c : cp437FromUtf8(event.text.text)) keyboard.pushCharacter(c);
        break;
      default:
        break;
    }
  }
  if (quit_) throw ProgramEnd{0, {}};
}

void SdlHost::keyDown(const SDL_KeyboardEvent& key, Keyboard& keyboard) {
  // Each press overwrites the flag, so one left by a key that made no text cannot swallow a later
  // key's character.
  const KeyDown down = mapKeyDown(key.keysym.scancode, key.keysym.sym, key.keysym.mod);
  // The text event, if any, follows its key press at once.
  dropNextText_ = down.dropsText;
  if (down.action != PortAction::None) {
    // Marked before the repeat test and whatever the action, so that keyUp() keeps the release
    // from the show, which did not see the press. Repeats are ignored, so holding a toggle key
    // switches once.
    heldByPort_.set(key.keysym.scancode);
    if (key.repeat) return;
    switch (down.action) {
      case PortAction::ToggleFullscreen: screen_.toggleFullscreen(); break;
      case PortAction::Screenshot: screenshotWanted_ = true; break;
      case PortAction::TogglePause: togglePause(); break;
      case PortAction::None: break;
    }
    return;
  }
  // A negative byte means the key has no scan code. One press can feed both the raw scan codes and
  // the key buffer.
  if (down.scanByte >= 0) keyboard.scanCode(static_cast<uint8_t>(down.scanByte));
  if (!down.bufferKey.empty()) keyboard.pushKey(down.bufferKey);
}

void SdlHost::keyUp(const SDL_KeyboardEvent& key, Keyboard& keyboard) {
  // Matched by scan code alone, so it makes no difference if a modifier was let go before the key.
  if (heldByPort_.test(key.keysym.scancode)) {
    heldByPort_.reset(key.keysym.scancode);
    return;
  }
  if (const int code = breakCode(key.keysym.scancode); code >= 0) keyboard.scanCode(static_cast<uint8_t>(code));
}

void SdlHost::togglePause() {
  // The device stops before the clock does and starts after it, so the
  // audio thread never reads the clock while it changes.
  if (clock_.paused()) {
    clock_.resume(wallNs());
    audio_.pause(false);
    screen_.setTitle("Vantrel");
  } else {
    audio_.pause(true);
    clock_.pause(wallNs());
    screen_.setTitle("Vantrel (paused)");
  }
}

void SdlHost::takeScreenshot(const Vga& screen) {
  // Cleared before saving, so a failed save is reported once and not tried again at each present.
  screenshotWanted_ = false;
  std::string error;
  if (auto path = saveScreenshot(screen, retraces_, ".", nextScreenshot_, error))
    std::fprintf(stderr, "vantrel: screenshot %s\n", path->filename().c_str());
  else
    std::fprintf(stderr, "vantrel: no screenshot: %s\n", error.c_str());
}

bool SdlHost::startAudio(const AudioFormat& format, AudioSource& source) {
  // Ends whichever output was running, so the two do not run together and audibleSample() reads
  // the right one.
  stopAudio();
  if (format.audible) return audio_.open(format, source);
  // Silent audio counts from the present show time, so its source moves on at the pace a device
  // would set.
  silentAudio_.start(format, source, nowNs());
  return true;
}

void SdlHost::stopAudio() {
  audio_.close();
  silentAudio_.stop();
}

uint64_t SdlHost::audibleSample() const {
  return audio_.isOpen() ? audio_.audibleSample() : silentAudio_.samplesPulled();
}

}  // namespace

std::unique_ptr<Host> makeSdlHost(const SdlHostSettings& settings) { return std::make_unique<SdlHost>(settings); }

}  // namespace vantrel
