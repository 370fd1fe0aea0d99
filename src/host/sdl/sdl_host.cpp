// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <array>
#include <bitset>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "host/live/live_host.h"
#include "host/live/refresh_cadence.h"
#include "host/live/refresh_phase.h"
#include "host/live/retrace_pacer.h"
#include "host/os/stop_signals.h"
#include "host/picture/cp437_text.h"
#include "host/picture/gentle_view.h"
#include "host/picture/message_card.h"
#include "host/picture/screen_renderer.h"
#include "host/picture/strobe_warning.h"
#include "host/picture/study_panels.h"
#include "host/program_end.h"
#include "host/sdl/corner_lines.h"
#include "host/sdl/device_volume.h"
#include "host/sdl/menu_lines.h"
#include "host/sdl/open_screen.h"
#include "host/sdl/screenshot.h"
#include "host/sdl/sdl_audio_output.h"
#include "host/sdl/sdl_key_mapping.h"
#include "host/sdl/shown_graphics.h"
#include "host/sdl/study_canvas.h"
#include "host/sdl/window_overlays.h"

namespace vantrel {
namespace {

int64_t steadyWallNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void sleepUntilWall(int64_t ns) {
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)));
}

class SdlHost : public LiveHost<SdlAudioOutput> {
 public:
  explicit SdlHost(const SdlHostSettings& settings)
      : LiveHost(steadyWallNs, "the sound device", [this] { return nowNs(); }),
        ownScreen_(openScreen(settings.fullscreen, settings.scale, settings.renderer, settings.present)),
        screen_(*ownScreen_),
        volume_(settings.volumePercent),
        overlays_(settings.keyList, wallNs()) {
    // The show's time begins once the window is open.
    startClock();
    choosePresenting(settings.present);
    audio_.device.setGainPercent(volume_.gainPercent());
    screen_.setPainter([this](OverlayCanvas& canvas) { overlays_.paint(canvas); });
    if (settings.gentle) gentle_.emplace();
    if (settings.strobeWarning) showStrobeWarning();
    studyShown_ = settings.study;
    SDL_StartTextInput();
  }
  // The audio thread reads the show clock through this host: the device
  // closes before anything of the host goes.
  ~SdlHost() override { audio_.device.close(); }

  void waitRetrace(const Frame& picture, KeySink& keys) override;
  void idle(const Frame& picture, KeySink& keys) override;
  void pumpEvents(KeySink& keys) override;
  void holdLastPicture(const Frame& picture, KeySink& keys) override;
  void showEndMessage(const std::vector<std::string>& lines) override;
  void continueFrom(const ClockPoint& point) override;
  void setPosition(PositionSource position) override { position_ = std::move(position); }
  void setStudySource(StudySource source) override { studySource_ = std::move(source); }
  void setTimeline(TimelineSource timeline) override { overlays_.setTimeline(std::move(timeline)); }

 private:
  void portAction(PortAction action);
  void present(const Frame& picture, int64_t retrace);
  void choosePresenting(PresentMode mode);
  void presentAsPlanned(const RetracePacer::Wake& wake, const Frame& picture, KeySink& keys);
  void sleepUntil(int64_t showNs, const Frame& picture, KeySink& keys);
  void keyDown(const SDL_KeyboardEvent& key, KeySink& keys);
  void keyUp(const SDL_KeyboardEvent& key, KeySink& keys);
  void pointerEvent(const SDL_Event& event, KeySink& keys);
  void menuLineClicked(int x, int y, KeySink& keys);
  void wheelTurned(const SDL_MouseWheelEvent& wheel);
  void stepVolume(int steps);
  void noteVolume();
  void pauseToggled() override { screen_.setTitle(clock_.paused() ? "Vantrel (paused)" : "Vantrel"); }
  void takeScreenshot(const Frame& picture);
  void drawStudy(const Frame& shown);
  void showStrobeWarning();
  enum class CardEnd : uint8_t {
    AnyKeyOrClick,
    KeyTheShowSees,
    ClosingText,  // as KeyTheShowSees; the seek keys seek back, or do nothing
  };
  void hold(const std::function<void()>& draw, CardEnd end, std::optional<int64_t> untilWallNs);
  void presentCard(const Frame& card);

