// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The progress line of a recording on standard error, redrawn in place at
// most ten times a second of wall time:
//
//   order 12 row 34  1:02.5 / 4:55.0  frame 4380 of 20670 at 70.0863 fps  2.3x  1:45 left
//
// where the music is, the recording's clock (and its expected length when
// known), the video's frames so far and in all at its rate, the speed
// against real time over the last seconds and the time left at that speed
// (only when the length is known). Once the song is over its last position
// stays. At the end the length is the one recorded and nothing is left.
//
// On a terminal the line is one line: anything else printed to it (the
// closing text, an interruption, an error) is preceded by endLine(), after
// which the line is not drawn again. Where the stream is no terminal (a
// log, a pipe) the figures are written as a plain line every few seconds
// instead, and once more at the end.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>

#include "host/capture/recording_settings.h"
#include "host/capture_sink.h"
#include "host/host.h"

namespace vantrel {

class ProgressMeter : public CaptureSink {
 public:
  using WallClock = std::function<int64_t()>;  // monotonic nanoseconds
  struct MusicPlace {
    unsigned order = 0, row = 0;
    int64_t songNs = 0;  // the song time heard
  };
  // Where the music is; the entry asks the engine directly, not through
  // the show's polls.
  using MusicPlaceQuery = std::function<MusicPlace()>;

  // `expectedNs`: the show clock at the end of the run, when known.
  ProgressMeter(const Host& host, MusicPlaceQuery music, std::optional<int64_t> expectedNs, std::FILE* out = stderr,
                WallClock wall = steadyClock);

  // Learns the run's end from the music instead: the run ends `tailNs`
  // after the song reaches `musicNs` (its length, or a clip's end).
  void expectEndAfterMusic(int64_t musicNs, int64_t tailNs);
  // The video's frames are counted at this rate (by default one a retrace).
  void countFramesAt(FrameRate rate) { rate_ = rate; }
  // For a recording that starts where its first picture is (--start): the
  // clock, the length, the frames and the speed count from that picture.
  void countFromFirstFrame() { countFromFirst_ = true; }

  void frame(int64_t retrace, const Frame& picture) override;
  void audioStarted(int64_t clockNs, const AudioFormat& format) override;
  void audio(const int16_t*, size_t, int) override {}

  // The last figures and the end of the line, unless it has ended already.
  void finish();
  // Ends the line for whatever is printed next; no more drawing after it.
  // Before the first draw there is no line to end.
  void endLine();

  static int64_t steadyClock();

 private:
  struct Sample {
    int64_t wallNs, showNs;
  };
  void draw();
  std::string figures(int64_t now, int64_t show);
  // The video's frames from the pictures presented by `showNs`.
  int64_t videoFrames(int64_t showNs) const;
  void updateSongPosition(int64_t showNs);

  const Host& host_;
  MusicPlaceQuery music_;
  std::optional<int64_t> expectedNs_;
  std::optional<int64_t> musicNs_, musicStartNs_;
  FrameRate rate_{kRefreshNumerator, kRefreshDenominator};
  struct Origin {
    int64_t retrace = 0, showNs = 0;
  };
  bool countFromFirst_ = false;
  std::optional<Origin> origin_;  // set at the first frame when counting from it
  int64_t tailNs_ = 0;
  std::FILE* out_;
  WallClock wall_;
  enum class Drawing : uint8_t { InPlace, PlainLines };
  Drawing drawing_;
  bool drawn_ = false;  // the line is on the terminal
  bool ended_ = false;  // and has been ended, or the last plain line written
  int64_t lastDraw_;
  std::deque<Sample> recent_;  // the draws of the speed's window, oldest first
  MusicPlace place_;           // shown
};

}  // namespace vantrel
