// SPDX-License-Identifier: GPL-2.0-or-later
// Presenting on displays of 60, 75, 120 and 144 Hz and of variable refresh,
// on a fake display clock: the show hands each retrace at its start, the
// host presents as planPresent says, and the display takes at each vertical
// sync the last picture presented before it. What each refresh shows is
// compared with the retrace on the screen at its middle, worked out here on
// the show's clock from the exact rate; a one-retrace flash and a seek are
// in every run.
#include "host/live/refresh_cadence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace vantrel {
namespace {

constexpr int64_t kLeadNs = 2'000'000;

// The retrace on the screen at a show time, from 70.0863 = 700863 / 10000.
int64_t retraceOnScreenAt(int64_t showNs) {
  return static_cast<int64_t>(static_cast<__int128>(showNs) * 700863 / 10'000'000'000'000LL);
}

// A stretch of the show played without a seek: retraces `first` to `last`,
// whose show time is the wall time less `offsetNs`.
struct Stretch {
  int64_t first, last, offsetNs;
  int64_t wallStartNs(int64_t retrace) const { return retraceStartNs(retrace) + offsetNs; }
};

struct Present {
  int64_t wallNs, retrace;
};

struct DisplayRun {
  std::vector<Present> presents;
  // Per refresh (by its number on the display): the retrace it shows.
  std::map<int64_t, int64_t> shown;
  // Per refresh: the retrace the rule puts there, where a stretch covers it.
  std::map<int64_t, int64_t> rule;
};

// One run of the show over `stretches` on a display that refreshes every
// `periodNs` from wall time `displayPhaseNs` on.
DisplayRun play(const std::vector<Stretch>& stretches, Presenting presenting, int64_t periodNs,
                int64_t displayPhaseNs) {
  DisplayRun run;
  for (const Stretch& s : stretches) {
    // The host keeps the display's phase on the wall clock and gives the
    // rule its place on the show clock, which a seek moves.
    const RefreshCadence cadence(periodNs, displayPhaseNs - s.offsetNs);
    for (int64_t r = s.first; r <= s.last; ++r) {
      // The show hands each picture over soon after the retrace before it.
      const int64_t handedNs = retraceStartNs(r) - kRetracePeriodNs + 2'000'000;
      const PresentPlan plan = planPresent(presenting, cadence, r, retraceStartNs(r), handedNs, kLeadNs);
      if (plan.present) run.presents.push_back({plan.atNs + s.offsetNs, r});
    }
  }
  const int64_t from = stretches.front().wallStartNs(stretches.front().first);
  const int64_t to = stretches.back().wallStartNs(stretches.back().last + 1);
  size_t next = 0;
  std::optional<int64_t> onScreen;
  for (int64_t k = (from - displayPhaseNs) / periodNs + 1; displayPhaseNs + k * periodNs < to; ++k) {
    const int64_t vsync = displayPhaseNs + k * periodNs;
    while (next < run.presents.size() && run.presents[next].wallNs <= vsync) onScreen = run.presents[next++].retrace;
    if (onScreen) run.shown[k] = *onScreen;
    const int64_t middle = vsync + periodNs / 2;
    for (const Stretch& s : stretches)
      if (middle >= s.wallStartNs(s.first) && middle < s.wallStartNs(s.last + 1))
        run.rule[k] = retraceOnScreenAt(middle - s.offsetNs);
  }
  return run;
}

// Five seconds from the start, then a seek on to retrace 5000 that goes on
// from the moment the next retrace was due.
std::vector<Stretch> showWithSeek(int64_t startOffsetNs) {
  const Stretch before{0, 350, startOffsetNs};
  const int64_t resumeWall = before.wallStartNs(before.last + 1);
  return {before, {5000, 5350, resumeWall - retraceStartNs(5000)}};
}

struct RateCase {
  const char* name;
  int64_t periodNs;
  int64_t displayPhaseNs;  // where a refresh begins, against the show's start
  int64_t flash;           // a retrace whose picture is unlike its neighbours'
};

const RateCase kFixedRates[] = {
    {"60 Hz", 16'666'667, 0, 100},
    {"60 Hz, another phase", 16'666'667, 5'100'000, 100},
    {"60 Hz, a flash the rule leaves out", 16'666'667, 0, 6},
    {"59.94 Hz", 16'683'350, 9'000'000, 5123},
    {"75 Hz", 13'333'333, 3'000'000, 200},
    {"120 Hz", 8'333'333, 1'000'000, 5010},
    {"144 Hz", 6'944'444, 6'000'000, 300},
};

TEST(RefreshCadence, EachRefreshShowsTheRetraceOnTheScreenAtItsMiddle) {
  for (const RateCase& c : kFixedRates) {
    SCOPED_TRACE(c.name);
    const DisplayRun run = play(showWithSeek(0), Presenting::EachRefreshItsMiddleRetrace, c.periodNs, c.displayPhaseNs);
    ASSERT_GT(run.rule.size(), 500u);
    for (const auto& [refresh, retrace] : run.rule) {
      ASSERT_TRUE(run.shown.count(refresh)) << "refresh " << refresh;
      EXPECT_EQ(run.shown.at(refresh), retrace) << "refresh " << refresh;
    }
    // The flash is seen for as many refreshes as the rule gives it.
    const auto seen = [&](const std::map<int64_t, int64_t>& by) {
      return std::count_if(by.begin(), by.end(), [&](const auto& entry) { return entry.second == c.flash; });
    };
    EXPECT_EQ(seen(run.shown), seen(run.rule));
    if (c.periodNs < kRetracePeriodNs) {
      EXPECT_GE(seen(run.shown), 1);
    }
  }
}

TEST(RefreshCadence, EachRetraceIsPresentedOnceAtMostAndEveryOneWhereTheRateAllows) {
  for (const RateCase& c : kFixedRates) {
    SCOPED_TRACE(c.name);
    const DisplayRun run = play(showWithSeek(0), Presenting::EachRefreshItsMiddleRetrace, c.periodNs, c.displayPhaseNs);
    std::vector<int64_t> left;  // retraces never presented
    for (const Stretch& s : showWithSeek(0)) {
      for (int64_t r = s.first; r <= s.last; ++r) {
        if (std::none_of(run.presents.begin(), run.presents.end(), [&](const Present& p) { return p.retrace == r; }))
          left.push_back(r);
      }
    }
    for (size_t i = 1; i < run.presents.size(); ++i) {
      ASSERT_GT(run.presents[i].retrace, run.presents[i - 1].retrace) << "present " << i;
      ASSERT_GE(run.presents[i].wallNs, run.presents[i - 1].wallNs) << "present " << i;
    }
    if (c.periodNs < kRetracePeriodNs) {
      EXPECT_TRUE(left.empty()) << left.size() << " retraces left out, the first " << left.front();
      continue;
    }
    // Below the show's rate the retraces left out are spread evenly: at 60
    // Hz one in 7.0 (6 or 7 apart), never two in a row.
    const double apart = 1.0 / (1.0 - static_cast<double>(kRetracePeriodNs) / c.periodNs);
    ASSERT_GT(left.size(), 40u);
    for (size_t i = 1; i < left.size(); ++i) {
      if (left[i - 1] <= 350 && left[i] >= 5000) continue;  // across the seek
      const int64_t gap = left[i] - left[i - 1];
      EXPECT_TRUE(gap == static_cast<int64_t>(apart) || gap == static_cast<int64_t>(apart) + 1)
          << "retraces " << left[i - 1] << " and " << left[i] << " left out";
    }
  }
}

// The sound of a picture is the one heard at the middle of its retrace's
// period; the refreshes that show the picture are centred on that moment
// within half a refresh.
TEST(RefreshCadence, ThePictureIsSeenWithinHalfARefreshOfItsSound) {
  for (const RateCase& c : kFixedRates) {
    SCOPED_TRACE(c.name);
    const std::vector<Stretch> stretches = showWithSeek(0);
    const DisplayRun run = play(stretches, Presenting::EachRefreshItsMiddleRetrace, c.periodNs, c.displayPhaseNs);
    std::map<int64_t, std::pair<int64_t, int64_t>> refreshesOf;  // retrace: first and last refresh
    for (const auto& [refresh, retrace] : run.shown) {
      auto [it, fresh] = refreshesOf.try_emplace(retrace, refresh, refresh);
      if (!fresh) it->second.second = refresh;
    }
    for (const auto& [retrace, span] : refreshesOf) {
      // At either end of a stretch a picture's refreshes may reach beyond it.
      const auto atAnEnd = [&](const Stretch& s) { return retrace == s.first || retrace == s.last; };
      if (std::any_of(stretches.begin(), stretches.end(), atAnEnd)) continue;
      const Stretch& s = retrace >= stretches.back().first ? stretches.back() : stretches.front();
      const int64_t seenFrom = c.displayPhaseNs + span.first * c.periodNs;
      const int64_t seenTo = c.displayPhaseNs + (span.second + 1) * c.periodNs;
      const int64_t heard = midRetraceNs(retrace) + s.offsetNs;
      EXPECT_LE(std::abs((seenFrom + seenTo) / 2 - heard), c.periodNs / 2 + 1) << "retrace " << retrace;
    }
  }
}

// Free, or a display that refreshes when handed a picture: every retrace at
// its own start, whatever rate the display names.
TEST(RefreshCadence, WithoutVsyncEveryRetraceIsPresentedAtItsStart) {
  for (const int64_t periodNs : {int64_t{16'666'667}, int64_t{6'944'444}}) {
    const std::vector<Stretch> stretches = showWithSeek(3'000'000);
    const DisplayRun run = play(stretches, Presenting::EachRetraceAtItsStart, periodNs, 0);
    std::vector<Present> expected;
    for (const Stretch& s : stretches)
      for (int64_t r = s.first; r <= s.last; ++r) expected.push_back({s.wallStartNs(r), r});
    ASSERT_EQ(run.presents.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(run.presents[i].retrace, expected[i].retrace);
      EXPECT_EQ(run.presents[i].wallNs, expected[i].wallNs);
    }
  }
}

TEST(RefreshCadence, HowEachModePresentsOnEachDisplay) {
  const DisplayRefresh at60{16'666'667, false}, unknown{0, false}, variable{6'944'444, true};
  struct Case {
    PresentMode mode;
    DisplayRefresh display;
    ScreenSync sync;
    Presenting expected;
  } const cases[] = {
      {PresentMode::Auto, at60, ScreenSync::Vsync, Presenting::EachRefreshItsMiddleRetrace},
      {PresentMode::Vsync, at60, ScreenSync::Vsync, Presenting::EachRefreshItsMiddleRetrace},
      {PresentMode::Free, at60, ScreenSync::Vsync, Presenting::EachRetraceAtItsStart},
      {PresentMode::Auto, at60, ScreenSync::None, Presenting::EachRetraceAtItsStart},
      {PresentMode::Vsync, at60, ScreenSync::None, Presenting::EachRetraceAtItsStart},
      {PresentMode::Auto, unknown, ScreenSync::Vsync, Presenting::EachRetraceAtItsStart},
      {PresentMode::Auto, variable, ScreenSync::Vsync, Presenting::EachRetraceAtItsStart},
  };
  for (const Case& c : cases)
    EXPECT_EQ(presentingFor(c.mode, c.display, c.sync), c.expected)
        << "mode " << int(c.mode) << ", period " << c.display.periodNs << ", sync " << int(c.sync);
}

// A present is planned early enough for its refresh, never after the
// retrace's own moment, and the refresh it is for shows that retrace.
TEST(RefreshCadence, APresentGoesOutBeforeTheVsyncOfItsRefresh) {
  const RefreshCadence cadence(16'666'667, -4'000'000);
  for (int64_t r = 0; r < 500; ++r) {
    const PresentPlan plan = planPresent(Presenting::EachRefreshItsMiddleRetrace, cadence, r, retraceStartNs(r),
                                         retraceStartNs(r) - kRetracePeriodNs, kLeadNs);
    const std::optional<int64_t> refresh = cadence.firstRefreshShowing(r);
    ASSERT_EQ(plan.present, refresh.has_value()) << "retrace " << r;
    if (!refresh) continue;
    EXPECT_EQ(cadence.retraceShownBy(*refresh), r);
    EXPECT_LE(plan.atNs, retraceStartNs(r));
    EXPECT_LE(plan.atNs, cadence.startNs(*refresh) - kLeadNs);
    EXPECT_GT(plan.atNs, cadence.startNs(*refresh - 1) - kLeadNs);
  }
}

// A picture handed over after its refresh has begun: at 60 Hz it is left
// out, so the next picture keeps its own refresh; at 120 Hz, where its
// next refresh shows it too, it goes to that one.
TEST(RefreshCadence, APictureTooLateForItsRefreshTakesNoOtherPicturesRefresh) {
  for (const int64_t period : {int64_t{16'666'667}, int64_t{8'333'333}}) {
    SCOPED_TRACE(period);
    const RefreshCadence cadence(period, 0);
    int late = 0, sentOn = 0;
    for (int64_t r = 1; r < 700; ++r) {
      const std::optional<int64_t> first = cadence.firstRefreshShowing(r);
      if (!first) continue;
      const int64_t begun = cadence.startNs(*first) + 1'000'000;
      const PresentPlan plan =
          planPresent(Presenting::EachRefreshItsMiddleRetrace, cadence, r, retraceStartNs(r), begun, kLeadNs);
      ++late;
      if (cadence.retraceShownBy(*first + 1) != r) {
        EXPECT_FALSE(plan.present) << "retrace " << r;
        continue;
      }
      ++sentOn;
      ASSERT_TRUE(plan.present) << "retrace " << r;
      EXPECT_EQ(plan.atNs, std::min(retraceStartNs(r), cadence.startNs(*first + 1) - kLeadNs)) << "retrace " << r;
    }
    EXPECT_GT(late, 500);
    if (period > kRetracePeriodNs) {
      EXPECT_EQ(sentOn, 0);
    } else {
      EXPECT_GT(sentOn, 300);
    }
  }
}

}  // namespace
}  // namespace vantrel