  std::unique_ptr<WindowScreen> ownScreen_;
  WindowScreen& screen_;
  Presenting presenting_ = Presenting::EachRetraceAtItsStart;
  int64_t refreshPeriodNs_ = 1;
  std::optional<RefreshPhase> refreshPhase_;  // with vertical sync
  RgbFrame picture_;
  std::optional<GentleView> gentle_;
  DeviceVolume volume_;
  WindowOverlays overlays_;
  bool pointerShown_ = true;
  RetracePacer pacer_;
  ShownGraphics lastShown_;
  int64_t lastPresentWallNs_ = 0;
  bool quit_ = false;
  bool toldFallingBehind_ = false;
  bool dropNextText_ = false;
  bool screenshotWanted_ = false;
  bool overlayShown_ = false;
  PositionSource position_;
  bool studyShown_ = false;
  bool studyFitNoted_ = false;  // the window was found too narrow for it
  StudySource studySource_;
  StudySnapshot study_;
  StudyCanvas studyCanvas_;
  SDL_Point pointer_{-1, -1};  // in the window, as the last motion left it
  int nextScreenshot_ = 1;
  std::bitset<SDL_NUM_SCANCODES> heldByPort_;  // their release is the port's too
};

void SdlHost::present(const Frame& picture, int64_t retrace) {
  if (screenshotWanted_) takeScreenshot(picture);
  const Frame& shown = gentle_ ? gentle_->pass(picture, nowNs()) : picture;
  // Nothing of the host's over the show's text screens (the title, the
  // closing text): they are read.
  std::vector<std::string> corner;
  if (picture.mode != FrameMode::Text)
    corner = cornerLines({.positionShown = overlayShown_,
                          .paused = clock_.paused(),
                          .gentle = gentle_.has_value(),
                          .timelineShows = seekKeys_},
                         overlayShown_ && position_ ? position_().lines : std::vector<std::string>{});
  screen_.setOverlay(corner);
  drawStudy(shown);
  const int64_t wall = wallNs();
  const SDL_Rect view = screen_.pictureView();
  const WindowOverlays::Change overlays = overlays_.update(
      {wall, shown.mode == FrameMode::Graphics, clock_.paused() || overlayShown_, seekKeys_, view.w, view.h});
  if (overlays.layoutChanged) screen_.redrawAll();
  screen_.setDrawingsShown(overlays.shown);
  if (pointerShown_ && overlays_.pointerResting(wall)) {
    SDL_ShowCursor(SDL_DISABLE);
    pointerShown_ = false;
  }
  // A still picture (a held pose, a waiting pass) is not converted and
  // scaled again: the window keeps what the last present drew, with the
  // window's own drawings painted over it again where they changed, and
  // the study view's panel where it changed. With the position display
  // up, it is drawn again for the display's sake.
  const auto showOldPictureAgain = [&] {
    return overlays.repaint ? screen_.repaintOverOldPicture() : screen_.presentAgain();
  };
  if (overlayShown_ || !lastShown_.sameGraphics(shown) || !showOldPictureAgain()) {
    // Scenes that draw every other row leave the others as they were: only
    // the rows that changed are scaled again.
    std::array<uint8_t, kGraphicsHeight> changedRows;
    renderScreen(shown, retrace, picture_);
    if (lastShown_.changedRows(shown, changedRows))
      screen_.presentChangedRows(picture_, changedRows);
    else
      screen_.present(picture_);
    lastShown_.keep(shown);
  }
  lastPresentWallNs_ = wall;
  pacer_.presented(nowNs());
}

