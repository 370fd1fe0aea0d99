// SPDX-License-Identifier: GPL-2.0-or-later
// Work run apart in a child process: what it sends arrives in order, its
// end is told apart (its own status, a signal, its time limit), and what
// it sent before its deadline is still read after it.
#include "host/os/limited_child.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace vantrel {
namespace {

constexpr ChildLimits kLimits{std::chrono::milliseconds(20'000), uint64_t{1} << 30};

TEST(LimitedChild, HandsOnWhatTheWorkSendsThenHowItEnded) {
  struct Case {
    const char* name;
    LimitedChild::Work work;
    bool signalled;
    int code;
  };
  const Case cases[] = {
      {"done", [](ChildReport& out) { return out.send("abcdef", 6) ? 0 : 9; }, false, 0},
      {"an exit status of its own", [](ChildReport& out) { return out.send("abcdef", 6) ? 3 : 9; }, false, 3},
      {"killed",
       [](ChildReport& out) {
         out.send("abcdef", 6);
         std::raise(SIGKILL);
         return 0;
       },
       true, SIGKILL},
  };
  for (const Case& c : cases) {
    LimitedChild child(c.work, kLimits);
    char said[7] = {};
    ASSERT_EQ(child.read(said, 4, LimitedChild::StopSignals::Watch), LimitedChild::Read::Got) << c.name;
    ASSERT_EQ(child.read(said + 4, 2, LimitedChild::StopSignals::Watch), LimitedChild::Read::Got) << c.name;
    EXPECT_STREQ(said, "abcdef") << c.name;
    EXPECT_EQ(child.read(said, 1, LimitedChild::StopSignals::Watch), LimitedChild::Read::Ended) << c.name;
    EXPECT_EQ(child.exit().signalled, c.signalled) << c.name;
    EXPECT_EQ(child.exit().code, c.code) << c.name;
  }
}

TEST(LimitedChild, WhatItSentInTimeIsReadAfterItsDeadlineThenItIsOutOfTime) {
  ChildLimits limits = kLimits;
  limits.time = std::chrono::milliseconds(100);
  // Three reports in one write (so all are in the pipe once the first is),
  // then a hang.
  LimitedChild child(
      [](ChildReport& out) {
        out.send("123", 3);
        while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
        return 0;
      },
      limits);
  char report = 0;
  ASSERT_EQ(child.read(&report, 1, LimitedChild::StopSignals::Watch), LimitedChild::Read::Got);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // past the deadline
  for (const char expected : {'2', '3'}) {
    ASSERT_EQ(child.read(&report, 1, LimitedChild::StopSignals::Watch), LimitedChild::Read::Got);
    EXPECT_EQ(report, expected);
  }
  EXPECT_EQ(child.read(&report, 1, LimitedChild::StopSignals::Watch), LimitedChild::Read::TimedOut);
  EXPECT_EQ(child.exit().text, "the time limit");
}

}  // namespace
}  // namespace vantrel
