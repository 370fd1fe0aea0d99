// SPDX-License-Identifier: GPL-2.0-or-later
// The recording's progress line as it looks on a terminal: a table of
// runs (retraces, polls without a picture, the music starting, other
// output, the end) and the text each leaves on the screen; and plain lines
// when the stream is not a terminal.
#include "host/capture/progress_meter.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "display/keyboard.h"
#include "display/vga.h"
#include "host/headless/headless_host.h"
#include "support/case_names.h"
#include "support/scripted_music.h"

namespace vantrel {
namespace {

using testing::PrintTo;

constexpr int64_t kRetraceNs = 14'268'000;  // 1 / 70.0863 Hz, to the microsecond
constexpr int64_t kWallPerRetraceNs = 10'000'000;

// What a run does, step by step.
struct Step {
  enum Kind {
    Retraces,     // `count` retraces, each taking 10 ms of wall time (or `wallNs`)
    Polls,        // `count` idle polls (1 ms of show time each), no picture, `wallNs` in all
    MusicStarts,  // the music's sample 0 plays now
    Prints,       // other output: the line is ended, then `text`
    Finishes,     // the recording is done
    HandsOver,    // a replay hands the run over at retrace `count` (--start)
    MusicGoesOn,  // the hand-over's music goes on from song time `wallNs`
  } kind;
  int count = 0;
  std::string text = {};
  int64_t wallNs = kWallPerRetraceNs;
};

struct Case {
  const char* name;
  std::optional<int64_t> expectedNs;  // the run's length given up front
  std::optional<int64_t> musicNs;     // or learnt from the music: its length (1 s of closing after it)
  std::vector<Step> steps;
  std::string screen;           // what the terminal shows at the end, line by line
  bool fromFirstFrame = false;  // a recording from --start
};

// A terminal that passes bytes through untouched (no CR added to LF).
std::FILE* rawTerminal(int& master) {
  int slave = -1;
  termios raw;
  ::cfmakeraw(&raw);
  if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) return nullptr;
  return ::fdopen(slave, "w");
}

// Everything written to the terminal, read while it is written (its buffer
// is small) until its writing side is closed (the read then ends with EIO).
class TerminalReader {
 public:
  explicit TerminalReader(int fd)
      : thread_([this, fd] {
          char buffer[4096];
          ssize_t got;
          while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text_.append(buffer, static_cast<size_t>(got));
        }) {}
  std::string text() {
    thread_.join();
    return text_;
  }

 private:
  std::string text_;
  std::thread thread_;
};

// The screen those bytes leave: CR goes to the line's start, ESC [ K clears
// to its end, LF starts the next line, other bytes overwrite in place.
std::string screenOf(const std::string& bytes) {
  std::vector<std::string> lines(1);
  size_t column = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::string& line = lines.back();
    if (bytes.compare(i, 3, "\x1b[K") == 0) {
      line.resize(std::min(line.size(), column));
      i += 2;
    } else if (bytes[i] == '\r') {
      column = 0;
    } else if (bytes[i] == '\n') {
      lines.emplace_back();
      column = 0;
    } else {
      if (column >= line.size()) line.resize(column + 1, ' ');
      line[column++] = bytes[i];
    }
  }
  std::string screen;
  for (const std::string& line : lines) screen += line + "\n";
  return screen.substr(0, screen.size() - 1);  // the cursor's line, after the last LF
}

struct MeteredRun {
  HeadlessHost host;
  Vga vga;
  Keyboard keyboard;
  // Order 0, 1, 2 for 40 retraces each, then the song starts over.
  ScriptedMusic music{host, [](const Host& h) {
                        return SongPosition{static_cast<uint8_t>(h.retraceCount() / 40 % 3), 7};
                      }};
  int64_t wallNs = 0;
  int64_t songNs = 0;  // the song time heard, as the hand-over's music has it

  ProgressMeter::MusicPlaceQuery place() {
    return [this] {
      return ProgressMeter::MusicPlace{music.songOrder(255, host.nowNs()), music.songRow(host.nowNs()), songNs};
    };
  }