// The study view's panels for the picture about to be shown, beside it.
void SdlHost::drawStudy(const Frame& shown) {
  if (!studyShown_) {
    screen_.setSidePanel(nullptr, 0);
    studyFitNoted_ = false;
    return;
  }
  if (studySource_)
    studySource_(study_);
  else
    study_ = {};
  const StudyPointer pointer{screen_.sidePanelPointAt(pointer_.x, pointer_.y),
                             screen_.picturePixelAt(pointer_.x, pointer_.y)};
  studyCanvas_.update(study_, shown, pointer);
  // Narrower than the panels beside a picture half the window wide, the
  // show's panel and the palette stand alone.
  constexpr int kCompactLeft = kShowColumn * 8;
  screen_.setSidePanel(&studyCanvas_.canvas(), kCompactLeft);
  screen_.sidePanelChanged(studyCanvas_.changed());
  if (!studyFitNoted_ && !screen_.sidePanelFits()) {
    studyFitNoted_ = true;
    constexpr int64_t kStudyNoteNs = 3'000'000'000;
    overlays_.note("the study view needs a window " +
                       std::to_string(narrowestWindowFor(kStudyCanvasWidth, kCompactLeft)) + " pixels wide",
                   wallNs(), kStudyNoteNs);
  }
}

// In step with the display where the screen waits for its vertical sync
// and the display's rate is known; every retrace at its own moment
// otherwise, without a wait that would hold the show up.
void SdlHost::choosePresenting(PresentMode mode) {
  const DisplayRefresh display = screen_.displayRefresh();
  presenting_ = presentingFor(mode, display, screen_.sync());
  if (presenting_ == Presenting::EachRetraceAtItsStart) screen_.setVsync(false);
  if (presenting_ == Presenting::EachRefreshItsMiddleRetrace) {
    refreshPeriodNs_ = display.periodNs;
    refreshPhase_.emplace(display.periodNs);
  }
  if (mode == PresentMode::Vsync && presenting_ != Presenting::EachRefreshItsMiddleRetrace)
    std::fprintf(stderr, "vantrel: --present vsync: %s; presenting each retrace at its own moment\n",
                 screen_.sync() == ScreenSync::None ? "this window cannot wait for the display"
                                                    : "the display does not say its refresh rate");
}

// The display's refreshes are placed on the show clock where the presents
// that waited for one found them (on the wall clock, moved as pauses and
// seeks move the show clock).
void SdlHost::presentAsPlanned(const RetracePacer::Wake& wake, const Frame& picture, KeySink& keys) {
  // Time to upload and draw the picture before the refresh takes it.
  constexpr int64_t kPresentLeadNs = 3'000'000;
  if (wake.present) {
    const int64_t refreshWall =
        refreshPhase_ ? refreshPhase_->refreshStartNs().value_or(clock_.wallNsAt(0)) : clock_.wallNsAt(0);
    const RefreshCadence cadence(refreshPeriodNs_, refreshWall - clock_.wallNsAt(0));
    const PresentPlan plan = planPresent(presenting_, cadence, wake.retrace, wake.atNs, nowNs(), kPresentLeadNs);
    if (plan.present) {
      sleepUntil(plan.atNs, picture, keys);
      present(picture, wake.retrace);
      if (const auto waited = screen_.lastVsyncWallNs(); waited && refreshPhase_) refreshPhase_->waitedUntil(*waited);
    }
  }
  sleepUntil(wake.atNs, picture, keys);
  if (wake.present) pumpEvents(keys);
}

void SdlHost::waitRetrace(const Frame& picture, KeySink& keys) {
  const RetracePacer::Wake wake = pacer_.waitRetrace(nowNs());
  if (wake.leftOut > 0 && !toldFallingBehind_) {
    // Once, in the window: the music goes on in time, the pictures cannot.
    // The terminal is left to the program's messages, which a slow
    // machine must not change.
    toldFallingBehind_ = true;
    constexpr int64_t kFallingBehindNoteNs = 4'000'000'000;
    overlays_.note("this machine is falling behind: pictures are being skipped", wallNs(), kFallingBehindNoteNs);
  }
  presentAsPlanned(wake, picture, keys);
  retraces_ = wake.retrace;
}

