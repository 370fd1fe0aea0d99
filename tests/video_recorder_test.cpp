// Recording short runs into real video files with Debian's ffmpeg and
// reading them back with ffprobe and ffmpeg: the frame rate, size and count,
// the sound's format, its place on the timeline, the pictures themselves,
// and what is left behind when ffmpeg is missing or fails.
#include "host/capture/video_recorder.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "command_output.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/keyboard.h"
#include "display/vga.h"
#include "host/headless/headless_host.h"
#include "host/program_end.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

fs::path scratchDirectory(const std::string& name) {
  const fs::path dir = fs::path(VANTREL_TEST_TMP) / "video_recorder" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  return names;
}

std::string probe(const fs::path& file, const std::string& stream, const std::string& entries) {
  return testing::commandOutput("ffprobe -v error -select_streams " + stream + " -show_entries " + entries +
                " -of default=noprint_wrappers=1 '" + file.string() + "'");
}

// The centre pixel of each listed picture, decoded to 8-bit RGB in one pass.
std::vector<std::array<uint8_t, 3>> centrePixels(const fs::path& file, const std::vector<int>& frames) {
  std::string select;
  for (int frame : frames) {
    if (!select.empty()) select.append("+");
    select.append("eq(n\\,").append(std::to_string(frame)).append(")");
  }
  const std::string text = testing::commandOutput("ffmpeg -v error -i '" + file.string() + "' -vf 'select=" + select +
                                  "' -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -");
  const size_t pictureBytes = 1600u * 1200u * 3u, centre = (600u * 1600u + 800u) * 3u;
  std::vector<std::array<uint8_t, 3>> pixels;
  for (size_t at = 0; at + pictureBytes <= text.size(); at += pictureBytes)
    pixels.push_back({static_cast<uint8_t>(text[at + centre]), static_cast<uint8_t>(text[at + centre + 1]),
                      static_cast<uint8_t>(text[at + centre + 2])});
  return pixels;
}

void showColour(Vga& vga, Dac::Entry colour) {
  vga.setGraphicsMode();
  std::fill(vga.frameBuffer(), vga.frameBuffer() + Vga::kShownBytes, uint8_t{1});
  vga.dac().setEntry(1, colour);
}

class ToneSource : public AudioSource {
 public:
  void render(int16_t* samples, size_t frames) override {
    for (size_t i = 0; i < frames; ++i, ++n_) {
      const auto v = static_cast<int16_t>(8000 * std::sin(n_ * 0.05));
      samples[2 * i] = v;
      samples[2 * i + 1] = static_cast<int16_t>(-v);
    }
  }

 private:
  int64_t n_ = 0;
};

TEST(VideoRecorder, Mp4FromAHeadlessRunHasTheExactRateSizeFramesAndStereoSound) {
  const fs::path dir = scratchDirectory("mp4");
  const fs::path target = dir / "run.mp4";
  {
    HeadlessHost host;
    Vga vga;
    Keyboard keyboard;
    ToneSource tone;
    VideoRecorder recorder(target);
    host.addSink(&recorder);
    for (int k = 0; k < 140; ++k) {
      if (k == 35) host.startAudio(AudioFormat{}, tone);
      showColour(vga, {static_cast<uint8_t>(k % 64), 20, 40});
      host.waitRetrace(vga.frame(), keyboard);
    }
    recorder.finish();
    EXPECT_EQ(recorder.framesWritten(), 140);
  }
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"run.mp4"});
  EXPECT_EQ(probe(target, "v:0", "stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_frames"),
            "codec_name=h264\nwidth=1600\nheight=1200\npix_fmt=yuv420p\nr_frame_rate=700863/10000\nnb_frames=140\n");
  EXPECT_EQ(probe(target, "a:0", "stream=codec_name,sample_rate,channels"),
            "codec_name=aac\nsample_rate=44100\nchannels=2\n");
  const std::string duration = probe(target, "a:0", "stream=duration");
  ASSERT_EQ(duration.rfind("duration=", 0), 0u) << duration;
  EXPECT_NEAR(std::stod(duration.substr(9)), 140 / 70.0863, 0.03);
}