  std::string run(const Case& c) {
    int master = -1;
    std::FILE* out = rawTerminal(master);
    if (!out) return "no terminal";
    TerminalReader reader(master);
    {
      ProgressMeter meter(host, place(), c.expectedNs, out, [this] { return wallNs; });
      if (c.musicNs) meter.expectEndAfterMusic(*c.musicNs, 1'000'000'000);
      if (c.fromFirstFrame) meter.countFromFirstFrame();
      host.addSink(&meter);
      for (const Step& step : c.steps) {
        for (int i = 0; i < step.count && step.kind == Step::Retraces; ++i) {
          wallNs += step.wallNs;
          host.waitRetrace(vga.frame(), keyboard);
        }
        for (int i = 0; i < step.count && step.kind == Step::Polls; ++i) host.idle(vga.frame(), keyboard);
        if (step.kind == Step::Polls) wallNs += step.wallNs;
        if (step.kind == Step::MusicStarts) meter.audioStarted(host.nowNs(), AudioFormat{});
        if (step.kind == Step::Prints) {
          meter.endLine();
          std::fputs(step.text.c_str(), out);
          std::fflush(out);
        }
        if (step.kind == Step::Finishes) meter.finish();
        if (step.kind == Step::MusicGoesOn) {
          songNs = step.wallNs;
          meter.audioStarted(host.nowNs(), AudioFormat{});
        }
        if (step.kind == Step::HandsOver) {
          ClockPoint point;
          point.ticks = step.count * kTicksPerRetrace;
          point.retraces = step.count;
          host.continueFrom(point);
        }
      }
    }
    std::fclose(out);
    const std::string text = reader.text();
    ::close(master);
    return screenOf(text);
  }
};

// A line ended by other output shows the last draw, made at the picture
// before it (a draw every 100 ms of wall time: every tenth retrace here).
const Case kCases[] = {
    // 100 retraces of 14.27 ms in 1 s of wall time: 1.4x; (10 - 1.41) / 1.4 s left.
    {"TheFiguresOnOneLine",
     10'000'000'000,
     std::nullopt,
     {{Step::Retraces, 100}, {Step::Prints, 0, "end\n"}},
     "order 2 row 7  0:01.4 / 0:10.0  frame 99 of 700 at 70.0863 fps  1.4x  0:06 left\nend\n"},
    // At the end the length is the one recorded, and nothing is left.
    {"AtTheEndTheRecordedLengthAndNothingLeft",
     10'000'000'000,
     std::nullopt,
     {{Step::Retraces, 100}, {Step::Finishes}},
     "order 2 row 7  0:01.4 / 0:01.4  frame 100 of 100 at 70.0863 fps  1.4x  0:00 left\n"},
    {"WithoutAKnownLengthNoTimeLeft",
     std::nullopt,
     std::nullopt,
     {{Step::Retraces, 30}, {Step::Prints, 0, "end\n"}},
     "order 0 row 7  0:00.4  frame 29 at 70.0863 fps  1.4x\nend\n"},
    // Music of 5 s that starts at 0.4 s, then 1 s of closing: 6.4 s.
    {"LearnsTheLengthWhenTheMusicStarts",
     std::nullopt,
     5'000'000'000,
     {{Step::Retraces, 30}, {Step::MusicStarts}, {Step::Retraces, 31}, {Step::Prints, 0, "end\n"}},
     "order 1 row 7  0:00.8 / 0:06.4  frame 59 of 450 at 70.0863 fps  1.4x  0:04 left\n"
     "end\n"},
    // The show's own lines before the first draw need no line ended.
    {"TextBeforeTheFirstDrawKeepsItsLine",
     std::nullopt,
     std::nullopt,
     {{Step::Prints, 0, "title\n"}, {Step::Retraces, 30}, {Step::Finishes}},
     "title\norder 0 row 7  0:00.4 / 0:00.4  frame 30 of 30 at 70.0863 fps  1.4x  0:00 left\n"},
    // The closing text starts on a line of its own, and the line is not
    // drawn again after it, not even by the end of the recording.
    {"ClosingTextEndsTheLineForGood",
     std::nullopt,
     std::nullopt,
     {{Step::Retraces, 30}, {Step::Prints, 0, "Read the info-file!\n"}, {Step::Retraces, 30}, {Step::Finishes}},
     "order 0 row 7  0:00.4  frame 29 at 70.0863 fps  1.4x\nRead the info-file!\n"},
    {"AnInterruptionStartsOnALineOfItsOwn",
     std::nullopt,
     std::nullopt,
     {{Step::Retraces, 30}, {Step::Prints, 0, "vantrel: interrupted\n"}},
     "order 0 row 7  0:00.4  frame 29 at 70.0863 fps  1.4x\nvantrel: interrupted\n"},
    // Polls that hand over no picture still move the clock and the count:
    // 10 retraces, 2 s of polls in 100 ms, then the next picture is drawn
    // at 2.14 s, the start of retrace 150.
    {"TheCountMovesThroughLoopsWithoutPictures",
     std::nullopt,
     std::nullopt,
     {{Step::Retraces, 10}, {Step::Polls, 2000, "", 100'000'000}, {Step::Retraces, 1}, {Step::Prints, 0, "end\n"}},
     "order 0 row 7  0:02.1  frame 150 at 70.0863 fps  10.2x\nend\n"},
    // The song (120 retraces, 1.71 s) starts over at order 0 at its end; the
    // line keeps its last position before that.
    {"TheSongsPositionStopsAtItsEnd",
     std::nullopt,
     1'712'160'000,
     {{Step::MusicStarts}, {Step::Retraces, 150}, {Step::Prints, 0, "end\n"}},
     "order 2 row 7  0:02.1 / 0:02.7  frame 149 of 190 at 70.0863 fps  1.4x  0:00 left\nend\n"},
    // 20 s of wall time at 1x, then 20 s at 2x: the speed of the last 10 s
    // (a mean over the whole run would say 1.3x and 1:45 left).
    {"TheSpeedIsThatOfTheLastSeconds",
     300'000'000'000,
     std::nullopt,
     {{Step::Retraces, 1402, "", kRetraceNs}, {Step::Retraces, 2810, "", kRetraceNs / 2}, {Step::Prints, 0, "end\n"}},
     "order 0 row 7  0:59.9 / 5:00.0  frame 4202 of 21025 at 70.0863 fps  2.0x  2:00 left\nend\n"},
    // A recording from --start: a replay hands the run over at retrace
    // 210 (3.0 s) at once. The line counts from there: 100 retraces later
    // 1.4 s of the 10 - 3.0 s, at the speed since the hand-over (a count
    // from the start would say 4.4 s, frame 310, 140x).
    {"FromTheFirstFrameOfARecordingThatStartsThere",
     10'000'000'000,
     std::nullopt,
     {{Step::HandsOver, 210}, {Step::Retraces, 100}, {Step::Prints, 0, "end\n"}},
     "order 1 row 7  0:01.4 / 0:07.0  frame 99 of 490 at 70.0863 fps  1.4x  0:04 left\nend\n",
     true},
    // Handed over 3.0 s into the show with the song 2.0 s in: of its 5 s
    // (then 1 s of closing) 4 s are left for the recording, which ends at
    // 7.0 s of the show (a song started at the hand-over would say 6.0 s of
    // recording).
    {"HandedOverWithTheSongUnderWayCountsTheRestOfIt",
     std::nullopt,
     5'000'000'000,
     {{Step::HandsOver, 210},
      {Step::MusicGoesOn, 0, "", 2'000'000'000},
      {Step::Retraces, 100},
      {Step::Prints, 0, "end\n"}},
     "order 1 row 7  0:01.4 / 0:04.0  frame 99 of 280 at 70.0863 fps  1.4x  0:02 left\nend\n",
     true},
};

class ProgressLine : public ::testing::TestWithParam<Case> {};

TEST_P(ProgressLine, LeavesThisOnTheTerminal) {
  MeteredRun run;
  EXPECT_EQ(run.run(GetParam()), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(Runs, ProgressLine, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ProgressMeter, OnATerminalRedrawsInPlaceTenTimesASecond) {
  int master = -1;
  std::FILE* out = rawTerminal(master);
  ASSERT_NE(out, nullptr);
  TerminalReader reader(master);
  MeteredRun run;
  {
    ProgressMeter meter(run.host, run.place(), 10'000'000'000, out, [&run] { return run.wallNs; });
    run.host.addSink(&meter);
    for (int i = 0; i < 100; ++i) {
      run.wallNs += kWallPerRetraceNs;
      run.host.waitRetrace(run.vga.frame(), run.keyboard);
    }
    meter.finish();
  }
  std::fclose(out);
  const std::string text = reader.text();
  ::close(master);
  // A draw every 100 ms of the second, and the last one at the end.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 11) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

// A log or a pipe gets no redrawn line but a plain one every 5 s of wall
// time and one at the end: here 10 s of retraces at 10 ms each.
TEST(ProgressMeter, WhereNoTerminalWritesAPlainLineEveryFewSeconds) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  MeteredRun run;
  {
    ProgressMeter meter(run.host, run.place(), 20'000'000'000, out, [&run] { return run.wallNs; });
    meter.countFramesAt(FrameRate{60, 1});
    run.host.addSink(&meter);
    for (int i = 0; i < 1000; ++i) {
      run.wallNs += kWallPerRetraceNs;
      run.host.waitRetrace(run.vga.frame(), run.keyboard);
    }
    meter.endLine();
    meter.finish();
    meter.finish();
  }
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  // At 5 s and 10 s of wall time, at the 500th and the 1000th picture,
  // then the end after 1000 retraces: 14.27 s, 856 frames at 60 a second.
  EXPECT_EQ(text,
            "vantrel: order 0 row 7  0:07.1 / 0:20.0  frame 427 of 1199 at 60 fps  1.4x  0:09 left\n"
            "vantrel: order 0 row 7  0:14.2 / 0:20.0  frame 855 of 1199 at 60 fps  1.4x  0:04 left\n"
            "vantrel: order 1 row 7  0:14.2 / 0:14.2  frame 856 of 856 at 60 fps  1.4x  0:00 left\n");
}

}  // namespace
}  // namespace vantrel