void SdlHost::idle(const Frame& picture, KeySink& keys) { presentAsPlanned(pacer_.idle(nowNs()), picture, keys); }

// Sleeps until a show time; while paused, the show time stands still and
// the window stays live, presenting the picture once a period.
void SdlHost::sleepUntil(int64_t showNs, const Frame& picture, KeySink& keys) {
  while (true) {
    audio_.pullUntil(nowNs());
    if (clock_.paused()) {
      sleepUntilWall(lastPresentWallNs_ + kRetracePeriodNs);
      present(picture, retraces_);
      pumpEvents(keys);
      continue;
    }
    if (nowNs() >= showNs) return;
    sleepUntilWall(clock_.wallNsAt(showNs));
  }
}

void SdlHost::pumpEvents(KeySink& keys) {
  // A stop signal closes the window as its close button does.
  if (stopSignal()) quit_ = true;
  SDL_Event event;
  while (!quit_ && SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:  // the window's close button
        quit_ = true;
        break;
      case SDL_KEYDOWN: keyDown(event.key, keys); break;
      case SDL_KEYUP: keyUp(event.key, keys); break;
      case SDL_MOUSEMOTION:
        pointer_ = {event.motion.x, event.motion.y};
        pointerEvent(event, keys);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_WINDOWEVENT: pointerEvent(event, keys); break;
      case SDL_MOUSEWHEEL: wheelTurned(event.wheel); break;
      case SDL_TEXTINPUT:
        if (dropNextText_)
          dropNextText_ = false;
        else
          for (char c : cp437FromUtf8(event.text.text)) keys.pushCharacter(c);
        break;
      default: break;
    }
  }
  if (quit_) throw ProgramEnd{0, {}};
}

void SdlHost::pointerEvent(const SDL_Event& event, KeySink& keys) {
  if (event.type == SDL_WINDOWEVENT) {
    if (event.window.event == SDL_WINDOWEVENT_LEAVE) overlays_.pointerLeft();
    return;
  }
  const SDL_Rect view = screen_.pictureView();
  const int x = (event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x) - view.x;
  const int y = (event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y) - view.y;
  overlays_.pointerMoved(x, y, wallNs());
  if (!pointerShown_) {
    SDL_ShowCursor(SDL_ENABLE);
    pointerShown_ = true;
  }
  if (event.type != SDL_MOUSEBUTTONDOWN) return;
  // As media players have it, the right button pauses and resumes.
  if (event.button.button == SDL_BUTTON_RIGHT) return togglePause();
  if (event.button.button != SDL_BUTTON_LEFT) return;
  // A click on the timeline goes to the place under it (see
  // WindowOverlays::seekClicked); a double click elsewhere toggles
  // fullscreen.
  if (const auto seek = overlays_.seekClicked(x, y, retraces_)) throw *seek;
  if (!seekKeys_ && lastShown_.graphics()) return menuLineClicked(event.button.x, event.button.y, keys);
  if (event.button.clicks == 2) screen_.toggleFullscreen();
}

// Before the first phase, on a picture (the menu, or its fade, where a key
// waits in the key buffer as a typed one would), a click on a line of the
// menu is a tap of that line's key.
void SdlHost::menuLineClicked(int x, int y, KeySink& keys) {
  const auto pixel = screen_.picturePixelAt(x, y);
  const auto key = pixel ? menuKeyAt(*pixel) : std::nullopt;
  if (!key) return;
  const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (*key - '1'));
  keys.scanCode(static_cast<uint8_t>(mapKeyDown(scancode, SDLK_1 + (*key - '1'), KMOD_NONE).scanByte));
  keys.pushCharacter(*key);
  keys.scanCode(static_cast<uint8_t>(breakCode(scancode)));
}

// Each notch away from the viewer is the next phase, towards them the
// previous one, as the phase keys go.
void SdlHost::wheelTurned(const SDL_MouseWheelEvent& wheel) {
  const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  if (!seekKeys_ || notches == 0) return;
  throw SeekRequest{notches > 0 ? SeekKey::NextPhase : SeekKey::PreviousPhase, retraces_};
}

