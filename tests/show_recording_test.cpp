// SPDX-License-Identifier: GPL-2.0-or-later
// Recording a short run of the show into a video as a process: the show
// over a module of three orders, so every later phase draws one frame; the
// video's rate, size, sound and length, and what a recording that cannot
// start leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "host/capture/display_timing.h"
#include "host/host.h"
#include "host/picture/rgb_frame.h"
#include "host/picture/sharp_scaler.h"
#include "support/case_names.h"
#include "support/command_output.h"
#include "support/program_runs.h"
#include "support/show_data.h"
#include "support/sound_fixtures.h"
#include "support/test_scratch.h"

namespace vantrel {
namespace {

using testing::PrintTo;

namespace fs = std::filesystem;
using testing::linesOf;
using testing::runProgram;

fs::path scratch() {
  return testing::freshDir("show_recording", ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

using testing::shortShowData;

// One value of ffprobe's report on a stream ("v:0", "a:0") or the format.
std::string probe(const fs::path& file, const std::string& stream, const std::string& entry) {
  const std::string select = stream.empty() ? "" : " -select_streams " + stream;
  const std::string text =
      testing::commandOutput("ffprobe -v error" + select + " -count_packets -show_entries " + entry +
                             " -of default=noprint_wrappers=1:nokey=1 '" + file.string() + "'");
  return text.substr(0, text.find('\n'));
}

double rational(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return std::stod(text);
  return std::stod(text.substr(0, slash)) / std::stod(text.substr(slash + 1));
}

// A Matroska stream's length, "HH:MM:SS.fraction" in its DURATION tag.
double streamSeconds(const fs::path& file, const std::string& stream) {
  const std::string tag = probe(file, stream, "stream_tags=DURATION");
  int hours = 0, minutes = 0;
  double seconds = 0;
  if (std::sscanf(tag.c_str(), "%d:%d:%lf", &hours, &minutes, &seconds) != 3) {
    ADD_FAILURE() << "no duration on stream " << stream << ": '" << tag << "'";
    return 0;
  }
  return hours * 3600.0 + minutes * 60.0 + seconds;
}

struct LastPhase {
  double seconds = 0;
  long frame = 0;
};

// Standard error without the recording's own lines (its progress, every
// few seconds where it is no terminal, and the file written at the end).
std::vector<std::string> errorLinesBesidesProgress(const std::string& err) {
  std::vector<std::string> lines = testing::linesBesidesProgress(err);
  std::erase_if(lines, [](const std::string& line) { return line.starts_with("vantrel: wrote "); });
  return lines;
}

// The last line of a trace: "13.554 s  frame 950  scene 5 phase 12  ...".
LastPhase lastPhaseOf(const std::string& trace) {
  const std::vector<std::string> lines = errorLinesBesidesProgress(trace);
  LastPhase last;
  int scene = 0, phase = 0;
  if (lines.empty() ||
      std::sscanf(lines.back().c_str(), "%lf s frame %ld scene %d phase %d", &last.seconds, &last.frame, &scene,
                  &phase) != 4 ||
      scene != 5 || phase != 12) {
    ADD_FAILURE() << "the trace does not end with the last phase:\n" << trace;
    return {};
  }
  return last;
}

constexpr double kRetraceRate = double(kRefreshNumerator) / kRefreshDenominator;

TEST(ShowRecording, ShortRunHasTheRetraceRateTheFrameSizeStereoSoundAndTheRunsLength) {
  const fs::path dir = scratch();
  const fs::path video = dir / "short.mkv";
  const testing::ProgramRun run =
      runProgram({"--record", video.string(), "--data", shortShowData(dir).string(), "--trace"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(fs::exists(video));

  EXPECT_NEAR(rational(probe(video, "v:0", "stream=r_frame_rate")), kRetraceRate, 0.01);
  EXPECT_EQ(probe(video, "v:0", "stream=width"), "1280");
  EXPECT_EQ(probe(video, "v:0", "stream=height"), "800");
  EXPECT_EQ(probe(video, "a:0", "stream=sample_rate"), "44100");
  EXPECT_EQ(probe(video, "a:0", "stream=channels"), "2");

  // After the last phase starts: the closing picture's one frame (its order
  // never comes in this song), the fade to black and the end screen's
  // fade-in, 64 retraces each, then the closing text held for 3 s (210
  // retraces). One video frame per retrace.
  const LastPhase last = lastPhaseOf(run.err);
  constexpr int kClosingRetraces = 1 + 64 + 64 + 210;
  EXPECT_EQ(std::stol(probe(video, "v:0", "stream=nb_read_packets")), last.frame + kClosingRetraces);
  const double runSeconds = last.seconds + kClosingRetraces / kRetraceRate;
  EXPECT_NEAR(streamSeconds(video, "v:0"), runSeconds, 0.2);
  EXPECT_NEAR(streamSeconds(video, "a:0"), runSeconds, 0.2);
  EXPECT_NEAR(rational(probe(video, "", "format=duration")), runSeconds, 0.2);

  // The last line names the file, its frames at its rate, its length and size.
  char wrote[256];
  std::snprintf(wrote, sizeof wrote, "vantrel: wrote %s: %ld frames at 70.0863 fps (%.1f s), %.1f MB", video.c_str(),
                last.frame + kClosingRetraces, (last.frame + kClosingRetraces) / kRetraceRate,
                static_cast<double>(fs::file_size(video)) / 1e6);
  EXPECT_EQ(linesOf(run.err).back(), wrote);
}

// The retrace where a phase begins in a headless run of the default show.
long phaseRetrace(const fs::path& dir, int scene, int phase) {
  const testing::ProgramRun run = runProgram({"--headless", "--trace"}, dir);
  for (const std::string& line : linesOf(run.err)) {
    long frame = 0;
    int s = 0, p = 0;
    if (std::sscanf(line.c_str(), "%*f s frame %ld scene %d phase %d", &frame, &s, &p) == 3 && s == scene && p == phase)
      return frame;
  }
  ADD_FAILURE() << "no scene " << scene << " phase " << phase << " in\n" << run.err;
  return 0;
}

// A clip from the first picture of scene 3 up to the one of phase 3.2: all
// of phase 3.1 and nothing else, at 70 and at 60 frames a second, with the
// sound as long as the picture. Its progress, where standard error is no
// terminal, ends with the clip's own figures and nothing left.
TEST(ShowRecording, AClipHoldsThePicturesFromItsStartToItsEnd) {
  const fs::path dir = scratch();
  const long pictures = phaseRetrace(dir, 3, 2) - phaseRetrace(dir, 3, 1);
  ASSERT_GT(pictures, 70);
  struct Rate {
    const char* fps;
    long frames;
    const char* named;
  };
  const double seconds = pictures / kRetraceRate;
  // At 60, the frames whose middle falls on one of the clip's pictures.
  long at60 = 0;
  while (retraceShownBy(at60, FrameRate{60, 1}) < pictures) ++at60;
  for (const Rate& rate : {Rate{"70", pictures, "70.0863"}, Rate{"60", at60, "60"}}) {
    const fs::path video = dir / (std::string("clip") + rate.fps + ".mkv");
    const testing::ProgramRun run = runProgram(
        {"--record", video.string(), "--quality", "archive", "--fps", rate.fps, "--start", "3", "--end", "3.2"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::stol(probe(video, "v:0", "stream=nb_read_packets")), rate.frames) << rate.fps;
    EXPECT_NEAR(streamSeconds(video, "a:0"), seconds, 0.05) << rate.fps;
    const std::vector<std::string> lines = linesOf(run.err);
    ASSERT_GE(lines.size(), 2u) << run.err;
    const std::string figures = lines[lines.size() - 2];
    const std::string frames = std::to_string(rate.frames);
    EXPECT_NE(figures.find("frame " + frames + " of " + frames + " at " + rate.named + " fps"), std::string::npos)
        << figures;
    EXPECT_TRUE(figures.ends_with("0:00 left")) << figures;
    EXPECT_TRUE(lines.back().starts_with("vantrel: wrote " + video.string() + ": " + frames + " frames at " +
                                         rate.named + " fps"))
        << lines.back();
  }
}

// The pictures the port made for a run, from its --dump files: the 320x200
// ones from the frame buffer and the DAC, the text screen's from its PNG
// (720x400), reduced to 320x200 by the rule of the native-size video.
class DumpedPictures {
 public:
  explicit DumpedPictures(fs::path dir) : dir_(std::move(dir)) {}
  int graphicsDumps = 0, textDumps = 0;  // read so far

  // The picture on the screen at retrace n: the last one handed over.
  // False when none was.
  bool at(long retrace, std::string& picture) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld", retrace);
    const fs::path raw = dir_ / (std::string(name) + ".raw");
    if (!fs::exists(raw)) return !current_.empty() && (picture = current_, true);
    const fs::path png = dir_ / (std::string(name) + ".png");
    const bool graphics = pngWidth(png) == 320;
    current_ = graphics ? fromRaw(raw) : reducedText(png);
    ++(graphics ? graphicsDumps : textDumps);
    picture = current_;
    return true;
  }

 private:
  static long pngWidth(const fs::path& png) {
    const std::string bytes = testing::fileText(png).substr(16, 4);  // IHDR's width, big-endian
    long width = 0;
    for (char c : bytes) width = width << 8 | static_cast<unsigned char>(c);
    return width;
  }
  // Each pixel's DAC entry, its 6-bit components widened to 8 bits.
  static std::string fromRaw(const fs::path& raw) {
    const std::string bytes = testing::fileText(raw);
    std::string rgb(320 * 200 * 3, '\0');
    for (size_t i = 0; i < 64000; ++i)
      for (size_t c = 0; c < 3; ++c) {
        const auto v = static_cast<unsigned char>(bytes[64000 + 3 * static_cast<unsigned char>(bytes[i]) + c]);
        rgb[3 * i + c] = static_cast<char>(v << 2 | v >> 4);
      }
    return rgb;
  }
  static std::string reducedText(const fs::path& png) {
    const std::string text =
        testing::commandOutput("ffmpeg -v error -i '" + png.string() + "' -f rawvideo -pix_fmt rgb24 -");
    RgbFrame screen{720, 400, std::vector<uint32_t>(720 * 400)};
    for (size_t i = 0; i < screen.pixels.size() && 3 * i + 2 < text.size(); ++i)
      screen.pixels[i] = 0xFF000000u | static_cast<unsigned char>(text[3 * i]) << 16 |
                         static_cast<unsigned char>(text[3 * i + 1]) << 8 | static_cast<unsigned char>(text[3 * i + 2]);
    std::vector<uint32_t> reduced(320 * 200);
    SharpScaler().scale(screen, 320, 200, reduced.data(), 320);
    std::string rgb(320 * 200 * 3, '\0');
    for (size_t i = 0; i < reduced.size(); ++i) {
      rgb[3 * i] = static_cast<char>(reduced[i] >> 16);
      rgb[3 * i + 1] = static_cast<char>(reduced[i] >> 8);
      rgb[3 * i + 2] = static_cast<char>(reduced[i]);
    }
    return rgb;
  }

  fs::path dir_;
  std::string current_;
};

// An archive of a short run, decoded by ffmpeg, holds at every retrace
// exactly the picture the port dumped for it (or last handed over).
TEST(ShowRecording, ArchiveHoldsThePortsOwnPixelsInEveryFrame) {
  const fs::path dir = scratch();
  const fs::path video = dir / "archive.mkv", dumps = dir / "dumps";
  const testing::ProgramRun run = runProgram({"--record", video.string(), "--quality", "archive", "--data",
                                              shortShowData(dir).string(), "--dump", dumps.string()},
                                             dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string decoded =
      testing::commandOutput("ffmpeg -v error -i '" + video.string() + "' -f rawvideo -pix_fmt rgb24 -");
  constexpr size_t kPictureBytes = 320 * 200 * 3;
  ASSERT_EQ(decoded.size() % kPictureBytes, 0u);
  const long frames = static_cast<long>(decoded.size() / kPictureBytes);
  DumpedPictures dumped(dumps);
  long differing = 0, compared = 0;
  std::string expected;
  for (long n = 0; n < frames; ++n) {
    ASSERT_TRUE(dumped.at(n, expected)) << "no picture dumped by retrace " << n;
    ++compared;
    if (decoded.compare(static_cast<size_t>(n) * kPictureBytes, kPictureBytes, expected) != 0) {
      if (differing == 0) ADD_FAILURE() << "frame " << n << " differs from the dumped picture";
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "of " << compared << " frames";
  // The run's pictures of both kinds, the closing text's included.
  EXPECT_GT(dumped.graphicsDumps, 400);
  EXPECT_GT(dumped.textDumps, 64);
}

std::vector<fs::path> filesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) files.push_back(entry.path());
  return files;
}

// Output frame k of a video at `fps` shows the retrace on the screen at
// (k + 1/2) / fps seconds: retraces of 10000/700863 s.
long retraceAtMiddleOf(long k, long fps) { return (2 * k + 1) * kRefreshNumerator / (2 * kRefreshDenominator * fps); }

// The frames of a video of `retraces` retraces at `fps`: those whose
// middle falls inside it.
long framesFor(long retraces, long fps) {
  long frames = 0;
  while (retraceAtMiddleOf(frames, fps) < retraces) ++frames;
  return frames;
}

// The short show from scene 3 on: one retrace for each of its phases (a
// flash each), the end screen's fades and the closing text's hold.
struct FromSceneThree {
  long firstRetrace = 0;  // of the video, in the run's numbering
  long retraces = 0;      // in the video
};
FromSceneThree fromSceneThree(const std::string& trace) {
  FromSceneThree run;
  for (const std::string& line : linesOf(trace)) {
    double seconds = 0;
    long frame = 0;
    int scene = 0, phase = 0;
    if (std::sscanf(line.c_str(), "%lf s frame %ld scene %d phase %d", &seconds, &frame, &scene, &phase) == 4 &&
        scene == 3 && phase == 1) {
      // The phase's first picture, drawn after the retrace its line names.
      run.firstRetrace = frame + 1;
      break;
    }
  }
  run.retraces = lastPhaseOf(trace).frame + 1 + 64 + 64 + 210 - run.firstRetrace;
  return run;
}

struct RecordingCase {
  const char* name;
  std::vector<std::string> options;
  const char* file;
  long fps;           // 70: the show's rate
  const char* video;  // ffprobe's report on the picture
  const char* soundCodec;
};

const RecordingCase kRecordingCases[] = {
    {"HighAt70InMatroska",
     {},
     "short.mkv",
     70,
     "codec_name=h264\nwidth=1280\nheight=800\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "flac"},
    {"HighAt60InMp4",
     {"--fps", "60"},
     "short.mp4",
     60,
     "codec_name=h264\nwidth=1280\nheight=800\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"HighInSquarePixelsInMov",
     {"--size", "1600x1200"},
     "short.mov",
     70,
     "codec_name=h264\nwidth=1600\nheight=1200\nsample_aspect_ratio=1:1\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"HighNativeAt50InMov",
     {"--fps", "50", "--size", "native"},
     "short.mov",
     50,
     "codec_name=h264\nwidth=320\nheight=200\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"ShareInMp4",
     {"--quality", "share"},
     "short.mp4",
     60,
     "codec_name=h264\nwidth=1280\nheight=800\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"ShareAt50InMatroska",
     {"--quality", "share", "--fps", "50"},
     "short.mkv",
     50,
     "codec_name=h264\nwidth=1280\nheight=800\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"ShareFor1080pInMov",
     {"--quality", "share", "--size", "1080p"},
     "short.mov",
     60,
     "codec_name=h264\nwidth=1440\nheight=1080\nsample_aspect_ratio=1:1\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"WebInMp4",
     {"--quality", "web"},
     "short.mp4",
     60,
     "codec_name=av1\nwidth=1280\nheight=800\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"WebAt70InMatroska",
     {"--quality", "web", "--fps", "70"},
     "short.mkv",
     70,
     "codec_name=av1\nwidth=1280\nheight=800\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\n",
     "aac"},
    {"ArchiveInMatroska",
     {"--quality", "archive"},
     "short.mkv",
     70,
     "codec_name=h264\nwidth=320\nheight=200\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=gbrp\n",
     "flac"},
    {"ArchiveAt60InMov",
     {"--quality", "archive", "--fps", "60"},
     "short.mov",
     60,
     "codec_name=h264\nwidth=320\nheight=200\nsample_aspect_ratio=5:6\ndisplay_aspect_ratio=4:3\npix_fmt=gbrp\n",
     "alac"},
};

class EveryQualityRateAndContainer : public ::testing::TestWithParam<RecordingCase> {};

// Each holds the frames of the run's length at its rate (mp4 and mov keep
// the rate exactly as their time scale), 4:3 on the screen, and 44.1 kHz
// stereo sound as long as the picture.
TEST_P(EveryQualityRateAndContainer, HoldsTheRunsFramesAtItsRateAndSoundAsLongAsThePicture) {
  const RecordingCase& c = GetParam();
  const fs::path dir = testing::freshDirForThisTest("show_recording");
  const fs::path video = dir / c.file;
  std::vector<std::string> args = {"--record", video.string(), "--data", shortShowData(dir).string(), "--start",
                                   "3",        "--trace"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const testing::ProgramRun run = runProgram(args, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const FromSceneThree shown = fromSceneThree(run.err);
  ASSERT_GT(shown.retraces, 339);

  const auto report = [&video](const std::string& stream, const std::string& entries) {
    return testing::commandOutput("ffprobe -v error -select_streams " + stream + " -show_entries " + entries +
                                  " -of default=noprint_wrappers=1 '" + video.string() + "'");
  };
  EXPECT_EQ(report("v:0", "stream=codec_name,width,height,sample_aspect_ratio,display_aspect_ratio,pix_fmt"), c.video);
  EXPECT_EQ(report("a:0", "stream=codec_name,sample_rate,channels"),
            std::string("codec_name=") + c.soundCodec + "\nsample_rate=44100\nchannels=2\n");
  const double rate = c.fps == 70 ? kRetraceRate : static_cast<double>(c.fps);
  if (fs::path(c.file).extension() != ".mkv") {
    EXPECT_EQ(report("v:0", "stream=r_frame_rate"),
              "r_frame_rate=" + std::string(c.fps == 70 ? "700863/10000" : std::to_string(c.fps) + "/1") + "\n");
  } else {
    EXPECT_NEAR(rational(probe(video, "v:0", "stream=r_frame_rate")), rate, 0.01);
  }
  const long frames = c.fps == 70 ? shown.retraces : framesFor(shown.retraces, c.fps);
  EXPECT_EQ(std::stol(probe(video, "v:0", "stream=nb_read_packets")), frames);
  // The sound's end: its last packet's.
  const std::vector<std::string> packets =
      linesOf(testing::commandOutput("ffprobe -v error -select_streams a:0 -show_entries packet=pts_time,duration_time "
                                     "-of csv=p=0 '" +
                                     video.string() + "'"));
  ASSERT_FALSE(packets.empty());
  const double soundEnd = std::stod(packets.back()) + std::stod(packets.back().substr(packets.back().find(',') + 1));
  // AAC's first and last packets are whole ones (in Matroska no edit list
  // hides the first).
  EXPECT_NEAR(soundEnd, frames / rate, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Recordings, EveryQualityRateAndContainer, ::testing::ValuesIn(kRecordingCases),
                         [](const ::testing::TestParamInfo<RecordingCase>& info) {
                           return std::string(info.param.name);
                         });

// A recording from a phase begins with that phase's first picture, the
// one a run from the start dumps for the retrace after the phase's trace
// line, not with the last frame of the phase before. In the short show
// each phase has one frame: 5.9's opens from white, 5.8's has no flash.
TEST(ShowRecording, FromAPhaseItBeginsWithThePhasesFirstPicture) {
  const fs::path dir = scratch();
  const fs::path video = dir / "archive.mkv", dumps = dir / "dumps";
  const fs::path data = shortShowData(dir);
  const testing::ProgramRun run = runProgram(
      {"--record", video.string(), "--quality", "archive", "--data", data.string(), "--start", "5.9", "--trace"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  long begun = -1;
  for (const std::string& line : linesOf(run.err)) {
    int scene = 0, phase = 0;
    long frame = 0;
    if (std::sscanf(line.c_str(), "%*f s frame %ld scene %d phase %d", &frame, &scene, &phase) == 3 && scene == 5 &&
        phase == 9)
      begun = frame;
  }
  ASSERT_GE(begun, 0) << run.err;
  ASSERT_EQ(runProgram({"--headless", "--data", data.string(), "--dump", dumps.string(), "--frames",
                        std::to_string(begun) + "-" + std::to_string(begun + 1)},
                       dir)
                .status,
            0);
  DumpedPictures dumped(dumps);
  std::string before, first;
  ASSERT_TRUE(dumped.at(begun, before));
  ASSERT_TRUE(dumped.at(begun + 1, first));
  // Else the frame could not tell the two apart.
  ASSERT_TRUE(before != first);
  const std::string decoded =
      testing::commandOutput("ffmpeg -v error -i '" + video.string() + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
  EXPECT_TRUE(decoded == first) << "the video's first frame is not phase 5.9's first picture"
                                << (decoded == before ? " but the phase before's last" : "");
}

// A song that goes on for eight orders after the show's last phase ends:
// a song time there is inside the song but never shown, and --start goes
// to the last phase with a note instead.
TEST(ShowRecording, ASongTimeAfterTheShowsLastPhaseStartsAtThatPhase) {
  const fs::path dir = scratch();
  data::GdmSong song = testing::fixtureSong(4);
  for (data::GdmPattern& pattern : song.patterns)
    for (auto& row : pattern.cells)
      for (data::GdmCell& cell : row) cell.effects.clear();
  song.speed = 1;
  song.bpm = 255;
  song.orders.clear();
  for (int order = 0; order < 70; ++order) song.orders.push_back(static_cast<uint8_t>(order % 3));
  const fs::path data = testing::showDataWithModule(dir, data::writeGdm(song));
  // The song's length, from the line that refuses a time past it.
  const testing::ProgramRun past = runProgram({"--headless", "--data", data.string(), "--start", "99:00"}, dir);
  const std::string lasts = "which lasts ";
  const size_t at = past.err.find(lasts);
  ASSERT_NE(at, std::string::npos) << past.err;
  int minutes = 0;
  double seconds = 0;
  ASSERT_EQ(std::sscanf(past.err.c_str() + at + lasts.size(), "%d:%lf", &minutes, &seconds), 2);
  // A second before the end: orders 62 to 69 play after the last phase.
  char start[16];
  const double target = minutes * 60 + seconds - 1.0;
  std::snprintf(start, sizeof start, "%d:%04.1f", static_cast<int>(target) / 60, std::fmod(target, 60.0));
  const testing::ProgramRun run = runProgram({"--headless", "--data", data.string(), "--start", start, "--trace"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = linesOf(run.err);
  ASSERT_GE(lines.size(), 2u) << run.err;
  const std::string note = std::string("vantrel: --start ") + start + ": the show's last phase, 5.12, ends before then";
  EXPECT_EQ(lines[0].substr(0, note.size()), note);
  EXPECT_NE(lines[1].find("scene 5 phase 12 "), std::string::npos) << lines[1];
}

// At 60 frames a second, output frame k of an archive is exactly the
// picture the port dumped for the retrace on the screen at (k + 1/2) / 60 s.
// The short show from scene 3 holds a phase per retrace there: each is a
// one-retrace flash, and one retrace in seven falls between two frames'
// middles and is left out.
TEST(ShowRecording, AtSixtyFramesASecondEachFrameIsTheRetraceOnTheScreenAtItsMiddle) {
  const fs::path dir = scratch();
  const fs::path video = dir / "archive.mkv", dumps = dir / "dumps";
  const fs::path data = shortShowData(dir);
  const testing::ProgramRun run = runProgram({"--record", video.string(), "--quality", "archive", "--fps", "60",
                                              "--data", data.string(), "--start", "3", "--trace"},
                                             dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const FromSceneThree shown = fromSceneThree(run.err);
  // The last frame before the closing text's hold, which a run without a
  // recording does not dump.
  const long last = framesFor(shown.retraces - 210, 60) - 1;
  const std::string range =
      std::to_string(shown.firstRetrace) + "-" + std::to_string(shown.firstRetrace + shown.retraces);
  ASSERT_EQ(
      runProgram({"--headless", "--data", data.string(), "--dump", dumps.string(), "--frames", range}, dir).status, 0);

  struct Case {
    long k;
    bool flash;  // the retrace it shows is a picture of one retrace
  };
  // At 0.0083 s, 0.0917 s, 0.1083 s, 0.1417 s, 0.1583 s, 0.2083 s and
  // 0.5083 s: retraces 0, 6, 7, 9, 11, 14 and 35 from the start (3, 10 and
  // 17 are left out); the end screen's fade; its last retrace.
  const Case cases[] = {{0, true},  {5, false}, {6, false},   {8, false},   {9, true},
                        {12, true}, {30, true}, {100, false}, {last, false}};
  std::string select;
  for (const Case& c : cases)
    select += (select.empty() ? "" : "+") + std::string("eq(n\\,") + std::to_string(c.k) + ")";
  const std::string decoded =
      testing::commandOutput("ffmpeg -v error -i '" + video.string() + "' -vf 'select=" + select +
                             "' -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -");
  constexpr size_t kPictureBytes = 320 * 200 * 3;
  ASSERT_EQ(decoded.size(), std::size(cases) * kPictureBytes);
  // The pictures on the screen at each case's retrace and its neighbours,
  // in one pass through the dumps (past the run's end, the closing text
  // stays).
  std::map<long, std::string> onScreen;
  for (const Case& c : cases)
    for (long r = -1; r <= 1; ++r) onScreen[shown.firstRetrace + retraceAtMiddleOf(c.k, 60) + r];
  DumpedPictures dumped(dumps);
  std::string picture;
  for (long r = shown.firstRetrace; r <= onScreen.rbegin()->first; ++r) {
    ASSERT_TRUE(dumped.at(r, picture)) << "no picture by retrace " << r;
    if (onScreen.count(r)) onScreen[r] = picture;
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const long retrace = shown.firstRetrace + retraceAtMiddleOf(cases[i].k, 60);
    EXPECT_TRUE(decoded.compare(i * kPictureBytes, kPictureBytes, onScreen[retrace]) == 0)
        << "frame " << cases[i].k << " is not retrace " << retrace;
    if (cases[i].flash) {
      EXPECT_TRUE(onScreen[retrace - 1] != onScreen[retrace] && onScreen[retrace + 1] != onScreen[retrace])
          << "retrace " << retrace << " is no flash";
    }
  }
}

// A disk that fills while recording (here a limit on the size of the
// encoder's file): the run ends with ffmpeg's own line and nothing is left.
TEST(ShowRecording, OnAFullDiskEndsWithOneLineAndLeavesNothing) {
  const fs::path dir = scratch();
  const fs::path data = shortShowData(dir);
  const fs::path videos = dir / "videos";
  fs::create_directories(videos);
  testing::Launch launch;
  launch.program = "/bin/sh";
  // 512 blocks of 512 bytes; writes past that fail as on a full disk.
  const testing::ProgramRun run =
      testing::runLaunch(launch,
                         {"-c", "ulimit -f 512; trap '' XFSZ; exec \"$0\" \"$@\"", VANTREL_PROGRAM, "--record",
                          (videos / "short.mkv").string(), "--data", data.string()},
                         dir);
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> lines = errorLinesBesidesProgress(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  // ffmpeg's own word: as soon as it stops taking data after it, or with
  // its status when it has ended by then.
  EXPECT_TRUE(lines[0].starts_with("vantrel: cannot record: ffmpeg: ") ||
              lines[0].starts_with("vantrel: cannot record: ffmpeg failed ("))
      << run.err;
  EXPECT_TRUE(filesUnder(videos).empty());
}

// A recording that cannot start ends at once with one line and status 1,
// before the show begins, and leaves nothing behind.
void expectRefusedRecording(const testing::ProgramRun& run, const fs::path& dir, const std::vector<fs::path>& before) {
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
  EXPECT_EQ(run.err.rfind("vantrel: ", 0), 0u) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(filesUnder(dir), before);
}

TEST(ShowRecording, IntoAMissingDirectoryEndsWithOneLineAndLeavesNothing) {
  const fs::path dir = scratch();
  const testing::ProgramRun run = runProgram({"--record", (dir / "missing" / "short.mkv").string()}, dir);
  expectRefusedRecording(run, dir, {});
}

TEST(ShowRecording, WithoutFfmpegOnThePathEndsWithOneLineAndLeavesNothing) {
  const fs::path dir = scratch();
  const fs::path emptyPath = dir / "bin";
  fs::create_directories(emptyPath);
  const testing::ProgramRun run = runProgram({"--record", (dir / "short.mkv").string()}, dir, emptyPath.string());
  EXPECT_NE(run.err.find("ffmpeg"), std::string::npos) << run.err;
  expectRefusedRecording(run, dir, {emptyPath});
}

}  // namespace
}  // namespace vantrel
