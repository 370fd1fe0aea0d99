// SPDX-License-Identifier: GPL-2.0-or-later
// Videos and dumps with the study view, as a process: the short show
// recorded losslessly with --study, decoded by ffmpeg, against the same
// run played here with the panels the window draws (drawStudyPanels, from
// the snapshot the show's own filler makes for each presented retrace),
// put together by this test's own reading of the layout: the picture by
// the sharp rule, each canvas pixel a whole block. At 70 frames a second
// frame k is retrace k; at 60 it is the retrace at the frame's middle,
// panels and all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "display/keyboard.h"
#include "host/capture/study_frame_size.h"
#include "host/headless/headless_host.h"
#include "host/picture/frame_copy.h"
#include "host/picture/screen_renderer.h"
#include "host/picture/sharp_scaler.h"
#include "host/picture/study_panels.h"
#include "program/assembled_show.h"
#include "support/command_output.h"
#include "support/program_runs.h"
#include "support/show_data.h"
#include "support/test_scratch.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

fs::path scratch() {
  return testing::freshDir("study_recording", ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Every picture a headless run presents, with the study view's snapshot
// filled for it as the window fills it when it presents a picture.
struct Presented {
  int64_t retrace;
  FrameCopy picture;
  StudySnapshot study;
};

class KeepEverything : public CaptureSink {
 public:
  explicit KeepEverything(StudyFiller& study) : study_(study) {}
  void frame(int64_t retrace, const Frame& picture) override {
    kept.push_back({retrace, {}, {}});
    kept.back().picture.hold(picture);
    study_.fill(kept.back().study);
  }
  void audio(const int16_t*, size_t, int) override {}
  // A copy views its own arrays: it stays where it was made.
  std::deque<Presented> kept;

 private:
  StudyFiller& study_;
};

// The run the program records: the menu answered with 1, the sound taken,
// the closing text held for three seconds.
std::deque<Presented> playHere(const fs::path& data) {
  HeadlessHost host;
  host.setAudioHeard(true);
  host.setHoldRetraces(3 * kRefreshNumerator / kRefreshDenominator);
  AssembledShow session(host, DataFiles(data), false);
  session.endUnreachableWaits = true;
  KeepEverything sink(session.study);
  host.addSink(&sink);
  session.pc.keyboard().pushCharacter('1');
  try {
    session.play();
  } catch (const ProgramEnd&) {
  }
  return std::move(sink.kept);
}

// The picture on the screen at `retrace`: the last one presented by then.
const Presented& onScreenAt(const std::deque<Presented>& run, int64_t retrace) {
  auto after =
      std::upper_bound(run.begin(), run.end(), retrace, [](int64_t r, const Presented& p) { return r < p.retrace; });
  EXPECT_NE(after, run.begin()) << "nothing presented by retrace " << retrace;
  return *std::prev(after);
}

// The frame as this test reads the layout, in ffmpeg's rgb24.
std::string expectedFrame(const Presented& presented, int64_t retrace, const StudyFrameLayout& layout) {
  const Frame& picture = presented.picture.frame();
  RgbFrame screen, canvas;
  renderScreen(picture, retrace, screen);
  std::vector<uint32_t> frame(static_cast<size_t>(layout.width) * layout.height, 0xFF000000u);
  SharpScaler().scale(screen, layout.picture.width, layout.picture.height,
                      frame.data() + static_cast<size_t>(layout.picture.y) * layout.width + layout.picture.x,
                      layout.width);
  drawStudyPanels(presented.study, picture, {}, canvas);
  for (int y = 0; y < layout.panels.height; ++y)
    for (int x = 0; x < layout.panels.width; ++x)
      frame[static_cast<size_t>(layout.panels.y + y) * layout.width + layout.panels.x + x] =
          canvas.pixels[static_cast<size_t>(y / layout.panelScale) * canvas.width + x / layout.panelScale];
  std::string rgb(frame.size() * 3, '\0');
  for (size_t i = 0; i < frame.size(); ++i) {
    rgb[3 * i] = static_cast<char>(frame[i] >> 16);
    rgb[3 * i + 1] = static_cast<char>(frame[i] >> 8);
    rgb[3 * i + 2] = static_cast<char>(frame[i]);
  }
  return rgb;
}

// Frames k of a video (in increasing order), decoded to rgb24 one after
// another.
std::string decodedFrames(const fs::path& video, const std::vector<long>& frames) {
  std::string select;
  for (long k : frames) select += (select.empty() ? "" : "+") + std::string("eq(n\\,") + std::to_string(k) + ")";
  return testing::commandOutput("ffmpeg -v error -i '" + video.string() + "' -vf 'select=" + select +
                                "' -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -");
}

std::string probe(const fs::path& file, const std::string& entries) {
  std::string text = testing::commandOutput("ffprobe -v error -select_streams v:0 -show_entries stream=" + entries +
                                            " -of csv=p=0 '" + file.string() + "'");
  while (!text.empty() && (text.back() == '\n' || text.back() == ',')) text.pop_back();
  return text;
}

long frameCount(const fs::path& video) {
  return std::stol(
      testing::commandOutput("ffprobe -v error -select_streams v:0 -count_packets -show_entries "
                             "stream=nb_read_packets -of csv=p=0 '" +
                             video.string() + "'"));
}

bool sameDac(const Frame& a, const Frame& b) { return std::equal(a.dac.begin(), a.dac.end(), b.dac.begin()); }

const std::string& noteOf(const Presented& p) { return p.study.phaseNote; }

// The mean of a picture's 6-bit DAC components over its pixels.
double meanLevel(const Frame& picture) {
  double sum = 0;
  for (uint8_t index : picture.indices) {
    const DacEntry& e = picture.dac[index];
    sum += e[0] + e[1] + e[2];
  }
  return sum / (3.0 * static_cast<double>(picture.indices.size()));
}
constexpr double kFlashLevels = 16;  // of 63

// The moments the table of frames holds, found in the run played here.
struct Moment {
  std::string what;
  size_t index;  // into the run
};

std::vector<Moment> momentsOf(const std::deque<Presented>& run) {
  std::vector<Moment> moments = {{"the first picture", 0}};
  const auto first = [&](const std::string& what, auto&& is) {
    for (size_t i = 1; i + 1 < run.size(); ++i)
      if (is(i)) {
        moments.push_back({what, i});
        return;
      }
    ADD_FAILURE() << "the run has no " << what;
  };
  first("phase's last frame", [&](size_t i) { return noteOf(run[i]).ends_with(": 0 rows left"); });
  // A picture of one retrace, far brighter or darker than both its
  // neighbours (the strobe).
  first("flash", [&](size_t i) {
    const auto light = [&](size_t j) { return meanLevel(run[j].picture.frame()); };
    return run[i].picture.frame().mode == FrameMode::Graphics && run[i - 1].retrace + 1 == run[i].retrace &&
           run[i].retrace + 1 == run[i + 1].retrace &&
           std::min(std::abs(light(i) - light(i - 1)), std::abs(light(i) - light(i + 1))) > kFlashLevels &&
           (light(i) - light(i - 1)) * (light(i) - light(i + 1)) > 0;
  });
  // The closing text's fade: a text screen whose colours change from the
  // last, after the last graphics picture.
  size_t lastGraphics = 0;
  for (size_t i = 0; i < run.size(); ++i)
    if (run[i].picture.frame().mode == FrameMode::Graphics) lastGraphics = i;
  size_t fadeFirst = 0, fadeLast = 0;
  for (size_t i = lastGraphics + 1; i < run.size(); ++i)
    if (!sameDac(run[i].picture.frame(), run[i - 1].picture.frame())) (fadeFirst ? fadeLast : fadeFirst) = i;
  if (fadeLast > fadeFirst)
    moments.push_back({"closing fade", (fadeFirst + fadeLast) / 2});
  else
    ADD_FAILURE() << "the run has no closing fade";
  moments.push_back({"last picture", run.size() - 1});
  return moments;
}

class StudyRecording : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dataDir_ = new fs::path(testing::freshDir("study_recording", "data"));
    data_ = new fs::path(testing::shortShowData(*dataDir_));
    run_ = new std::deque<Presented>(playHere(*data_));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete data_;
    delete dataDir_;
  }
  static fs::path* dataDir_;
  static fs::path* data_;
  static std::deque<Presented>* run_;
};
fs::path* StudyRecording::dataDir_ = nullptr;
fs::path* StudyRecording::data_ = nullptr;
std::deque<Presented>* StudyRecording::run_ = nullptr;