void SdlHost::keyDown(const SDL_KeyboardEvent& key, KeySink& keys) {
  const KeyDown down = mapKeyDown(key.keysym.scancode, key.keysym.sym, key.keysym.mod);
  // The text event, if any, follows its key press at once.
  dropNextText_ = down.dropsText;
  // Any key closes the key list, and does nothing else.
  if (!key.repeat && overlays_.dismissKeyList()) {
    heldByPort_.set(key.keysym.scancode);
    dropNextText_ = true;
    return;
  }
  if (down.action != PortAction::None) {
    heldByPort_.set(key.keysym.scancode);
    if (key.repeat) return;
    portAction(down.action);
    if (down.action == PortAction::TogglePause && clock_.paused() && seekKeys_)
      throw SeekRequest{SeekKey::Here, retraces_};
    return;
  }
  if (const auto seek = seekKeys_ ? seekKeyFor(key.keysym.scancode, clock_.paused()) : std::nullopt) {
    heldByPort_.set(key.keysym.scancode);
    dropNextText_ = true;
    if (seekKeyPausesFirst(key.keysym.scancode, clock_.paused())) togglePause();
    throw SeekRequest{*seek, retraces_};
  }
  // Esc ends the show while paused too: the show sees it once it runs on.
  constexpr int kEscMakeCode = 1;
  if (down.scanByte == kEscMakeCode && clock_.paused()) togglePause();
  if (down.scanByte >= 0) keys.scanCode(static_cast<uint8_t>(down.scanByte));
  if (!down.bufferKey.empty()) keys.pushKey(down.bufferKey);
}

void SdlHost::portAction(PortAction action) {
  switch (action) {
    case PortAction::ToggleFullscreen: screen_.toggleFullscreen(); break;
    case PortAction::Screenshot: screenshotWanted_ = true; break;
    case PortAction::TogglePause: togglePause(); break;
    case PortAction::VolumeDown: stepVolume(-1); break;
    case PortAction::VolumeUp: stepVolume(1); break;
    case PortAction::ToggleMute:
      volume_.toggleMute();
      noteVolume();
      break;
    case PortAction::ShowKeyList: overlays_.showKeyList(); break;
    case PortAction::ToggleStudyView: studyShown_ = !studyShown_; break;
    case PortAction::TogglePositionDisplay: overlayShown_ = !overlayShown_; break;
    // As the close button: the music stops as the host goes.
    case PortAction::Quit: throw ProgramEnd{0, {}};
    case PortAction::None: break;
  }
}

void SdlHost::stepVolume(int steps) {
  volume_.step(steps);
  noteVolume();
}

void SdlHost::noteVolume() {
  constexpr int64_t kVolumeNoteNs = 1'500'000'000;
  audio_.device.setGainPercent(volume_.gainPercent());
  overlays_.note(volume_.text(), wallNs(), kVolumeNoteNs);
}

void SdlHost::holdLastPicture(const Frame& picture, KeySink&) {
  // The cursor blinks on the show clock, which runs on.
  hold([&] { present(picture, nowNs() / kRetracePeriodNs); }, CardEnd::ClosingText, {});
}

void SdlHost::showEndMessage(const std::vector<std::string>& lines) {
  // A window on SDL's dummy driver is seen by nobody, who would never press
  // the key that ends the wait: the terminal has the message.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "dummy") return;
  const MessageCard card(lines);
  try {
    hold([&] { presentCard(card.frame()); }, CardEnd::KeyTheShowSees, {});
  } catch (const ProgramEnd&) {
    // Closed: the run's own end stands.
  }
}

