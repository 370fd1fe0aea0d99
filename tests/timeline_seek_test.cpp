// SPDX-License-Identifier: GPL-2.0-or-later
// A click on the window's timeline: at the pixel of a phase's tick it goes
// to that phase's first retrace, as the golden list has it, through the
// same seek and replay as the phase keys. The window's overlays work out
// the click exactly as in the window; a headless host stands in for it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "host/sdl/window_overlays.h"
#include "program/show_runner.h"
#include "support/default_golden.h"
#include "support/golden_frames.h"

namespace vantrel {
namespace {

using testing::GoldenRun;
using testing::RetraceDigest;

const GoldenRun& golden() { return testing::defaultGolden(); }

struct Done {};

// The picture as the default window on a 1280x1024 desktop shows it.
constexpr int kViewWidth = 960, kViewHeight = 720;

// Clicks the timeline at the tick of each phase of `clicks` in turn (its
// place in the show, 1 the first), a few retraces after each landing, and
// notes where each click landed.
class ClickingHost : public HeadlessHost, public CaptureSink {
 public:
  explicit ClickingHost(std::vector<int> clicks) : clicks_(std::move(clicks)), overlays_({}, 0) { addSink(this); }

  void setTimeline(TimelineSource timeline) override {
    timeline_ = timeline;
    overlays_.setTimeline(std::move(timeline));
  }
  void takeSeekKeys(bool take) override { seekable_ = take; }

  void frame(int64_t retrace, const Frame& picture) override {
    if (waitingForLanding_) {
      waitingForLanding_ = false;
      RgbFrame text;
      landings.push_back(
          {retrace,
           {picture.mode == FrameMode::Text ? 'T' : 'G', pictureHash(picture, retrace, text), dacHash(picture), 0}});
      sinceLanding_ = 0;
    }
    if (++sinceLanding_ < 5 || !seekable_ || !timeline_) return;
    if (landings.size() == clicks_.size()) throw Done{};
    const Timeline& timeline = wholeTimeline();
    const int inShow = clicks_[landings.size()];
    TimelineOverlay geometry(kViewWidth, kViewHeight);
    const int x = geometry.xOf(timeline.phases[static_cast<size_t>(inShow - 1)].songNs, timeline.songLengthNs);
    const int y = geometry.band().y + geometry.band().h / 2;
    overlays_.pointerMoved(x, y, 0);
    ASSERT_TRUE(overlays_.update({0, true, false, true, kViewWidth, kViewHeight}).shown);
    const auto clicked = overlays_.seekClicked(x, y, retrace);
    ASSERT_TRUE(clicked && clicked->key == SeekKey::ToPhase) << "no phase under the tick of phase " << inShow;
    waitingForLanding_ = true;
    throw *clicked;
  }
  void audio(const int16_t*, size_t, int) override {}

  std::vector<std::pair<int64_t, RetraceDigest>> landings;

 private:
  // The runner learns the whole show aside once the timeline is first
  // asked for; until then it has the phases seen so far.
  const Timeline& wholeTimeline() {
    for (int wait = 0; wait < 30'000 && timeline_().phases.size() < golden().phases.size(); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const Timeline& timeline = timeline_();
    EXPECT_EQ(timeline.phases.size(), golden().phases.size());
    return timeline;
  }

  std::vector<int> clicks_;
  WindowOverlays overlays_;
  TimelineSource timeline_;
  bool seekable_ = false, waitingForLanding_ = false;
  int sinceLanding_ = 0;
};

TEST(TimelineClick, LandsOnTheFirstPictureOfThePhaseUnderTheTick) {
  const auto& phases = golden().phases;
  ASSERT_GT(phases.size(), 20u);
  const int last = static_cast<int>(phases.size());
  // The first and the last phase, each scene's first, back and forth.
  std::vector<int> clicks = {1, last, 2, last - 1};
  for (size_t i = 1; i < phases.size(); ++i)
    if (phases[i].scene != phases[i - 1].scene) clicks.push_back(static_cast<int>(i) + 1);
  clicks.push_back(1);
  ClickingHost live(clicks);
  ShowRunner runner(
      live, [] { return DataFiles(VANTREL_DATA_DIR); }, false);
  SeekTarget start;
  start.scene = 3;
  start.phase = 2;
  try {
    runner.play(start, "3.2", '1', [](Host&, AssembledShow&) -> PhaseWatcher* { return nullptr; });
  } catch (const Done&) {
  } catch (const ProgramEnd&) {
  }
  ASSERT_EQ(live.landings.size(), clicks.size());
  for (size_t i = 0; i < clicks.size(); ++i) {
    const testing::PhaseStart& want = phases[static_cast<size_t>(clicks[i] - 1)];
    SCOPED_TRACE("phase " + std::to_string(want.scene) + "." + std::to_string(want.phase));
    const int64_t firstPicture = golden().firstPictureOf(want);
    EXPECT_EQ(live.landings[i].first, firstPicture);
    EXPECT_TRUE(live.landings[i].second.sameShow(golden().retraces[static_cast<size_t>(firstPicture)]));
  }
}

}  // namespace
}  // namespace vantrel