TEST_F(StudyRecording, EachFrameOfAnArchiveIsItsRetracesPictureWithTheWindowsPanels) {
  const fs::path dir = scratch();
  const fs::path video = dir / "study.mkv";
  const testing::ProgramRun run = testing::runProgram(
      {"--record", video.string(), "--quality", "archive", "--study", "--data", data_->string()}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(probe(video, "width,height,sample_aspect_ratio"), "1920,1080,1:1");
  const StudyFrameLayout layout = *studyLayoutOf(RecordSize::StudyHd);
  const std::deque<Presented>& here = *run_;
  // One frame per retrace, the last picture again where none was
  // presented (a loop that polls without waiting).
  ASSERT_EQ(here.front().retrace, 0);
  EXPECT_EQ(frameCount(video), static_cast<long>(here.back().retrace + 1));
  const std::vector<Moment> moments = momentsOf(here);
  std::vector<long> frames;
  for (const Moment& m : moments) frames.push_back(static_cast<long>(here[m.index].retrace));
  const std::string decoded = decodedFrames(video, frames);
  const size_t frameBytes = static_cast<size_t>(layout.width) * layout.height * 3;
  ASSERT_EQ(decoded.size(), moments.size() * frameBytes);
  for (size_t i = 0; i < moments.size(); ++i) {
    const Presented& p = here[moments[i].index];
    EXPECT_TRUE(decoded.compare(i * frameBytes, frameBytes, expectedFrame(p, p.retrace, layout)) == 0)
        << moments[i].what << ": frame " << frames[i] << " (" << noteOf(p) << ")";
  }
}

// Output frame k of a video at `fps` shows the retrace on the screen at
// (k + 1/2) / fps seconds.
int64_t retraceAtMiddleOf(int64_t k, int64_t fps) {
  return (2 * k + 1) * kRefreshNumerator / (2 * kRefreshDenominator * fps);
}

TEST_F(StudyRecording, AtSixtyFramesASecondThePanelsAreThoseOfTheRetraceAtTheFramesMiddle) {
  const fs::path dir = scratch();
  const fs::path video = dir / "study60.mkv";
  const testing::ProgramRun run = testing::runProgram(
      {"--record", video.string(), "--quality", "archive", "--study", "--fps", "60", "--data", data_->string()}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const StudyFrameLayout layout = *studyLayoutOf(RecordSize::StudyHd);
  const std::deque<Presented>& here = *run_;
  const long frames60 = frameCount(video);
  // Frames whose middle falls on 3, 10 and 17 of the first retraces skip
  // one; the last frames are the held closing text.
  std::vector<long> frames = {1, 2, 3, 8, 9, 15, 100, 300, frames60 - 1};
  // And the first frame whose middle falls on a retrace that presented
  // nothing (a loop that polls without waiting), where the screen still
  // shows the last picture, while the next picture's panels differ: the
  // held picture keeps its own panels.
  for (long k = 0; k < frames60; ++k) {
    const int64_t retrace = retraceAtMiddleOf(k, 60);
    const Presented& shown = onScreenAt(here, retrace);
    if (shown.retrace == retrace || shown.retrace == here.back().retrace) continue;
    const Presented& next = *std::next(
        std::find_if(here.begin(), here.end(), [&](const Presented& p) { return p.retrace == shown.retrace; }));
    if (next.study.phaseNote == shown.study.phaseNote && next.study.row == shown.study.row) continue;
    frames.push_back(k);
    break;
  }
  // ffmpeg gives them in the video's order.
  std::sort(frames.begin(), frames.end());
  ASSERT_EQ(frames.size(), 10u) << "no frame falls on a retrace that presented nothing";
  const std::string decoded = decodedFrames(video, frames);
  const size_t frameBytes = static_cast<size_t>(layout.width) * layout.height * 3;
  ASSERT_EQ(decoded.size(), frames.size() * frameBytes);
  int neighboursTold = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const int64_t retrace = retraceAtMiddleOf(frames[i], 60);
    const std::string shown = decoded.substr(i * frameBytes, frameBytes);
    EXPECT_TRUE(shown == expectedFrame(onScreenAt(here, retrace), retrace, layout))
        << "frame " << frames[i] << " is not retrace " << retrace;
    // Where the neighbouring retraces look different (the song panel
    // moves on at nearly every one), the frame is neither of them.
    for (int64_t neighbour : {retrace - 1, retrace + 1}) {
      if (neighbour < 0 || neighbour > here.back().retrace) continue;
      const std::string other = expectedFrame(onScreenAt(here, neighbour), neighbour, layout);
      if (other == expectedFrame(onScreenAt(here, retrace), retrace, layout)) continue;
      ++neighboursTold;
      EXPECT_FALSE(shown == other) << "frame " << frames[i] << " shows retrace " << neighbour;
    }
  }
  EXPECT_GE(neighboursTold, 8);
}

TEST_F(StudyRecording, ADumpWithTheStudyViewHoldsTheVideosFrameAsPng) {
  const fs::path dir = scratch();
  const std::deque<Presented>& here = *run_;
  const std::vector<Moment> moments = momentsOf(here);
  const StudyFrameLayout layout = *studyLayoutOf(RecordSize::StudyHd);
  for (const Moment& m : moments) {
    // A run that records nothing holds no closing text past its end.
    if (m.index + 1 == here.size()) continue;
    const int64_t retrace = here[m.index].retrace;
    const fs::path dumps = dir / ("dump-" + std::to_string(retrace));
    const std::string range = std::to_string(retrace);
    const testing::ProgramRun run = testing::runProgram(
        {"--headless", "--study", "--data", data_->string(), "--dump", dumps.string(), "--frames", range}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld", static_cast<long>(retrace));
    const fs::path png = dumps / (std::string(name) + ".png");
    const std::string decoded =
        testing::commandOutput("ffmpeg -v error -i '" + png.string() + "' -f rawvideo -pix_fmt rgb24 -");
    EXPECT_TRUE(decoded == expectedFrame(here[m.index], retrace, layout)) << m.what << ": " << png;
    // The raw dump stays the frame buffer and the DAC.
    EXPECT_EQ(fs::file_size(dumps / (std::string(name) + ".raw")), 64000u + 768u) << m.what;
  }
}

// Each size's frame as ffprobe finds it, with square pixels: the 16:9
// sizes as they are, the others wider by the panels beside the picture.
TEST_F(StudyRecording, EverySizeHoldsThePictureAndThePanelsInSquarePixels) {
  const fs::path dir = scratch();
  struct Case {
    const char* size;
    const char* quality;
    const char* probed;
  };
  const Case cases[] = {{"3840x2160", "share", "3840,2160,1:1"},
                        {"1080p", "high", "2608,1080,1:1"},
                        {"1600x1200", "web", "2768,1200,1:1"}};
  for (const Case& c : cases) {
    const fs::path video = dir / (std::string(c.size) + ".mp4");
    const testing::ProgramRun run =
        testing::runProgram({"--record", video.string(), "--study", "--size", c.size, "--quality", c.quality, "--data",
                             data_->string(), "--start", "5.11"},
                            dir);
    ASSERT_EQ(run.status, 0) << c.size << ": " << run.err;
    EXPECT_EQ(probe(video, "width,height,sample_aspect_ratio"), c.probed) << c.size;
  }
}

}  // namespace
}  // namespace vantrel
