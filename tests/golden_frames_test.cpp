// SPDX-License-Identifier: GPL-2.0-or-later
// Every retrace of the default show, normal and SLOW, against the golden
// list: the picture, the DAC and where each phase begins. A difference names
// the first retrace that differs and leaves its dump for a person to look at.
#include "support/golden_frames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "host/capture/frame_dumper.h"

namespace vantrel::testing {
namespace {

// Records the show once per speed mode and compares it with one list unzipped from the source
// tree, which serves both modes. Phase starts are compared before retraces, so a shift in timing
// is reported as the phase that moved and not as the pictures that moved with it. Dumps are made
// only after a mismatch, by recording the show a second time, so a passing run pays nothing for
// them.
const std::filesystem::path kGoldenFile = std::filesystem::path(VANTREL_SOURCE_DIR) / "tests/golden/show-frames.txt.gz";

std::string describe(const PhaseStart& p) {
  std::ostringstream text;
  text << "scene " << p.scene << " phase " << p.phase << " at frame " << p.retrace << " (order " << p.order << " row "
       << p.row << ")";
  return text.str();
}

// What differs at retrace k, in words, with the way back to a picture.
std::string explain(const GoldenRun& golden, const RetraceDigest& got, int64_t k, const std::filesystem::path& dump) {
  // Indexes without a check: the caller keeps k below the length of both lists.
  const RetraceDigest& want = golden.retraces[static_cast<size_t>(k)];
  std::ostringstream text;
  text << "retrace " << k;
  if (const PhaseStart* p = golden.phaseAt(k))
    text << " (scene " << p->scene << " phase " << p->phase << ", its retrace " << k - p->retrace << ")";
  else
    text << " (before the first phase)";
  text << " differs:";
  if (got.mode != want.mode) text << " mode " << got.mode << " instead of " << want.mode << ";";
  if (got.picture != want.picture)
    text << " the picture differs (" << got.changed << " frame-buffer bytes changed since the retrace before, "
         << want.changed << " in the golden run);";
  if (got.dac != want.dac) text << " the DAC differs;";
  text << " its dump: " << dump.string() << ".{png,raw}";
  return text.str();
}

class GoldenFrames : public ::testing::TestWithParam<bool> {};

TEST_P(GoldenFrames, EveryRetraceShowsWhatTheGoldenRunShowed) {
  const bool slowMode = GetParam();
  GoldenRun golden;
  std::istringstream in(gunzipFile(kGoldenFile));
  ASSERT_TRUE(parseGolden(in, golden)) << kGoldenFile << " is malformed";
  ASSERT_FALSE(golden.retraces.empty());

  const GoldenRun run = recordShow(VANTREL_DATA_DIR, slowMode);

  // The common part is compared before the counts, so that a missing or extra phase is named by
  // the first start that no longer matches instead of by a bare number.
  for (size_t i = 0; i < std::min(run.phases.size(), golden.phases.size()); ++i)
    ASSERT_EQ(run.phases[i], golden.phases[i])
        << "phase start " << i << ": " << describe(run.phases[i]) << ", golden " << describe(golden.phases[i]);
  ASSERT_EQ(run.phases.size(), golden.phases.size()) << "phase starts";

  for (size_t k = 0; k < std::min(run.retraces.size(), golden.retraces.size()); ++k) {
    if (run.retraces[k].sameShow(golden.retraces[k])) continue;
    const std::filesystem::path dir = std::filesystem::path(VANTREL_TEST_TMP) / "golden-failure";
    const auto retrace = static_cast<int64_t>(k);
    FrameDumper dumper(dir, retrace, retrace);
    // This relies on the show repeating itself exactly: the second run has to bring the same
    // picture at retrace k as the run that was compared. The dumper's range starts and ends at k,
    // so one retrace is dumped.
    recordShow(VANTREL_DATA_DIR, slowMode, &dumper);
    char stem[32];
    std::snprintf(stem, sizeof stem, "frame-%06zu", k);
    // FAIL leaves the test, so later differences, often only consequences of this one, are not
    // reported.
    FAIL() << explain(golden, run.retraces[k], retrace, dir / stem);
  }
  // Reached only when the shared stretch matches; what can still differ is where the show ends.
  EXPECT_EQ(run.retraces.size(), golden.retraces.size()) << "retraces shown";
}

INSTANTIATE_TEST_SUITE_P(NormalAndSlow, GoldenFrames, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Slow" : "Normal"; });

}  // namespace
}  // namespace vantrel::testing
