// SPDX-License-Identifier: GPL-2.0-or-later
// Recording short runs into real video files with Debian's ffmpeg and
// reading them back with ffprobe and ffmpeg: the frame rate, size and count,
// the sound's format, its place on the timeline, the pictures themselves,
// and what is left behind when ffmpeg is missing or fails.
#include "host/capture/video_recorder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "display/keyboard.h"
#include "display/vga.h"
#include "host/capture/bmp_frame.h"
#include "host/capture/recording_folder.h"
#include "host/capture/recording_settings.h"
#include "host/headless/headless_host.h"
#include "host/program_end.h"
#include "support/case_names.h"
#include "support/command_output.h"
#include "support/program_runs.h"

namespace vantrel {
namespace {

using testing::PrintTo;

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  return names;
}

std::string probe(const fs::path& file, const std::string& stream, const std::string& entries) {
  return testing::commandOutput("ffprobe -v error -select_streams " + stream + " -show_entries " + entries +
                                " -of default=noprint_wrappers=1 '" + file.string() + "'");
}

// The centre pixel of each listed picture of a video at the default size,
// decoded to 8-bit RGB in one pass.
std::vector<std::array<uint8_t, 3>> centrePixels(const fs::path& file, const std::vector<int>& frames) {
  std::string select;
  for (int frame : frames) {
    if (!select.empty()) select.append("+");
    select.append("eq(n\\,").append(std::to_string(frame)).append(")");
  }
  const std::string text = testing::commandOutput("ffmpeg -v error -i '" + file.string() + "' -vf 'select=" + select +
                                                  "' -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -");
  const VideoGeometry size = geometryOf(RecordingSettings{}.size);
  const auto width = static_cast<size_t>(size.width), height = static_cast<size_t>(size.height);
  const size_t pictureBytes = width * height * 3u, centre = (height / 2 * width + width / 2) * 3u;
  std::vector<std::array<uint8_t, 3>> pixels;
  for (size_t at = 0; at + pictureBytes <= text.size(); at += pictureBytes)
    pixels.push_back({static_cast<uint8_t>(text[at + centre]), static_cast<uint8_t>(text[at + centre + 1]),
                      static_cast<uint8_t>(text[at + centre + 2])});
  return pixels;
}

// The recorder running another program in place of ffmpeg.
RecorderOptions standIn(const std::string& ffmpeg, std::chrono::milliseconds waitLimit = std::chrono::seconds(30)) {
  RecorderOptions options;
  options.ffmpeg = ffmpeg;
  options.waitLimit = waitLimit;
  return options;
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
  const fs::path dir = testing::freshDir("video_recorder", "mp4");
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
  EXPECT_EQ(probe(target, "v:0",
                  "stream=codec_name,width,height,sample_aspect_ratio,display_aspect_ratio,pix_fmt,r_frame_rate,"
                  "nb_frames"),
            "codec_name=h264\nwidth=1280\nheight=800\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt="
            "yuv420p\nr_frame_rate=700863/10000\nnb_frames=140\n");
  EXPECT_EQ(probe(target, "a:0", "stream=codec_name,sample_rate,channels"),
            "codec_name=aac\nsample_rate=44100\nchannels=2\n");
  const std::string duration = probe(target, "a:0", "stream=duration");
  ASSERT_EQ(duration.rfind("duration=", 0), 0u) << duration;
  EXPECT_NEAR(std::stod(duration.substr(9)), 140 / 70.0863, 0.03);
}

// Frames 0-9 on the text screen, 10-39 red, 40-69 green, none handed over
// for retraces 70-79 (a loop that polls without waiting), 80-139 blue. The
// music starts at 0.5 s and plays 1 s, each block handed over after the
// retrace it plays in, as a host does; FLAC keeps every sample.
TEST(VideoRecorder, MkvKeepsEachPictureInItsRetraceAndEverySampleInItsPlace) {
  const fs::path dir = testing::freshDir("video_recorder", "mkv");
  const fs::path target = dir / "run.mkv";
  std::vector<int16_t> music(44100 * 2);
  for (size_t i = 0; i < music.size(); ++i) music[i] = static_cast<int16_t>((i * 7919) % 20000 - 10000);
  {
    Vga vga;
    VideoRecorder recorder(target);
    size_t played = 0;  // sample frames of the music handed over
    for (int k = 0; k < 140; ++k) {
      if (k == 10) showColour(vga, {63, 0, 0});
      if (k == 40) showColour(vga, {0, 63, 0});
      if (k == 80) showColour(vga, {0, 0, 63});
      if (k < 70 || k >= 80) recorder.frame(k, vga.frame());
      // 0.5 s falls in retrace 35.
      if (k == 35) recorder.audioStarted(500'000'000, AudioFormat{});
      const int64_t due = (k + 1) * int64_t{10000} * 44100 / 700863 - 22050;
      const auto now = static_cast<size_t>(std::clamp<int64_t>(due, 0, 44100));
      if (k >= 35 && now > played) recorder.audio(music.data() + 2 * played, now - played, 2);
      played = std::max(played, now);
    }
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

struct QualityAndSize {
  const char* name;
  RecordingSettings settings;
  const char* file;
  std::string video;  // ffprobe's report on the picture
  const char* sound;  // the sound's codec
};

// 10 retraces of the text screen, then 130 of graphics, music from 0.5 s:
// every quality at every size holds 140 frames at the exact rate (mp4
// and mov keep it as their time scale), 4:3 on the screen, and sound as
// long as the picture.
const QualityAndSize kQualitiesAndSizes[] = {
    {"HighAtItsSize",
     {RecordQuality::High, RecordSize::Blocks},
     "run.mp4",
     "codec_name=h264\nwidth=1280\nheight=800\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"HighInSquarePixels",
     {RecordQuality::High, RecordSize::Standard},
     "run.mp4",
     "codec_name=h264\nwidth=1600\nheight=1200\nsample_aspect_ratio=1:1\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"HighFor2160p",
     {RecordQuality::High, RecordSize::Uhd},
     "run.mp4",
     "codec_name=h264\nwidth=2880\nheight=2160\nsample_aspect_ratio=1:1\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"HighAtTheNativeSize",
     {RecordQuality::High, RecordSize::Native},
     "run.mov",
     "codec_name=h264\nwidth=320\nheight=200\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"ShareAtItsSize",
     {RecordQuality::Share, RecordSize::Blocks},
     "run.mov",
     "codec_name=h264\nwidth=1280\nheight=800\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"ShareFor1080p",
     {RecordQuality::Share, RecordSize::Hd},
     "run.mp4",
     "codec_name=h264\nwidth=1440\nheight=1080\nsample_aspect_ratio=1:1\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"WebInMp4",
     {RecordQuality::Web, RecordSize::Blocks},
     "run.mp4",
     "codec_name=av1\nwidth=1280\nheight=800\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"WebInMatroska",
     {RecordQuality::Web, RecordSize::Blocks},
     "run.mkv",
     "codec_name=av1\nwidth=1280\nheight=800\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"ArchiveAtTheNativeSize",
     {RecordQuality::Archive, RecordSize::Native},
     "run.mp4",
     "codec_name=h264\nwidth=320\nheight=200\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=gbrp\n",
     "alac"},
    {"ArchiveAtTheStandardSize",
     {RecordQuality::Archive, RecordSize::Standard},
     "run.mp4",
     "codec_name=h264\nwidth=1600\nheight=1200\nsample_aspect_ratio=1:1\ndisplay_aspect_ratio=4:3\npix_fmt=gbrp\n",
     "alac"},
    {"ArchiveInMatroska",
     {RecordQuality::Archive, RecordSize::Native},
     "run.mkv",
     "codec_name=h264\nwidth=320\nheight=200\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=gbrp\n",
     "flac"},
};

class EveryQualityAndSize : public ::testing::TestWithParam<QualityAndSize> {};

TEST_P(EveryQualityAndSize, HasTheExactRateTheSizeAndSoundAsLongAsThePicture) {
  const QualityAndSize& c = GetParam();
  const fs::path dir = testing::freshDir("video_recorder", std::string("quality-") + c.name);
  const fs::path target = dir / c.file;
  try {
    Vga vga;
    ToneSource tone;
    std::vector<int16_t> music(4410 * 2);
    VideoRecorder recorder(target, c.settings);
    for (int k = 0; k < 140; ++k) {
      if (k == 10) showColour(vga, {static_cast<uint8_t>(k % 64), 20, 40});
      recorder.frame(k, vga.frame());
    }
    recorder.audioStarted(500'000'000, AudioFormat{});
    tone.render(music.data(), 4410);
    recorder.audio(music.data(), 4410, 2);
    recorder.finish();
  } catch (const ProgramEnd& end) {
    FAIL() << end.report;
  }
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{c.file});
  EXPECT_EQ(probe(target, "v:0", "stream=codec_name,width,height,sample_aspect_ratio,display_aspect_ratio,pix_fmt"),
            c.video);
  EXPECT_EQ(probe(target, "a:0", "stream=codec_name,sample_rate,channels"),
            std::string("codec_name=") + c.sound + "\nsample_rate=44100\nchannels=2\n");
  if (fs::path(c.file).extension() != ".mkv") {
    EXPECT_EQ(probe(target, "v:0", "stream=r_frame_rate,nb_frames"), "r_frame_rate=700863/10000\nnb_frames=140\n");
    const std::string duration = probe(target, "a:0", "stream=duration");
    ASSERT_EQ(duration.rfind("duration=", 0), 0u) << duration;
    EXPECT_NEAR(std::stod(duration.substr(9)), 140 / 70.0863, 0.03);
  } else {
    EXPECT_EQ(testing::commandOutput("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                     "stream=nb_read_frames -of csv=p=0 '" +
                                     target.string() + "'"),
              "140\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Recordings, EveryQualityAndSize, ::testing::ValuesIn(kQualitiesAndSizes),
                         [](const ::testing::TestParamInfo<QualityAndSize>& info) {
                           return std::string(info.param.name);
                         });

// The 4:2:0 pictures the encoder was given when the port did the
// enlarging: each pixel a block of blockWidth x blockHeight, BT.601 limited
// range in 8-bit fixed point, each 2x2 block's mean colour for its chroma.
std::string enlargedYuv420(const RgbFrame& picture, int blockWidth, int blockHeight) {
  const int kWidth = 320 * blockWidth, kHeight = 200 * blockHeight;
  auto at = [&](int x, int y) { return picture.pixels[static_cast<size_t>(y / blockHeight * 320 + x / blockWidth)]; };
  auto component = [](uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); };
  std::string yuv;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t p = at(x, y);
      yuv.push_back(
          static_cast<char>(((66 * component(p, 16) + 129 * component(p, 8) + 25 * component(p, 0) + 128) >> 8) + 16));
    }
  std::string u, v;
  for (int y = 0; y < kHeight; y += 2)
    for (int x = 0; x < kWidth; x += 2) {
      int mean[3];
      for (int c = 0; c < 3; ++c)
        mean[c] = (component(at(x, y), 16 - 8 * c) + component(at(x + 1, y), 16 - 8 * c) +
                   component(at(x, y + 1), 16 - 8 * c) + component(at(x + 1, y + 1), 16 - 8 * c) + 2) >>
                  2;
      u.push_back(static_cast<char>(((-38 * mean[0] - 74 * mean[1] + 112 * mean[2] + 128) >> 8) + 128));
      v.push_back(static_cast<char>(((112 * mean[0] - 94 * mean[1] - 18 * mean[2] + 128) >> 8) + 128));
    }
  return yuv + u + v;
}

// What ffmpeg makes of a 320x200 picture before encoding it at the sizes
// of whole blocks is, to SSIM 0.999, what the encoder was given when the
// port enlarged and converted the pictures itself.
TEST(VideoRecorder, FfmpegsEnlargingGivesTheEncoderThePicturesItHadBefore) {
  const fs::path dir = testing::freshDir("video_recorder", "enlarging");
  // Smooth ramps above, bars of one to eight pixels in eight colours below.
  RgbFrame picture{320, 200, std::vector<uint32_t>(320 * 200)};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const int bar = x % 36 < 8    ? 0
                      : x % 36 < 15 ? 1
                      : x % 36 < 21 ? 2
                      : x % 36 < 26 ? 3
                      : x % 36 < 30 ? 4
                      : x % 36 < 33 ? 5
                      : x % 36 < 35 ? 6
                                    : 7;
      picture.pixels[static_cast<size_t>(y * 320 + x)] =
          y < 100 ? 0xFF000000u | static_cast<uint32_t>(x * 255 / 319) << 16 | static_cast<uint32_t>(y * 2) << 8 |
                        static_cast<uint32_t>(255 - x * 255 / 319)
                  : 0xFF000000u | (bar & 1 ? 0xFF0000u : 0) | (bar & 2 ? 0xC000u : 0) | (bar & 4 ? 0x40u : 0x20u);
    }
  std::vector<uint8_t> bmp;
  packBmp(picture, BmpColours::True, bmp);
  std::ofstream(dir / "picture.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  struct Case {
    RecordSize size;
    int blockWidth, blockHeight;
  };
  for (const Case c : {Case{RecordSize::Blocks, 4, 4}, Case{RecordSize::Standard, 5, 6}}) {
    const std::string before = enlargedYuv420(picture, c.blockWidth, c.blockHeight);
    std::ofstream(dir / "before.yuv", std::ios::binary)
        .write(before.data(), static_cast<std::streamsize>(before.size()));
    const std::string report = testing::commandOutput(
        "ffmpeg -hide_banner -nostats -f image2pipe -c:v bmp -i '" + (dir / "picture.bmp").string() +
        "' -f rawvideo -pix_fmt yuv420p -s " + std::to_string(320 * c.blockWidth) + "x" +
        std::to_string(200 * c.blockHeight) + " -i '" + (dir / "before.yuv").string() + "' -lavfi '[0:v]" +
        scaleFilter({RecordQuality::High, c.size}) + ",setsar=1[after];[after][1:v]ssim' -f null - 2>&1");
    const size_t all = report.find("All:");
    ASSERT_NE(all, std::string::npos) << report;
    EXPECT_GE(std::stod(report.substr(all + 4)), 0.999)
        << c.blockWidth << "x" << c.blockHeight << ": " << report.substr(report.rfind("SSIM"));
  }
}

TEST(VideoRecorder, MissingFfmpegEndsWithOneLineAndLeavesNothing) {
  const fs::path dir = testing::freshDir("video_recorder", "missing");
  try {
    VideoRecorder recorder(dir / "run.mkv", {}, standIn("/nonexistent/ffmpeg"));
    FAIL() << "recording started without ffmpeg";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.report.rfind("cannot record: /nonexistent/ffmpeg could not be started (", 0), 0u) << end.report;
    EXPECT_EQ(end.report.find('\n'), std::string::npos);
  }
  EXPECT_TRUE(namesIn(dir).empty());
}

