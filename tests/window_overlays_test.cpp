// SPDX-License-Identifier: GPL-2.0-or-later
// What the window draws of its own, and when: the timeline on pointer
// motion (2 s), while paused or with the position display; never on the
// text screen or before the run can seek; the note; the key list.
#include "host/sdl/window_overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vantrel {
namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int64_t kSecond = 1'000'000'000;

Timeline threePhases() {
  Timeline t;
  t.songLengthNs = 100 * kSecond;
  t.nowSongNs = 30 * kSecond;
  t.phases = {{1, 1, 0, 0, 1 * kSecond}, {1, 2, 2, 48, 20 * kSecond}, {2, 1, 5, 0, 60 * kSecond}};
  return t;
}

struct VisibilityCase {
  const char* name;
  int64_t sinceMotionNs;  // < 0: the pointer never moved
  bool graphics, wanted, seekable;
  bool shown;
};

TEST(WindowOverlays, TimelineShowsOnMotionForTwoSecondsOrWhenWanted) {
  const Timeline timeline = threePhases();
  const VisibilityCase cases[] = {
      {"just moved", 0, true, false, true, true},
      {"moved 1.9 s ago", 1'900'000'000, true, false, true, true},
      {"moved 2 s ago", 2 * kSecond, true, false, true, false},
      {"never moved", -1, true, false, true, false},
      {"paused or Tab, never moved", -1, true, true, true, true},
      {"paused, long after motion", 60 * kSecond, true, true, true, true},
      {"on the text screen", 0, false, true, true, false},
      {"before the run can seek", 0, true, true, false, false},
  };
  for (const VisibilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    WindowOverlays overlays({}, 0);
    overlays.setTimeline([&timeline]() -> const Timeline& { return timeline; });
    constexpr int64_t kNow = 100 * kSecond;
    if (c.sinceMotionNs >= 0) overlays.pointerMoved(320, 470, kNow - c.sinceMotionNs);
    EXPECT_EQ(overlays.update({kNow, c.graphics, c.wanted, c.seekable, kWidth, kHeight}).shown, c.shown);
    EXPECT_EQ(overlays.seekClicked(320, 470, 0).has_value(), c.shown);
  }
}

// The pointer hides once it has rested 2 s, counted from the start too.
TEST(WindowOverlays, PointerRestsTwoSecondsAfterTheStartOrItsLastMotion) {
  WindowOverlays overlays({}, 5 * kSecond);
  EXPECT_FALSE(overlays.pointerResting(6 * kSecond + 999'999'999));
  EXPECT_TRUE(overlays.pointerResting(7 * kSecond));
  overlays.pointerMoved(10, 10, 8 * kSecond);
  EXPECT_FALSE(overlays.pointerResting(9 * kSecond));
  EXPECT_TRUE(overlays.pointerResting(10 * kSecond));
}

// A click on a phase's tick goes to the phase; anywhere else on the band
// to the song time under the pointer, which maps back to that column.
TEST(WindowOverlays, ClickOnATickTakesItsPhaseElsewhereTheSongTimeThere) {
  const Timeline timeline = threePhases();
  WindowOverlays overlays({}, 0);
  overlays.setTimeline([&timeline]() -> const Timeline& { return timeline; });
  TimelineOverlay geometry(kWidth, kHeight);
  overlays.pointerMoved(0, 0, 0);
  ASSERT_TRUE(overlays.update({0, true, true, true, kWidth, kHeight}).shown);
  const int y = geometry.band().y + 1;
  const int second = geometry.xOf(20 * kSecond, 100 * kSecond), third = geometry.xOf(60 * kSecond, 100 * kSecond);
  struct Click {
    int x, y;
    std::optional<SeekKey> key;
    int phase = 0;
  };
  const Click clicks[] = {{second, y, SeekKey::ToPhase, 2},
                          {third, y, SeekKey::ToPhase, 3},
                          {second - 1, y, SeekKey::ToSongTime},
                          {second + 1, y, SeekKey::ToSongTime},
                          {(second + third) / 2, y, SeekKey::ToSongTime},
                          {kWidth - 1, y, SeekKey::ToSongTime},
                          {0, y, SeekKey::ToSongTime},                     // left of the first tick
                          {second, geometry.band().y - 1, std::nullopt}};  // above the band
  for (const Click& c : clicks) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const auto seek = overlays.seekClicked(c.x, c.y, 77);
    ASSERT_EQ(seek.has_value(), c.key.has_value());
    if (!seek) continue;
    EXPECT_EQ(seek->key, *c.key);
    EXPECT_EQ(seek->retrace, 77);
    if (seek->key == SeekKey::ToPhase) {
      EXPECT_EQ(seek->phaseInShow, c.phase);
      continue;
    }
    // At the bar's end, the song's last moment: its end is no place to go.
    if (c.x >= geometry.xOf(timeline.songLengthNs, timeline.songLengthNs))
      EXPECT_EQ(seek->songNs, timeline.songLengthNs - 1);
    else
      EXPECT_EQ(geometry.xOf(seek->songNs, timeline.songLengthNs), std::max(c.x, geometry.xOf(0, 1)));
  }
}

