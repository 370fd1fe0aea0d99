// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/live/live_host.h"
#include "host/picture/gentle_view.h"
#include "host/picture/screen_renderer.h"
#include "host/seek_keys.h"
#include "host/seek_request.h"
#include "host/web/canvas_bytes.h"
#include "host/web/page_bridge.h"
#include "host/web/web_audio_output.h"
#include "host/web/web_key_mapping.h"
#include "host/web/web_study_view.h"

// The page (web/vantrel-page.js) queues key events and requests for the
// program and takes each picture onto a canvas of its own, at the
// browser's own frame rate; a picture the display never showed costs no
// drawing. All of it passes through the page bridge.
namespace vantrel {
namespace {

int64_t browserWallNs() { return static_cast<int64_t>(emscripten_get_now() * 1e6); }

// Sleeps through the browser's event loop; timers have millisecond steps.
void sleepNs(int64_t ns) { emscripten_sleep(static_cast<unsigned>(std::max<int64_t>(0, (ns + 999'999) / 1'000'000))); }

class WebHost : public LiveHost<WebAudioOutput> {
 public:
  explicit WebHost(const WebHostSettings& settings) : LiveHost(browserWallNs, "the page's sound") {
    if (settings.gentle) gentle_.emplace();
    page_bridge::handKeyList(settings.keyList);
  }

  void waitRetrace(const Frame& picture, KeySink& keys) override;
  void idle(const Frame& picture, KeySink& keys) override;
  void pumpEvents(KeySink& keys) override;
  bool startAudio(const AudioFormat& format, AudioSource& source) override;
  void stopAudio() override;
  // The page goes on showing it when the program has ended.
  void holdLastPicture(const Frame& picture, KeySink&) override { present(picture, retraces_); }
  void showEndMessage(const std::vector<std::string>& lines) override;
  void continueFrom(const ClockPoint& point) override;
  void setPosition(PositionSource position) override {
    position_ = std::move(position);
    // A new run: the page hears where it lands at once.
    lastPositionWallNs_ = 0;
    landing_ = true;
  }
  int64_t nowNs() const override { return soundStartShowNs_.value_or(LiveHost::nowNs()); }
  void setStudySource(StudySource source) override { study_.setSource(std::move(source)); }

 private:
  void present(const Frame& picture, int64_t retrace);
  void presentIfDue(const Frame& picture);
  void keepSoundGoing();
  void takeRequests();
  void keyDown(const page_bridge::KeyEvent& event, KeySink& keys);
  void pauseToggled() override;
  void reportPosition();
  void holdClockForSound(int64_t showNs);
  bool heldForSound();
  void sayIfNoSound();
  void playOnSilent();
  void holdExactPicture();
  AudioFormat asChosen(AudioFormat format) const;

  RgbFrame picture_;
  RgbFrame shown_;  // what the page was handed last
  WebStudyView study_;
  int64_t lastPresentWallNs_ = 0;
  std::optional<GentleView> gentle_;
  int64_t lastPressWallNs_ = 0;
  std::set<std::string> heldByPort_;  // by code: their release is the port's too
  PositionSource position_;
  int64_t lastPositionWallNs_ = 0;
  bool landing_ = false;    // the next report is a run's first
  int64_t wokeShowNs_ = 0;  // the show time the last wait ended at, as a headless run has it
  // While set, the show clock stands here: the sound device is open but its
  // first sample, which belongs to this show time, is not heard yet.
  std::optional<int64_t> soundStartShowNs_;
  int64_t soundHeldWallNs_ = 0;                  // when the clock began to wait
  std::optional<int64_t> firstScheduledWallNs_;  // when the context first scheduled sound
  bool noSoundShown_ = false;
  // The music the clock waits for, to go on with unheard: its format and
  // source, or the run it continues from.
  AudioFormat soundFormat_;
  AudioSource* soundSource_ = nullptr;
  std::optional<ClockPoint> soundFrom_;
  // The viewer chose to play on without sound: every later run too.
  bool silentChosen_ = false;
};

// An engine may stamp its output wrongly; once it has scheduled sound, the
// clock waits no longer than this for the first sample to be heard.
constexpr int64_t kFirstSoundWaitCapNs = 500'000'000;
// A context not yet running after this long will likely never run (no
// sound device, a browser's policy): the page says so.
constexpr int64_t kNoSoundAfterNs = 1'500'000'000;

// Ten reports a second: the song time's tenths, and little work.
constexpr int64_t kPositionReportNs = 100'000'000;

void WebHost::reportPosition() {
  const int64_t now = wallNs();
  if (lastPositionWallNs_ != 0 && now - lastPositionWallNs_ < kPositionReportNs) return;
  lastPositionWallNs_ = now;
  ShowPosition position = position_ ? position_() : ShowPosition{};
  position.retrace = retraces_;
  page_bridge::reportPosition(position, clock_.paused(),
                              landing_ ? page_bridge::Landing::Landed : page_bridge::Landing::GoingOn);
  landing_ = false;
}

void WebHost::present(const Frame& picture, int64_t retrace) {
  lastPresentWallNs_ = wallNs();
  const Frame& shown = gentle_ ? gentle_->pass(picture, nowNs()) : picture;
  renderScreen(shown, retrace, picture_);
  toCanvasBytes(picture_);
  // Most retraces of a waiting phase show what the one before showed.
  if (picture_.width != shown_.width || picture_.height != shown_.height || picture_.pixels != shown_.pixels) {
    std::swap(picture_, shown_);
    page_bridge::presentPicture(shown_.pixels.data(), shown_.width, shown_.height);
  }
  // The retrace the picture is of (`retrace` is the text's blink clock).
  study_.present(shown, retraces_);
}

// Keeps the canvas live in loops that do not wait for retraces, and while
// paused: one present per retrace period. Blinking text follows the clock.
void WebHost::presentIfDue(const Frame& picture) {
  if (wallNs() - lastPresentWallNs_ < kRetracePeriodNs) return;
  present(picture, nowNs() * kRefreshNumerator / (kRefreshDenominator * 1'000'000'000));
}

void WebHost::keepSoundGoing() {
  audio_.device.topUp();
  audio_.pullUntil(nowNs());
}

void WebHost::waitRetrace(const Frame& picture, KeySink& keys) {
  pumpEvents(keys);
  present(picture, retraces_);
  reportPosition();
  const int64_t target = nextRetraceAfter(nowNs());
  while (true) {
    keepSoundGoing();
    if (clock_.paused() || heldForSound()) {
      sleepNs(kRetracePeriodNs);
      pumpEvents(keys);
      presentIfDue(picture);
      reportPosition();
      continue;
    }
    if (nowNs() >= retraceStartNs(target)) break;
    sleepNs(clock_.wallNsAt(retraceStartNs(target)) - wallNs());
    pumpEvents(keys);
  }
  retraces_ = target;
  wokeShowNs_ = retraceStartNs(target);
}

void WebHost::idle(const Frame& picture, KeySink& keys) {
  sleepNs(kIdlePollNs);
  pumpEvents(keys);
  presentIfDue(picture);
  reportPosition();
  keepSoundGoing();
  heldForSound();
  wokeShowNs_ = nowNs();
}

// A new audio context plays its first sample a while after it is made
// (longer on a busy machine). The show follows the song, so a clock that
// ran on meanwhile would begin every later phase that much late against
// its retraces: the clock waits for the sound instead, and that show time
// is heard when the first sample is.
void WebHost::holdClockForSound(int64_t showNs) {
  if (!audio_.device.isOpen()) return;
  soundStartShowNs_ = showNs;
  soundHeldWallNs_ = wallNs();
  firstScheduledWallNs_.reset();
}

// Whether the clock still waits for the first sample; once that is heard
// (or the wait for it is over) the clock goes on from the show time held,
// at the moment it was heard.
bool WebHost::heldForSound() {
  if (!soundStartShowNs_) return false;
  sayIfNoSound();
  const std::optional<int64_t> scheduledHeardWallNs = audio_.device.firstSampleHeardWallNs();
  if (!scheduledHeardWallNs) return true;
  if (!firstScheduledWallNs_) firstScheduledWallNs_ = wallNs();
  const int64_t heardWallNs = std::min(*scheduledHeardWallNs, *firstScheduledWallNs_ + kFirstSoundWaitCapNs);
  if (wallNs() < heardWallNs) return true;
  const bool paused = clock_.paused();
  clock_ = LiveClock(heardWallNs - *soundStartShowNs_);
  if (paused) clock_.pause(heardWallNs);
  soundStartShowNs_.reset();
  sayIfNoSound();
  return false;
}

// The page's line that no sound plays stands while the clock waits for a
// context that has not run for a while, and goes once it runs.
void WebHost::sayIfNoSound() {
  // A pause suspends the context itself.
  const bool noSound = soundStartShowNs_ && !clock_.paused() && !audio_.device.running() &&
                       wallNs() - soundHeldWallNs_ >= kNoSoundAfterNs;
  if (noSound == noSoundShown_) return;
  noSoundShown_ = noSound;
  page_bridge::reportNoSound(noSound);
}

// The viewer's answer to the page's offer: the music goes on unheard from
// the show time the clock waits at, as on the menu's no-sound line, and so
// does every later run.
void WebHost::playOnSilent() {
  if (!soundStartShowNs_) return;
  silentChosen_ = true;
  const int64_t showNs = *soundStartShowNs_;
  soundStartShowNs_.reset();
  sayIfNoSound();
  const bool paused = clock_.paused();
  clock_ = LiveClock(wallNs() - showNs);
  if (paused) clock_.pause(wallNs());
  if (soundFrom_) {
    ClockPoint from = *soundFrom_;
    from.format = asChosen(from.format);
    audio_.resume(from);
  } else if (soundSource_) {
    audio_.start(asChosen(soundFormat_), *soundSource_, showNs);
  }
}

AudioFormat WebHost::asChosen(AudioFormat format) const {
  if (silentChosen_) format.audible = false;
  return format;
}

// A page that missed retraces (a busy machine, a slow engine) has drawn
// fewer frames than the show draws on time, so the picture it pauses on
// is an earlier frame's, its palette perhaps a later one's: not the
// picture of the retrace the display names. Paused, the run is played
// again to that retrace, as a step is, and stands on its very picture.
void WebHost::holdExactPicture() {
  if (clock_.paused() && seekKeys_) throw SeekRequest{SeekKey::ToRetrace, retraces_};
}

// The page's requests: a seek to a phase (the timeline's) or a song time
// (a link to a moment), and the answer to the offer to play on without
// sound. Before the first phase there is no run to seek in: a seek is
// dropped.
void WebHost::takeRequests() {
  while (const auto asked = page_bridge::takeRequest()) {
    switch (asked->request) {
      case page_bridge::PageRequest::PhaseSeek:
        if (seekKeys_) throw SeekRequest{SeekKey::ToPhase, retraces_, asked->phaseInShow};
        break;
      case page_bridge::PageRequest::SongTimeSeek:
        if (seekKeys_) throw SeekRequest{SeekKey::ToSongTime, retraces_, 0, asked->songNs};
        break;
      case page_bridge::PageRequest::PlaySilent: playOnSilent(); break;
    }
  }
}

void WebHost::pumpEvents(KeySink& keys) {
  takeRequests();
  while (page_bridge::keyWaiting()) {
    // The show reads port 0x60 only now and then (Esc counts only while it
    // is held), and a quick tap's press and release may come together: a
    // release waits until its press has stood for two retraces.
    const bool press = page_bridge::oldestKeyIsPress();
    if (!press && wallNs() - lastPressWallNs_ < 2 * kRetracePeriodNs) return;
    const page_bridge::KeyEvent event = page_bridge::takeKey();
    if (event.down) {
      keyDown(event, keys);
    } else if (heldByPort_.erase(event.code) == 0) {
      if (const int breakCode = webBreakCode(event.code); breakCode >= 0)
        keys.scanCode(static_cast<uint8_t>(breakCode));
    }
  }
}

void WebHost::keyDown(const page_bridge::KeyEvent& event, KeySink& keys) {
  if (const auto seek = seekKeys_ ? seekKeyBoundTo(event.code, clock_.paused()) : std::nullopt) {
    heldByPort_.insert(event.code);
    if (seekKeyPausesFirst(event.code, clock_.paused())) togglePause();
    throw SeekRequest{*seek, retraces_};
  }
  const WebKeyDown mapped = mapWebKeyDown(event.code, event.key, {event.alt, event.ctrl});
  if (mapped.action != PortAction::None) {
    heldByPort_.insert(event.code);
    if (event.repeat) return;
    // The pause is the program's, which replays its picture exactly; the
    // page carries out the rest.
    if (mapped.action == PortAction::TogglePause) {
      togglePause();
      holdExactPicture();
    } else {
      page_bridge::handPortAction(mapped.action);
    }
    return;
  }
  // Esc ends the show while paused too: the show sees it once it runs on.
  constexpr int kEscMakeCode = 1;
  if (mapped.scanByte == kEscMakeCode && clock_.paused()) togglePause();
  if (mapped.scanByte >= 0) keys.scanCode(static_cast<uint8_t>(mapped.scanByte));
  if (!mapped.bufferKey.empty()) keys.pushKey(mapped.bufferKey);
  if (mapped.scanByte >= 0) lastPressWallNs_ = wallNs();
}

void WebHost::showEndMessage(const std::vector<std::string>& lines) { page_bridge::handEndMessage(lines); }

void WebHost::pauseToggled() {
  page_bridge::reportPaused(clock_.paused());
  lastPositionWallNs_ = 0;
}

void WebHost::continueFrom(const ClockPoint& point) {
  soundStartShowNs_.reset();
  ClockPoint from = point;
  from.format = asChosen(point.format);
  LiveHost::continueFrom(from);
  wokeShowNs_ = ticksIn(point.ticks, 1'000'000'000);
  soundFrom_ = from;
  soundSource_ = nullptr;
  holdClockForSound(wokeShowNs_);
}

bool WebHost::startAudio(const AudioFormat& format, AudioSource& source) {
  soundStartShowNs_.reset();
  if (!LiveHost::startAudio(asChosen(format), source)) return false;
  soundFormat_ = format;
  soundSource_ = &source;
  soundFrom_.reset();
  // The music's first sample belongs to the moment the show last woke, as
  // in a headless run, however long the show took to get here since.
  holdClockForSound(wokeShowNs_);
  return true;
}

void WebHost::stopAudio() {
  soundStartShowNs_.reset();
  sayIfNoSound();
  soundSource_ = nullptr;
  soundFrom_.reset();
  LiveHost::stopAudio();
}

}  // namespace

std::unique_ptr<Host> makeWebHost(const WebHostSettings& settings) { return std::make_unique<WebHost>(settings); }

}  // namespace vantrel
