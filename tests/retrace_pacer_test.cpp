// SPDX-License-Identifier: GPL-2.0-or-later
// The live host's pacing on a fake clock: one present at each retrace in
// loops that poll as in loops that draw, never two close together, and no
// wake-ups but the poll before a retrace and the retrace itself.
#include "host/live/retrace_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/host.h"

namespace vantrel {
namespace {

// What the host did, driven through a run of loops on a fake clock that
// oversleeps by up to `lateNs` and where each pass of the show costs `passNs`.
struct Run {
  std::vector<int64_t> presentNs, presentRetrace;
  int wakes = 0;
};

struct Driver {
  RetracePacer pacer;
  Run run;
  int64_t now;
  int64_t lateNs, passNs;
  uint32_t jitter = 12345;

  void wakeAt(const RetracePacer::Wake& wake) {
    jitter = jitter * 1103515245 + 12345;  // a fixed pseudo-random oversleep
    now = std::max(now, wake.atNs) + static_cast<int64_t>(jitter >> 8) % (lateNs + 1);
    ++run.wakes;
    if (wake.present) {
      run.presentNs.push_back(now);
      run.presentRetrace.push_back(wake.retrace);
    }
    now += passNs;
  }
  void pollUntil(int64_t endNs) {
    while (now < endNs) wakeAt(pacer.idle(now));
  }
  void drawUntil(int64_t endNs, int64_t drawNs) {
    while (now < endNs) {
      now += drawNs;
      wakeAt(pacer.waitRetrace(now));
    }
  }
};

void expectEvenPresents(const Run& run, const char* what) {
  ASSERT_GT(run.presentNs.size(), 100u) << what;
  for (size_t i = 1; i < run.presentNs.size(); ++i) {
    ASSERT_GE(run.presentNs[i] - run.presentNs[i - 1], 10'000'000) << what << ", present " << i;
    ASSERT_EQ(run.presentRetrace[i], run.presentRetrace[i - 1] + 1) << what << ": every retrace once";
  }
  const double seconds = static_cast<double>(run.presentNs.back() - run.presentNs.front()) / 1e9;
  EXPECT_NEAR(static_cast<double>(run.presentNs.size() - 1) / seconds, 70.0863, 0.5) << what;
}

TEST(RetracePacer, PollingLoopsPresentAtEveryRetraceAndWakeTwiceAPeriod) {
  struct Case {
    const char* name;
    int64_t lateNs, passNs;
  };
  const Case cases[] = {{"a punctual clock", 0, 20'000}, {"sleeps up to 1 ms late", 1'000'000, 50'000}};
  for (const Case& c : cases) {
    Driver d{RetracePacer{}, {}, 3'200'400'000, c.lateNs, c.passNs};
    d.pollUntil(6'200'000'000);
    expectEvenPresents(d.run, c.name);
    // The poll before each retrace and the retrace itself, nothing else.
    EXPECT_LE(d.run.wakes, 2 * static_cast<int>(d.run.presentNs.size()) + 2) << c.name;
    // Each at its retrace, but for the first, which may come up to the late limit after it.
    for (size_t i = 1; i < d.run.presentNs.size(); ++i)
      ASSERT_LE(d.run.presentNs[i] - retraceStartNs(d.run.presentRetrace[i]), c.lateNs + c.passNs) << c.name;
  }
}

TEST(RetracePacer, FromPollingToDrawingAndBackEveryRetraceShowsOnce) {
  Driver d{RetracePacer{}, {}, 100'000, 300'000, 30'000};
  d.pollUntil(1'000'000'000);
  d.drawUntil(2'000'000'000, 400'000);  // a phase that draws each frame in 0.4 ms
  d.pollUntil(3'000'000'000);
  d.drawUntil(4'000'000'000, 400'000);
  d.drawUntil(5'000'000'000, 9'000'000);  // then one that needs most of a period
  expectEvenPresents(d.run, "polling, drawing, polling, drawing, slow drawing");
}

TEST(RetracePacer, ABusyMachineKeepsEveryRetraceAndNoBurst) {
  // A loaded machine: sleeps that end up to `lateNs` late, and frames that
  // now and then take longer than a period to draw.
  struct Case {
    const char* name;
    int64_t lateNs, drawNs, slowDrawNs;
  };
  const Case cases[] = {
      {"sleeps up to 6 ms late", 6'000'000, 2'000'000, 2'000'000},
      {"every eighth frame drawn in 20 ms", 1'000'000, 2'000'000, 20'000'000},
      {"sleeps up to 3 ms late, frames of 9 ms and every eighth of 25 ms", 3'000'000, 9'000'000, 25'000'000},
  };
  for (const Case& c : cases) {
    Driver d{RetracePacer{}, {}, 100'000, c.lateNs, 30'000};
    for (int frame = 0; d.now < 10'000'000'000; ++frame) {
      d.now += frame % 8 == 7 ? c.slowDrawNs : c.drawNs;
      d.wakeAt(d.pacer.waitRetrace(d.now));
      d.pacer.presented(d.run.presentNs.back());
    }
    expectEvenPresents(d.run, c.name);
  }
}

// Frames that take longer than a period, for good: the presents fall
// behind, and once over kMostRetracesBehind behind the pacer goes on at the
// coming retrace, saying how many it left out; while they keep up it
// leaves none out.
TEST(RetracePacer, AMachineThatCannotKeepUpIsToldWhatIsLeftOut) {
  struct Case {
    const char* name;
    int64_t drawNs;
    bool leavesOut;
  };
  const Case cases[] = {{"frames of 12 ms", 12'000'000, false}, {"frames of 25 ms", 25'000'000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Driver d{RetracePacer{}, {}, 100'000, 0, 0};
    int64_t leftOut = 0, jumps = 0, retrace = -1;
    while (d.now < 5'000'000'000) {
      d.now += c.drawNs;
      const RetracePacer::Wake wake = d.pacer.waitRetrace(d.now);
      if (retrace >= 0) {
        EXPECT_EQ(wake.retrace, retrace + 1 + wake.leftOut);
      }
      leftOut += wake.leftOut;
      jumps += wake.leftOut > 0;
      retrace = wake.retrace;
      d.wakeAt(wake);
      d.pacer.presented(d.run.presentNs.back());
    }
    EXPECT_EQ(leftOut > 0, c.leavesOut);
    if (c.leavesOut) {
      EXPECT_GT(jumps, 1);
    }
  }
}

}  // namespace
}  // namespace vantrel