// An ffmpeg that gives up at once: the next picture cannot be written (no
// SIGPIPE kills us), and its own last words make the report.
TEST(VideoRecorder, FailingFfmpegIsReportedWithItsLastWordsAndLeavesNothing) {
  const fs::path dir = testing::freshDir("video_recorder", "failing");
  const fs::path fake = fs::path(VANTREL_TEST_TMP) / "video_recorder" / "failing-ffmpeg";
  std::ofstream(fake) << "#!/bin/sh\necho 'first complaint' >&2\necho 'Unknown encoder libx264' >&2\nexit 3\n";
  fs::permissions(fake, fs::perms::owner_all);
  Vga vga;
  try {
    VideoRecorder recorder(dir / "run.mp4", {}, standIn(fake.string()));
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
  const fs::path dir = testing::freshDir("video_recorder", "stalled");
  const fs::path fake = fs::path(VANTREL_TEST_TMP) / "video_recorder" / "stalled-ffmpeg";
  const fs::path pidFile = fs::path(VANTREL_TEST_TMP) / "video_recorder" / "stalled-ffmpeg.pid";
  std::ofstream(fake) << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\nexec sleep 600\n";
  fs::permissions(fake, fs::perms::owner_all);
  Vga vga;
  try {
    VideoRecorder recorder(dir / "run.mkv", {}, standIn(fake.string(), std::chrono::milliseconds(200)));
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

// A stand-in for ffmpeg: a shell script that notes its process id.
struct StandIn {
  fs::path program, pidFile;
  pid_t pid() const {
    pid_t pid = -1;
    std::ifstream(pidFile) >> pid;
    return pid;
  }
};
StandIn standInScript(const std::string& name, const std::string& body) {
  const fs::path dir = fs::path(VANTREL_TEST_TMP) / "video_recorder";
  StandIn standIn{dir / (name + "-ffmpeg"), dir / (name + "-ffmpeg.pid")};
  fs::remove(standIn.pidFile);
  std::ofstream(standIn.program) << "#!/bin/sh\necho $$ > '" << standIn.pidFile.string() << "'\n"
                                 << "for last; do :; done\n"
                                 << body;
  fs::permissions(standIn.program, fs::perms::owner_all);
  return standIn;
}

// Encoders that are alive but do not do their part: every wait on them
// ends after its limit with one line naming what the encoder failed to
// do; the encoder is ended and nothing is left.
struct StuckEncoder {
  const char* name;
  const char* script;
  const char* failure;  // after "cannot record: <ffmpeg> "
};
const StuckEncoder kStuckEncoders[] = {
    {"ClosesItsInputAndSleeps", "exec 0<&- 3<&-\nexec sleep 600\n",
     "stopped reading its input but did not end within 0.2 s; it is stuck"},
    {"NeverEnds", "cat > /dev/null\nexec sleep 600\n",
     "did not finish the video within 0.2 s of its last picture; it is stuck"},
    {"NeverEndsAndIgnoresSigterm", "trap '' TERM\ncat > /dev/null\nwhile :; do sleep 1; done\n",
     "did not finish the video within 0.2 s of its last picture; it is stuck"},
};

class StuckEncoderCase : public ::testing::TestWithParam<StuckEncoder> {};

TEST_P(StuckEncoderCase, EndsTheRecordingAfterItsLimitAndLeavesNothing) {
  const StuckEncoder& c = GetParam();
  const fs::path dir = testing::freshDir("video_recorder", std::string("stuck-") + c.name);
  const StandIn encoder = standInScript(c.name, c.script);
  Vga vga;
  try {
    VideoRecorder recorder(dir / "run.mkv", {}, standIn(encoder.program.string(), std::chrono::milliseconds(200)));
    for (int k = 0; k < 20; ++k) recorder.frame(k, vga.frame());
    recorder.finish();
    FAIL() << "the stuck encoder went unnoticed";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.report, "cannot record: " + encoder.program.string() + " " + c.failure);
  }
  EXPECT_TRUE(namesIn(dir).empty());
  ASSERT_GT(encoder.pid(), 0);
  EXPECT_NE(::kill(encoder.pid(), 0), 0) << "the encoder was left running";
}

INSTANTIATE_TEST_SUITE_P(Encoders, StuckEncoderCase, ::testing::ValuesIn(kStuckEncoders),
                         [](const ::testing::TestParamInfo<StuckEncoder>& info) {
                           return std::string(info.param.name);
                         });

// An encoder that says it succeeded is believed only when its file holds
// the recording: ffprobe reads it back, or the recording fails with one
// line and leaves nothing.
struct UntrueEncoder {
  const char* name;
  const char* script;
  const char* failure;  // after "cannot record: the video <ffmpeg> made "
};
const UntrueEncoder kUntrueEncoders[] = {
    {"WritesGarbage", "cat > /dev/null\nhead -c 100000 /dev/urandom > \"$last\"\nexit 0\n",
     "cannot be read (exit status 1): "},
    {"WritesNothing", "cat > /dev/null\nexit 0\n", "cannot be read (exit status 1): "},
    // The real encoder, told to stop after 5 frames (it has read all 20
    // by then, to learn their format).
    {"LosesFrames",
     "count=$#; n=0\n"
     "for arg; do n=$((n+1)); [ $n -eq $count ] && set -- \"$@\" -frames:v 5; set -- \"$@\" \"$arg\"; done\n"
     "shift $count\n"
     "exec ffmpeg \"$@\"\n",
     "holds 5 frames and "},
};

class UntrueEncoderCase : public ::testing::TestWithParam<UntrueEncoder> {};

TEST_P(UntrueEncoderCase, IsNotBelievedAndLeavesNothing) {
  const UntrueEncoder& c = GetParam();
  const fs::path dir = testing::freshDir("video_recorder", std::string("untrue-") + c.name);
  const StandIn encoder = standInScript(c.name, c.script);
  Vga vga;
  try {
    VideoRecorder recorder(dir / "run.mkv", {RecordQuality::Archive, RecordSize::Native},
                           standIn(encoder.program.string()));
    for (int k = 0; k < 20; ++k) recorder.frame(k, vga.frame());
    recorder.finish();
    FAIL() << "an untrue encoder was believed";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    const std::string start = "cannot record: the video " + encoder.program.string() + " made " + c.failure;
    EXPECT_EQ(end.report.substr(0, start.size()), start) << end.report;
    EXPECT_EQ(end.report.find('\n'), std::string::npos) << end.report;
  }
  EXPECT_TRUE(namesIn(dir).empty());
}

INSTANTIATE_TEST_SUITE_P(Encoders, UntrueEncoderCase, ::testing::ValuesIn(kUntrueEncoders),
                         [](const ::testing::TestParamInfo<UntrueEncoder>& info) {
                           return std::string(info.param.name);
                         });

// A recording thrown away (a stop signal, a failure of the show) kills the
// encoder at once rather than asking it to end: asked, ffmpeg would first
// finish a file that is removed anyway.
TEST(VideoRecorder, AnAbandonedRecordingKillsItsEncoderWithoutAsking) {
  const fs::path dir = testing::freshDir("video_recorder", "killed");
  const fs::path asked = dir.parent_path() / "killed-asked";
  fs::remove(asked);
  const StandIn encoder = standInScript(
      "killed", "trap 'echo asked > \"" + asked.string() + "\"; exit 0' TERM\nwhile :; do sleep 0.01; done\n");
  {
    Vga vga;
    VideoRecorder recorder(dir / "run.mkv", {}, standIn(encoder.program.string()));
    for (int k = 0; k < 2; ++k) recorder.frame(k, vga.frame());
    // The script has started and set its trap.
    for (int wait = 0; wait < 500 && encoder.pid() <= 0; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(namesIn(dir).empty());
  ASSERT_GT(encoder.pid(), 0);
  EXPECT_NE(::kill(encoder.pid(), 0), 0) << "the encoder was left running";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(asked)) << "the encoder was asked to end";
}

TEST(VideoRecorder, AbandonedRecordingLeavesNothing) {
  const fs::path dir = testing::freshDir("video_recorder", "abandoned");
  {
    Vga vga;
    VideoRecorder recorder(dir / "run.mkv");
    for (int k = 0; k < 5; ++k) recorder.frame(k, vga.frame());
    recorder.audioStarted(0, AudioFormat{});
  }
  EXPECT_TRUE(namesIn(dir).empty());
}

// A container that cannot hold the quality's codec is refused with one
// line, before any encoder runs or any file is made.
TEST(VideoRecorder, ContainerThatCannotHoldTheVideoIsRefusedBeforeAnythingRuns) {
  const fs::path dir = testing::freshDir("video_recorder", "extension");
  struct Case {
    const char* file;
    RecordQuality quality;
    const char* why;
  };
  for (const Case c : {Case{"run.avi", RecordQuality::High, "the name must end in .mkv, .mp4 or .mov"},
                       Case{"run.MOV", RecordQuality::Web, "a web recording (AV1) goes into .mp4 or .mkv, not .mov"}}) {
    try {
      VideoRecorder recorder(dir / c.file, {c.quality});
      ADD_FAILURE() << "recording started into " << c.file;
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.report, "cannot record: " + (dir / c.file).string() + ": " + c.why);
    }
    EXPECT_TRUE(namesIn(dir).empty()) << c.file;
  }
}

// An encoder that says why it stopped (a full disk) and then takes
// nothing: the recording ends with its line, long before the stall limit.
TEST(VideoRecorder, AnEncoderThatSaysWhyItStoppedIsQuotedAtOnce) {
  const fs::path dir = testing::freshDir("video_recorder", "full-disk");
  const StandIn encoder =
      standInScript("full-disk",
                    "head -c 200000 > /dev/null\necho 'av_interleaved_write_frame(): No space left on device' >&2\n"
                    "exec sleep 600\n");
  Vga vga;
  try {
    // A stall limit past ctest's timeout: only the encoder's word ends it.
    VideoRecorder recorder(dir / "run.mkv", {}, standIn(encoder.program.string(), std::chrono::hours(1)));
    for (int k = 0; k < 200; ++k) recorder.frame(k, vga.frame());
    FAIL() << "the encoder's error went unnoticed";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.report,
              "cannot record: " + encoder.program.string() + ": av_interleaved_write_frame(): No space left on device");
  }
  EXPECT_TRUE(namesIn(dir).empty());
}

// An encoder that takes the pictures but never the sound: the sound waits
// for it only so long, and the recording ends as stuck, naming the sound.
TEST(VideoRecorder, AnEncoderThatNeverReadsTheSoundEndsAsStuck) {
  const fs::path dir = testing::freshDir("video_recorder", "deaf");
  const StandIn encoder = standInScript("deaf", "exec cat > /dev/null\n");
  Vga vga;
  // Sound as a show plays it: a retrace's worth with each picture.
  constexpr size_t kSoundPerFrame = 630;
  const std::vector<int16_t> sound(kSoundPerFrame * 2, 1000);
  int framesTaken = 0;
  try {
    VideoRecorder recorder(dir / "run.mkv", {}, standIn(encoder.program.string(), std::chrono::milliseconds(200)));
    recorder.audioStarted(0, AudioFormat{});
    // Some 100 s of show: far more sound than is ever kept.
    for (; framesTaken < 7000; ++framesTaken) {
      recorder.frame(framesTaken, vga.frame());
      recorder.audio(sound.data(), kSoundPerFrame, 2);
    }
    FAIL() << "the sound that was never read went unnoticed";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.report, "cannot record: " + encoder.program.string() + " took no sound data for 0.2 s; it is stuck");
  }
  // It ended once the pipe and the most kept (2 MiB, some 12 s) were full.
  EXPECT_LT(framesTaken, 1500);
  EXPECT_TRUE(namesIn(dir).empty());
}

