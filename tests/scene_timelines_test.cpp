// SPDX-License-Identifier: GPL-2.0-or-later
// Scenes 2 to 5 under scripted song timelines: the frames each phase draws,
// one table for the four scenes. (Scene 1's phases are timed by the clock
// as well as by retraces; scene1_test.cpp checks where they begin.)
#include <gtest/gtest.h>

#include <string>

#include "scenes/scenes.h"
#include "support/scene_pictures.h"
#include "support/scene_rig.h"

namespace vantrel {
namespace {

using testing::concat;
using testing::everyOrderFor;
using testing::ones;
using testing::Segment;

// What a timeline row needs to know of its scene.
struct SceneUnderTest {
  int number;
  void (*play)(Show&);
  int phases;
  int trailingRetraces;  // the closing fade's, which belong to no phase
  const std::filesystem::path& (*pictures)();
};

const std::filesystem::path& noPictures() {
  static const std::filesystem::path none = ".";
  return none;
}

constexpr SceneUnderTest kScene2{2, playScene2, 17, 0, testing::scene2Pictures};
constexpr SceneUnderTest kScene3{3, playScene3, 15, 0, noPictures};
constexpr SceneUnderTest kScene4{4, playScene4, 15, 0, noPictures};
constexpr SceneUnderTest kScene5{5, playScene5, 12, 64, testing::scene5Pictures};

// A song timeline and the frames each phase of the scene draws under it.
struct TimelineCase {
  const SceneUnderTest* scene;
  const char* name;
  std::vector<Segment> timeline;
  std::vector<int> frames;  // per phase
};

void PrintTo(const TimelineCase& c, std::ostream* out) { *out << "Scene" << c.scene->number << "_" << c.name; }

class SceneTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(SceneTimeline, DrawsTheExpectedFramesPerPhase) {
  const SceneUnderTest& scene = *GetParam().scene;
  testing::SceneRig rig(GetParam().timeline, scene.pictures());
  rig.keepFrames = false;
  scene.play(rig.show);
  EXPECT_EQ(rig.starts.size(), static_cast<size_t>(scene.phases));
  for (size_t i = 0; i < rig.starts.size(); ++i) {
    EXPECT_EQ(rig.starts[i].scene, scene.number);
    EXPECT_EQ(rig.starts[i].phase, static_cast<int>(i) + 1);
  }
  EXPECT_EQ(rig.framesPerPhase(rig.host.retraceCount() - scene.trailingRetraces), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Timelines, SceneTimeline,
    ::testing::Values(
        // None of the scene's orders comes: every phase still draws one frame.
        TimelineCase{&kScene2, "NoOrderOfTheScene", {}, ones(17)},
        // Phase 1 ends on the frame that ends at row 31 (the 11th), phase 2
        // runs out order 5; phase 3 ends likewise on its 3rd frame.
        TimelineCase{&kScene2,
                     "RowExitsOfOrders5And6",
                     {{5, 10, 0}, {5, 5, 31}, {5, 5, 40}, {6, 3, 0}, {6, 4, 31}, {6, 6, 0}},
                     concat({11, 10, 3, 10}, ones(13))},
        // Row 31 at the end of phase 1's first frame: one frame.
        TimelineCase{&kScene2, "Row31AtTheFirstFrame", {{5, 1, 31}, {5, 10, 0}}, concat({1, 11}, ones(15))},
        // Order 7 already playing when phase 3 ends: phase 4 draws one frame.
        TimelineCase{&kScene2, "Order7WhenPhase3Ends", {{6, 5, 0}, {7, 5, 0}}, concat({1, 1, 4, 1, 4}, ones(12))},
        // Rows that never reach 31 keep phases 1 and 3 for the whole order.
        // Each phase also has the frame that first hears the next order.
        TimelineCase{&kScene2, "WholeScene", everyOrderFor(testing::kScene2Orders, 8),
                     concat({9, 1, 7, 1, 7}, std::vector<int>(12, 8))},

        TimelineCase{&kScene3, "NoOrderOfTheScene", {}, ones(15)},
        // The order a frame ends on decides; phase 1 also has the frame that
        // first hears order 21.
        TimelineCase{&kScene3, "FirstThreeOrders", {{20, 10}, {21, 4}, {22, 6}}, concat({11, 4, 6}, ones(12))},
        // The song is already at order 22: phases 1 and 2 still draw a frame.
        TimelineCase{&kScene3, "AlreadyPastTwoOrders", {{22, 5}}, concat({1, 1, 4}, ones(12))},
        TimelineCase{&kScene3, "WholeScene", everyOrderFor(testing::kScene3Orders, 8),
                     concat({9}, std::vector<int>(14, 8))},

        TimelineCase{&kScene4, "NoOrderOfTheScene", {}, ones(15)},
        // Already at order 37: phases 1 and 2 draw one frame each.
        TimelineCase{&kScene4, "AlreadyAtOrder37", {{37, 9}}, concat({1, 1, 8}, ones(12))},
        TimelineCase{
            &kScene4, "MovingPhasesOnly", {{44, 12}, {45, 5}, {46, 2}, {47, 7}}, concat(ones(9), {4, 5, 2, 7, 1, 1})},
        TimelineCase{&kScene4, "WholeScene", everyOrderFor(testing::kScene4Orders, 5),
                     concat({6}, std::vector<int>(14, 5))},

        TimelineCase{&kScene5, "NoOrderOfTheScene", {}, ones(12)},
        // At order 52 when phase 1 ends: phase 2 still draws one frame.
        TimelineCase{&kScene5, "SkipsOrder51", {{50, 5}, {52, 6}}, concat({6, 1, 5}, ones(9))},
        TimelineCase{&kScene5, "ClosingPictureHeld", {{61, 30}}, concat(ones(11), {20})},
        TimelineCase{&kScene5, "WholeScene", everyOrderFor(testing::kScene5Orders, 7),
                     concat({8}, std::vector<int>(11, 7))}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace vantrel