// A picture of the window's own, not the show's: no gentle view, no
// position display, and the next picture of the show is drawn afresh.
void SdlHost::presentCard(const Frame& card) {
  renderScreen(card, nowNs() / kRetracePeriodNs, picture_);
  screen_.setOverlay({});
  screen_.setSidePanel(nullptr, 0);
  // Nor the window's own drawings.
  const SDL_Rect view = screen_.pictureView();
  overlays_.update({wallNs(), false, false, false, view.w, view.h});
  screen_.present(picture_);
  lastShown_ = ShownGraphics();
}

// A still picture: SDL's own wait between presents, so it costs no CPU;
// ten presents a second keep a blinking cursor blinking and a covered
// window whole. Ends at `untilWallNs`, or at a key as `end` says (the
// port's own keys keep their meaning); throws ProgramEnd when the window
// closes.
void SdlHost::hold(const std::function<void()>& draw, CardEnd end, std::optional<int64_t> untilWallNs) {
  constexpr int kPresentEveryMs = 100;
  while (!untilWallNs || wallNs() < *untilWallNs) {
    if (stopSignal()) throw ProgramEnd{0, {}};
    draw();
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, kPresentEveryMs)) continue;
    if (event.type == SDL_QUIT) throw ProgramEnd{0, {}};
    if (end == CardEnd::AnyKeyOrClick && (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN)) {
      const bool quit =
          event.type == SDL_KEYDOWN &&
          mapKeyDown(event.key.keysym.scancode, event.key.keysym.sym, event.key.keysym.mod).action == PortAction::Quit;
      if (quit) throw ProgramEnd{0, {}};
      return;
    }
    if (event.type != SDL_KEYDOWN || event.key.repeat) continue;
    const SDL_Keysym& key = event.key.keysym;
    if (const PortAction action = mapKeyDown(key.scancode, key.sym, key.mod).action; action != PortAction::None)
      portAction(action);
    else if (const auto seek = end == CardEnd::ClosingText ? seekKeyFor(key.scancode, clock_.paused()) : std::nullopt) {
      if (seekKeys_ && !seeksOn(*seek)) throw SeekRequest{*seek, retraces_};
    } else if (showSeesKey(key.scancode, key.sym, key.mod))
      return;
  }
}

void SdlHost::keyUp(const SDL_KeyboardEvent& key, KeySink& keys) {
  if (heldByPort_.test(key.keysym.scancode)) {
    heldByPort_.reset(key.keysym.scancode);
    return;
  }
  if (const int code = breakCode(key.keysym.scancode); code >= 0) keys.scanCode(static_cast<uint8_t>(code));
}

// Before the show, so nothing of it is held up: its clock starts afresh.
void SdlHost::showStrobeWarning() {
  // Long enough to read the line twice.
  constexpr int64_t kShownNs = 4'000'000'000;
  std::fprintf(stderr, "vantrel: %s\n", kStrobeWarning);
  hold([this] { presentCard(strobeWarningCard()); }, CardEnd::AnyKeyOrClick, wallNs() + kShownNs);
  // The key that ended it must not reach the show's menu as text.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  startClock();
}

void SdlHost::takeScreenshot(const Frame& picture) {
  screenshotWanted_ = false;
  std::string error;
  constexpr int64_t kScreenshotNoteNs = 3'000'000'000;
  std::string note;
  if (auto path = saveScreenshot(picture, retraces_, ".", nextScreenshot_, error)) {
    note = "screenshot " + path->filename().string();
    // The terminal keeps which picture it is.
    std::fprintf(stderr, "vantrel: %s, retrace %lld\n", note.c_str(), static_cast<long long>(retraces_));
  } else {
    note = "no screenshot: " + error;
    std::fprintf(stderr, "vantrel: %s\n", note.c_str());
  }
  // Drawn in the window only: the file was written before it.
  overlays_.note(note, wallNs(), kScreenshotNoteNs);
}

void SdlHost::continueFrom(const ClockPoint& point) {
  pacer_ = RetracePacer();
  LiveHost::continueFrom(point);
}

}  // namespace

std::unique_ptr<Host> makeSdlHost(const SdlHostSettings& settings) { return std::make_unique<SdlHost>(settings); }

}  // namespace vantrel