// The working folder's name keeps to the file system's limit on a name,
// however long the target's is, and never cuts a character.
TEST(VideoRecorder, TheWorkingFolderNameFitsTheNameLimit) {
  struct Case {
    std::string target;
    size_t limit;
    std::string folder;
  };
  const std::string longest(255, 'a');
  const Case cases[] = {
      {"show.mkv", 255, ".show.mkv.recording-XXXXXX"},
      {std::string(237, 'a'), 255, "." + std::string(237, 'a') + ".recording-XXXXXX"},
      {std::string(238, 'a'), 255, "." + std::string(237, 'a') + ".recording-XXXXXX"},
      {longest, 255, "." + std::string(237, 'a') + ".recording-XXXXXX"},
      // A two-byte character across the cut is left out whole.
      {std::string(236, 'a') + "\xC3\xA9.mkv", 255, "." + std::string(236, 'a') + ".recording-XXXXXX"},
      {"show.mkv", 10, "..recording-XXXXXX"},
  };
  for (const Case& c : cases) {
    const std::string name = RecordingFolder::nameFor(c.target, c.limit);
    EXPECT_EQ(name, c.folder) << c.target.size();
    EXPECT_LE(name.size(), std::max<size_t>(c.limit, 18));
  }

  // And a target of 250 bytes records.
  const fs::path dir = testing::freshDir("video_recorder", "long-name");
  const fs::path target = dir / (std::string(246, 'n') + ".mkv");
  Vga vga;
  {
    VideoRecorder recorder(target);
    for (int k = 0; k < 3; ++k) recorder.frame(k, vga.frame());
    recorder.finish();
  }
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{target.filename().string()});
}