// Frames 0-9 on the text screen, 10-39 red, 40-69 green, none handed over
// for retraces 70-79 (a loop that polls without waiting), 80-139 blue. The
// music starts at 0.5 s and plays 1 s; FLAC keeps every sample.
TEST(VideoRecorder, MkvKeepsEachPictureInItsRetraceAndEverySampleInItsPlace) {
  const fs::path dir = scratchDirectory("mkv");
  const fs::path target = dir / "run.mkv";
  std::vector<int16_t> music(44100 * 2);
  for (size_t i = 0; i < music.size(); ++i) music[i] = static_cast<int16_t>((i * 7919) % 20000 - 10000);
  {
    Vga vga;
    VideoRecorder recorder(target);
    for (int k = 0; k < 140; ++k) {
      if (k == 10) showColour(vga, {63, 0, 0});
      if (k == 40) showColour(vga, {0, 63, 0});
      if (k == 80) showColour(vga, {0, 0, 63});
      if (k >= 70 && k < 80) continue;
      recorder.frame(k, vga.frame());
    }
    recorder.audioStarted(500'000'000, AudioFormat{});
    for (size_t at = 0; at < 44100; at += 4410) recorder.audio(music.data() + 2 * at, 4410, 2);
    recorder.finish();
  }
  const std::string rate = probe(target, "v:0", "stream=r_frame_rate");
  const auto slash = rate.find('/');
  ASSERT_NE(slash, std::string::npos) << rate;
  // Matroska counts time in milliseconds; the rate survives as a near fraction.
  EXPECT_NEAR(std::stod(rate.substr(13, slash - 13)) / std::stod(rate.substr(slash + 1)), 70.0863, 1e-5);
  EXPECT_EQ(probe(target, "a:0", "stream=codec_name,sample_rate,channels"),
            "codec_name=flac\nsample_rate=44100\nchannels=2\n");

  const std::vector<int> frames = {39, 40, 75, 79, 80, 139};
  const std::vector<std::array<uint8_t, 3>> expected = {{255, 0, 0}, {0, 255, 0}, {0, 255, 0},
                                                        {0, 255, 0}, {0, 0, 255}, {0, 0, 255}};
  const auto pixels = centrePixels(target, frames);
  ASSERT_EQ(pixels.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i)
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(pixels[i][c], expected[i][c], 12) << "frame " << frames[i];

  const std::string pcm = testing::commandOutput("ffmpeg -v error -i '" + target.string() + "' -f s16le -");
  const size_t total = 140LL * 10000 * 44100 / 700863;  // sample frames in 140 retraces
  ASSERT_EQ(pcm.size(), total * 4);
  std::vector<int16_t> sound(total * 2, 0);
  std::copy(music.begin(), music.end(), sound.begin() + 22050 * 2);
  std::vector<int16_t> decoded(total * 2);
  std::memcpy(decoded.data(), pcm.data(), pcm.size());
  EXPECT_TRUE(decoded == sound) << "the sound is not exactly lead silence, the music, then silence";
}

TEST(VideoRecorder, MissingFfmpegEndsWithOneLineAndLeavesNothing) {
  const fs::path dir = scratchDirectory("missing");
  try {
    VideoRecorder recorder(dir / "run.mkv", "/nonexistent/ffmpeg");
    FAIL() << "recording started without ffmpeg";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.report.rfind("cannot record: /nonexistent/ffmpeg could not be started (", 0), 0u)
        << end.report;
    EXPECT_EQ(end.report.find('\n'), std::string::npos);
  }
  EXPECT_TRUE(namesIn(dir).empty());
}

// An ffmpeg that gives up at once: the next picture cannot be written (no
// SIGPIPE kills us), and its own last words make the report.
TEST(VideoRecorder, FailingFfmpegIsReportedWithItsLastWordsAndLeavesNothing) {
  const fs::path dir = scratchDirectory("failing");
  const fs::path fake = fs::path(VANTREL_TEST_TMP) / "video_recorder" / "failing-ffmpeg";
  std::ofstream(fake) << "#!/bin/sh\necho 'first complaint' >&2\necho 'Unknown encoder libx264' >&2\nexit 3\n";
  fs::permissions(fake, fs::perms::owner_all);
  Vga vga;
  try {
    VideoRecorder recorder(dir / "run.mp4", fake.string());
    for (int k = 0; k < 10; ++k) recorder.frame(k, vga.frame());
    recorder.finish();
    FAIL() << "a failed recording was reported as done";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.report, "cannot record: " + fake.string() + " failed (exit status 3): Unknown encoder libx264");
  }
  EXPECT_TRUE(namesIn(dir).empty());
}

// An ffmpeg that is alive but takes nothing: after the stall limit the
// recording ends with a line, the encoder is ended and nothing is left.
TEST(VideoRecorder, AStalledEncoderEndsTheRecordingWithOneLineAndLeavesNothing) {
  const fs::path dir = scratchDirectory("stalled");
  const fs::path fake = fs::path(VANTREL_TEST_TMP) / "video_recorder" / "stalled-ffmpeg";
  const fs::path pidFile = fs::path(VANTREL_TEST_TMP) / "video_recorder" / "stalled-ffmpeg.pid";
  std::ofstream(fake) << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\nexec sleep 600\n";
  fs::permissions(fake, fs::perms::owner_all);
  Vga vga;
  try {
    VideoRecorder recorder(dir / "run.mkv", fake.string(), false, std::chrono::milliseconds(200));
    for (int k = 0; k < 10; ++k) recorder.frame(k, vga.frame());
    FAIL() << "the stalled encoder went unnoticed";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.report, "cannot record: " + fake.string() + " took no picture data for 0.2 s; it is stuck");
  }
  EXPECT_TRUE(namesIn(dir).empty());
  pid_t encoder = -1;
  std::ifstream(pidFile) >> encoder;
  ASSERT_GT(encoder, 0);
  EXPECT_NE(::kill(encoder, 0), 0) << "the encoder was left running";
}

TEST(VideoRecorder, AbandonedRecordingLeavesNothing) {
  const fs::path dir = scratchDirectory("abandoned");
  {
    Vga vga;
    VideoRecorder recorder(dir / "run.mkv");
    for (int k = 0; k < 5; ++k) recorder.frame(k, vga.frame());
    recorder.audioStarted(0, AudioFormat{});
  }
  EXPECT_TRUE(namesIn(dir).empty());
}

TEST(VideoRecorder, UnknownContainerIsRefusedBeforeAnythingRuns) {
  const fs::path dir = scratchDirectory("extension");
  try {
    VideoRecorder recorder(dir / "run.avi");
    FAIL() << "recording started into an .avi";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.report, "cannot record: " + (dir / "run.avi").string() +
                              ": the name must end in .mkv, .mp4 or .mov");
  }
  EXPECT_TRUE(namesIn(dir).empty());
}

}  // namespace
}  // namespace vantrel