// The bar's clock and the scenes' names share the band's top row without
// overlapping; the labels read the order and the row apart.
TEST(WindowOverlays, LabelsReadAsPlacesNotClocks) {
  Timeline timeline = threePhases();
  EXPECT_EQ(TimelineOverlay::phaseLabel(timeline.phases[1]), "1.2  order 2, row 48  0:20.0");
  EXPECT_EQ(TimelineOverlay::songTimeText(timeline), "0:30.0 / 1:40.0");
  EXPECT_EQ(TimelineOverlay::pointerLabel(timeline, 1, 20 * kSecond, 1),
            std::vector<std::string>{"1.2  order 2, row 48  0:20.0"});
  EXPECT_EQ(TimelineOverlay::pointerLabel(timeline, std::nullopt, 25 * kSecond, 1),
            std::vector<std::string>{"0:25.0  in 1.2  order 2, row 48  0:20.0"});
}

TEST(WindowOverlays, HoverNoteAndKeyListChangeTheLayoutAndPaintOverThePicture) {
  Timeline timeline = threePhases();
  WindowOverlays overlays({"F1, ?  this list"}, 0);
  overlays.setTimeline([&timeline]() -> const Timeline& { return timeline; });
  TimelineOverlay geometry(kWidth, kHeight);
  overlays.update({0, true, false, true, kWidth, kHeight});  // the first size seen
  WindowOverlays::Change change = overlays.update({0, true, false, true, kWidth, kHeight});
  EXPECT_FALSE(change.shown || change.layoutChanged || change.repaint);

  // Hovering the second phase: the timeline and its label.
  overlays.pointerMoved(geometry.xOf(25 * kSecond, 100 * kSecond), geometry.band().y + 2, 0);
  change = overlays.update({0, true, false, true, kWidth, kHeight});
  EXPECT_TRUE(change.shown && change.layoutChanged && change.repaint);
  std::vector<uint32_t> pixels(kWidth * kHeight, 0x12345678u);
  OverlayCanvas canvas(pixels.data(), kWidth, kWidth, kHeight);
  overlays.paint(canvas);
  const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]; };
  EXPECT_NE(at(kWidth / 2, kHeight - 1), 0x12345678u);  // the band
  EXPECT_EQ(at(kWidth / 2, kHeight / 2), 0x12345678u);  // the picture above it
  // The label stands just above the band, over the pointer.
  EXPECT_EQ(at(geometry.xOf(25 * kSecond, 100 * kSecond), geometry.band().y - 4), kOverlayPaper);

  // The same again: nothing moved, nothing to paint again.
  change = overlays.update({0, true, false, true, kWidth, kHeight});
  EXPECT_TRUE(change.shown);
  EXPECT_FALSE(change.layoutChanged || change.repaint);
  // The place heard now moves on by a column: painted again where it stands.
  timeline.nowSongNs += 100 * kSecond / kWidth * 2;
  change = overlays.update({0, true, false, true, kWidth, kHeight});
  EXPECT_TRUE(change.repaint);
  EXPECT_FALSE(change.layoutChanged);

  overlays.note("volume 60%", 0, kSecond);
  overlays.showKeyList();
  change = overlays.update({0, true, false, true, kWidth, kHeight});
  EXPECT_TRUE(change.shown && change.layoutChanged);
  std::fill(pixels.begin(), pixels.end(), 0x12345678u);
  overlays.paint(canvas);
  EXPECT_EQ(at(kWidth / 2, kHeight / 2), kOverlayPaper);  // the key list, in the middle
  EXPECT_EQ(at(kWidth - 10, 9), kOverlayPaper);           // the note, top right

  // Any key closes the list; the note goes after its time.
  EXPECT_TRUE(overlays.dismissKeyList());
  EXPECT_FALSE(overlays.dismissKeyList());
  change = overlays.update({3 * kSecond, true, false, true, kWidth, kHeight});
  EXPECT_FALSE(change.shown);
  EXPECT_TRUE(change.layoutChanged);
}

}  // namespace
}  // namespace vantrel