// Before it starts, a recording removes the folders that killed recordings
// to the same file left (unlocked), and names each; a folder a recording
// still running holds, one for another file, and anything that is not a
// folder of ours stay.
TEST(VideoRecorder, LeftoversOfKilledRecordingsToTheSameFileAreRemovedWithANote) {
  const fs::path dir = testing::freshDir("video_recorder", "leftovers");
  const fs::path dead = dir / ".run.mkv.recording-a1b2c3", running = dir / ".run.mkv.recording-d4e5f6";
  const fs::path other = dir / ".walk.mkv.recording-a1b2c3", notAFolder = dir / ".run.mkv.recording-g7h8i9";
  for (const fs::path& folder : {dead, running, other}) {
    fs::create_directory(folder);
    std::ofstream(folder / "video.mkv") << "partial";
  }
  std::ofstream(notAFolder) << "a file of the user's";
  const int held = ::open(running.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const StandIn encoder = standInScript("leftovers", "exec sleep 600\n");
  ::testing::internal::CaptureStderr();
  { VideoRecorder recorder(dir / "run.mkv", {}, standIn(encoder.program.string())); }
  const std::string said = ::testing::internal::GetCapturedStderr();
  ::close(held);
  EXPECT_EQ(said, "vantrel: removed " + dead.string() + ", left by a recording to the same file that was killed\n");
  EXPECT_FALSE(fs::exists(dead));
  for (const fs::path& kept : {running, other, notAFolder}) EXPECT_TRUE(fs::exists(kept)) << kept;
}

}  // namespace
}  // namespace vantrel
