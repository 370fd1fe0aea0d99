// The recording's progress line: drawn in place on a terminal at most ten
// times a second of wall time, with the music position, the clock, the
// frames, the speed and the time left; nothing at all when not a terminal.
#include "host/capture/progress_meter.h"

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "display/keyboard.h"
#include "display/vga.h"
#include "host/headless/headless_host.h"
#include "scripted_music.h"

namespace vantrel {
namespace {

struct MeteredRun {
  HeadlessHost host;
  Vga vga;
  Keyboard keyboard;
  ScriptedMusic music{host, [](const Host& h) {
                        return SongPosition{static_cast<uint8_t>(h.retraceCount() / 40), 7};
                      }};
  int64_t wallNs = 0;

  ProgressMeter::MusicPlaceQuery place() {
    return [this] { return ProgressMeter::MusicPlace{music.songOrder(255, host.nowNs()), music.songRow(host.nowNs())}; };
  }

  // `frames` retraces, the wall clock moving 10 ms for each.
  void play(ProgressMeter& meter, int frames) {
    host.addSink(&meter);
    for (int i = 0; i < frames; ++i) {
      wallNs += 10'000'000;
      host.waitRetrace(vga.frame(), keyboard);
    }
    meter.finish();
  }
};

// A terminal that passes bytes through untouched (no CR added to LF).
std::FILE* rawTerminal(int& master) {
  int slave = -1;
  termios raw;
  ::cfmakeraw(&raw);
  if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) return nullptr;
  return ::fdopen(slave, "w");
}

// Everything written, read after the terminal's writing side was closed
// (the read then ends with EIO).
std::string drain(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  return text;
}

TEST(ProgressMeter, OnATerminalRedrawsInPlaceTenTimesASecondWithTheFigures) {
  int master = -1;
  std::FILE* out = rawTerminal(master);
  ASSERT_NE(out, nullptr);
  MeteredRun run;
  // 100 retraces of 14.27 ms in 1 s of wall time: 1.4x; the run is 10 s long.
  ProgressMeter meter(run.host, run.place(), 10'000'000'000, out, [&run] { return run.wallNs; });
  run.play(meter, 100);
  std::fclose(out);
  const std::string text = drain(master);
  ::close(master);

  // A draw every 100 ms of the second, and the last one at the end.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 11) << text;
  // Retrace 99 was handed over at 99 * 14.268 ms = 1.41 s, 1.41 s in 0.99 s
  // of wall time, and (10 - 1.41) / 1.43 s left.
  const std::string last = text.substr(text.rfind('\r'));
  EXPECT_EQ(last, "\rorder 2 row 7  0:01.4 / 0:10.0  frame 100  1.4x  0:06 left\x1b[K\n");
}

TEST(ProgressMeter, WithoutAKnownLengthLeavesOutTheTimeLeft) {
  int master = -1;
  std::FILE* out = rawTerminal(master);
  ASSERT_NE(out, nullptr);
  MeteredRun run;
  ProgressMeter meter(run.host, run.place(), std::nullopt, out, [&run] { return run.wallNs; });
  run.play(meter, 30);
  std::fclose(out);
  const std::string text = drain(master);
  ::close(master);
  EXPECT_EQ(text.substr(text.rfind('\r')), "\rorder 0 row 7  0:00.4  frame 30  1.4x\x1b[K\n");
}

TEST(ProgressMeter, LearnsTheEndFromWhenTheMusicStarts) {
  int master = -1;
  std::FILE* out = rawTerminal(master);
  ASSERT_NE(out, nullptr);
  MeteredRun run;
  ProgressMeter meter(run.host, run.place(), std::nullopt, out, [&run] { return run.wallNs; });
  // Music of 5 s that starts at 2 s on the show clock, then 1 s of closing.
  meter.expectEndAfterMusic(5'000'000'000, 1'000'000'000);
  meter.audioStarted(2'000'000'000, AudioFormat{});
  run.play(meter, 30);
  std::fclose(out);
  const std::string text = drain(master);
  ::close(master);
  EXPECT_EQ(text.substr(text.rfind('\r')), "\rorder 0 row 7  0:00.4 / 0:08.0  frame 30  1.4x  0:05 left\x1b[K\n");
}

TEST(ProgressMeter, IsSilentWhenNotATerminal) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  MeteredRun run;
  ProgressMeter meter(run.host, run.place(), 10'000'000'000, out, [&run] { return run.wallNs; });
  run.play(meter, 100);
  EXPECT_EQ(std::ftell(out), 0);
  std::fclose(out);
}

}  // namespace
}  // namespace vantrel
