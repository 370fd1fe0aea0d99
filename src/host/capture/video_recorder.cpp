// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/capture/video_recorder.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>

#include "host/capture/bmp_frame.h"
#include "host/capture/display_timing.h"
#include "host/capture/study_frame_size.h"
#include "host/os/printable_name.h"
#include "host/picture/screen_renderer.h"
#include "host/program_end.h"

namespace vantrel {
namespace {

constexpr int kOutputSampleRate = 44100;
constexpr int kOutputChannels = 2;
// The study view's pictures the encoder may read while it looks at them
// (a little over three, with their headers).
constexpr int64_t kProbedStudyFrames = 4;

constexpr const char* kSampleFormat = std::endian::native == std::endian::little ? "s16le" : "s16be";

// How far the sound in the file may end from the picture's end: the last
// packet of a lossy codec is padded to its whole length.
constexpr double kSoundLengthSlackSeconds = 0.05;

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string secondsText(std::chrono::milliseconds duration) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(duration.count()) / 1000);
  return text;
}

std::string rateText(FrameRate rate) { return std::to_string(rate.numerator) + "/" + std::to_string(rate.denominator); }

int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

VideoRecorder::VideoRecorder(std::filesystem::path target, RecordingSettings settings, RecorderOptions options)
    : target_(std::move(target)),
      settings_(settings),
      options_(std::move(options)),
      rate_(frameRateOf(settings.frameRate)) {
  refuseTarget();
  const std::optional<Container> container = containerNamed(target_.string());
  if (!container) fail(target_.string() + ": the name must end in .mkv, .mp4 or .mov");
  container_ = *container;
  const std::string extension = lowerCase(target_.extension().string());
  // QuickTime files have no place for AV1.
  if (settings_.quality == RecordQuality::Web && extension == ".mov")
    fail(target_.string() + ": a web recording (AV1) goes into .mp4 or .mkv, not .mov");
  if (const std::optional<std::string> refusal = studySettingsRefusal(settings_, VideoAsked::Yes)) fail(*refusal);
  if (settings_.view == RecordView::WithStudy) study_ = studyLayoutOf(settings_.size);

  // A vanished ffmpeg must show as a failed write, not end the program.
  ::signal(SIGPIPE, SIG_IGN);

  std::string error;
  std::vector<std::filesystem::path> leftovers;
  if (std::optional<RecordingFolder> made = RecordingFolder::make(target_, error, leftovers))
    folder_.emplace(std::move(*made));
  for (const std::filesystem::path& leftover : leftovers)
    std::fprintf(stderr, "vantrel: removed %s, left by a recording to the same file that was killed\n",
                 printableName(leftover.string()).c_str());
  if (!folder_) fail((target_.parent_path().empty() ? "." : target_.parent_path().string()) + ": " + error);
  video_ = folder_->path() / ("video" + extension);
  try {
    startEncoder();
  } catch (...) {
    removeWorkDirectory();
    throw;
  }
}

void VideoRecorder::startEncoder() {
  ChildLaunch launch;
  launch.inputPipes = 2;
  // What ffmpeg writes to its standard error is taken for its reason to
  // fail; SVT-AV1 logs its settings there unless told to say only errors.
  launch.environment = {"SVT_LOG=1"};
  launch.args = {options_.ffmpeg, "-hide_banner", "-nostats", "-loglevel",  "error",        "-f",
                 "image2pipe",    "-c:v",         "bmp",      "-framerate", rateText(rate_)};
  // The encoder reads pictures before it looks at the sound, as far as
  // its probe size, and where no music plays yet the first silence comes
  // with the third picture (see writeFrame): it must read three whole
  // pictures, and the study view's are larger than it reads by default.
  if (study_) {
    const int64_t pictureBytes = int64_t{study_->width} * study_->height * 3;
    launch.args.push_back("-probesize");
    launch.args.push_back(std::to_string(kProbedStudyFrames * pictureBytes));
  }
  const std::vector<std::string> inputs = {"-i", "pipe:0",
                                           // The sound's format is given: nothing to learn from it before
                                           // reading on (it comes only as far as the pictures).
                                           "-probesize", "32", "-f", kSampleFormat, "-ar",
                                           std::to_string(options_.sound.sampleRate), "-ac",
                                           std::to_string(options_.sound.channels), "-i", "pipe:3", "-map", "0:v",
                                           "-map", "1:a", "-vf", scaleFilter(settings_)};
  launch.args.insert(launch.args.end(), inputs.begin(), inputs.end());
  for (std::string& arg : videoEncoderArgs(settings_)) launch.args.push_back(std::move(arg));
  for (std::string& arg : audioEncoderArgs(settings_.quality, container_)) launch.args.push_back(std::move(arg));
  for (const char* arg : {"-ar", "44100", "-ac", "2"}) launch.args.emplace_back(arg);
  // mp4 and mov keep the exact frame rate as their time scale.
  if (container_ == Container::Mp4Family)
    for (std::string arg : {std::string("-video_track_timescale"), std::to_string(rate_.numerator)})
      launch.args.push_back(std::move(arg));
  launch.args.push_back(video_.string());
  std::string error;
  std::optional<ChildProcess> started = ChildProcess::start(launch, error);
  if (!started) fail(options_.ffmpeg + " could not be started (" + error + ")");
  encoder_.emplace(std::move(*started));
}

VideoRecorder::~VideoRecorder() { removeWorkDirectory(); }

void VideoRecorder::frame(int64_t frame, const Frame& picture) {
  // Frames with no picture handed over (loops that poll without waiting)
  // kept showing the last one.
  if (framesWritten_ > 0)
    while (framesWritten_ < frame) writeFrame();
  renderPicture(frame, picture);
  // The text screen's 16 colours as indices, unless it was reduced here
  // or lies beside the panels.
  const bool textAsItIs = picture.mode == FrameMode::Text && settings_.size != RecordSize::Native && !study_;
  packBmp(picture_, textAsItIs ? BmpColours::Sixteen : BmpColours::True, frame_);
  while (framesWritten_ <= frame) writeFrame();
}

void VideoRecorder::renderPicture(int64_t frame, const Frame& picture) {
  // Blinking follows the show's retraces, whatever the video's rate.
  const int64_t retrace = retraceShownBy(frame, rate_);
  if (study_) {
    // The panels are drawn here once for the frame, at the canvas's own
    // size, and enlarged into it.
    studyPainter_.paint(picture, retrace, *study_, picture_);
    return;
  }
  if (picture.mode == FrameMode::Graphics || settings_.size != RecordSize::Native) {
    // The text screen goes as it is (ffmpeg enlarges it by the sharp rule).
    renderScreen(picture, retrace, picture_);
    return;
  }
  // At the native size the 720x400 text screen is reduced here, so that
  // the video's frames are all 320x200, by the window's sharp rule.
  renderScreen(picture, retrace, textScreen_);
  picture_.resize(kGraphicsWidth, kGraphicsHeight);
  textScaler_.scale(textScreen_, kGraphicsWidth, kGraphicsHeight, picture_.pixels.data(), kGraphicsWidth);
}

void VideoRecorder::check(ChildProcess::WriteResult result) {
  switch (result) {
    case ChildProcess::WriteResult::Written: return;
    case ChildProcess::WriteResult::Closed: encoderStoppedReading();
    case ChildProcess::WriteResult::Stalled: encoderStalled();
  }
}

void VideoRecorder::encoderStalled() const {
  // An encoder that said why it stopped is quoted; one that says nothing
  // was given the whole wait.
  const std::string said = encoder_->lastErrorLine();
  if (!said.empty()) fail(options_.ffmpeg + ": " + said);
  const char* input = encoder_->stalledPipe() == 0 ? "picture" : "sound";
  fail(options_.ffmpeg + " took no " + input + " data for " + secondsText(options_.waitLimit) + "; it is stuck");
}

void VideoRecorder::encoderStoppedReading() {
  // It stopped reading: it should end now, and its status say why.
  const ChildProcess::Ending ending = encoder_->finish(options_.waitLimit);
  if (ending.kind == ChildProcess::Ending::TimedOut)
    fail(options_.ffmpeg + " stopped reading its input but did not end within " + secondsText(options_.waitLimit) +
         "; it is stuck");
  ffmpegFailed(ending.kind == ChildProcess::Ending::Failed ? ending.description
                                                           : std::string("stopped reading: ") + std::strerror(EPIPE));
}

void VideoRecorder::writeFrame() {
  check(encoder_->write(0, frame_.data(), frame_.size(), options_.waitLimit));
  ++framesWritten_;
  // Where no music plays the sound is silence, and the encoder needs some
  // before it reads on: as far as the start of the frame before the last,
  // where no music can begin any more (it begins at a moment of the clock
  // after the last frame handed over began).
  placeSilence(soundFramesFor(framesWritten_ - 2) - soundPlaced_);
  handOverSound();
}

int64_t VideoRecorder::soundFramesFor(int64_t videoFrames) const {
  return videoFrames * rate_.denominator * options_.sound.sampleRate / rate_.numerator;
}

void VideoRecorder::audioStarted(int64_t clockNs, const AudioFormat& format) {
  if (format.sampleRate != options_.sound.sampleRate || format.channels != options_.sound.channels)
    fail("the music plays at " + std::to_string(format.sampleRate) + " Hz in " + std::to_string(format.channels) +
         " channels, not the " + std::to_string(options_.sound.sampleRate) + " Hz in " +
         std::to_string(options_.sound.channels) + " the recording was started for");
  // The music's sample 0 plays at clockNs: silence up to there, or what
  // came before the video's start left out.
  const int64_t start = floorDiv(clockNs * format.sampleRate, 1'000'000'000);
  soundToSkip_ = std::max<int64_t>(soundPlaced_ - start, 0);
  placeSilence(start - soundPlaced_);
}

void VideoRecorder::audio(const int16_t* samples, size_t frames, int channels) {
  const auto skipped = static_cast<size_t>(std::min<int64_t>(soundToSkip_, static_cast<int64_t>(frames)));
  soundToSkip_ -= static_cast<int64_t>(skipped);
  const auto perFrame = static_cast<size_t>(channels);
  soundWaiting_.insert(soundWaiting_.end(), samples + skipped * perFrame, samples + frames * perFrame);
  soundPlaced_ += static_cast<int64_t>(frames - skipped);
  handOverSound();
}

void VideoRecorder::placeSilence(int64_t sampleFrames) {
  if (sampleFrames <= 0) return;
  soundWaiting_.resize(soundWaiting_.size() + static_cast<size_t>(sampleFrames * options_.sound.channels), 0);
  soundPlaced_ += sampleFrames;
  handOverSound();
}

void VideoRecorder::handOverSound() {
  // As far as the pictures have gone: the sound never runs ahead of them,
  // and never beyond the end of the video.
  const int64_t frames = std::min<int64_t>(soundFramesFor(framesWritten_) - soundHandedOver_,
                                           static_cast<int64_t>(soundWaiting_.size()) / options_.sound.channels);
  if (frames <= 0) return;
  const auto samples = static_cast<size_t>(frames * options_.sound.channels);
  check(encoder_->queue(1, soundWaiting_.data(), samples * sizeof(int16_t)));
  soundWaiting_.erase(soundWaiting_.begin(), soundWaiting_.begin() + static_cast<std::ptrdiff_t>(samples));
  soundHandedOver_ += frames;
}

void VideoRecorder::finish() {
  // The sound lasts exactly as long as the picture.
  placeSilence(soundFramesFor(framesWritten_) - soundPlaced_);
  soundWaiting_.clear();
  // The picture ends first: an encoder may read the rest of the sound
  // only once it has seen that.
  encoder_->closeInput(0);
  check(encoder_->flush(options_.waitLimit));
  const ChildProcess::Ending ending = encoder_->finish(options_.waitLimit);
  if (ending.kind == ChildProcess::Ending::TimedOut)
    fail(options_.ffmpeg + " did not finish the video within " + secondsText(options_.waitLimit) +
         " of its last picture; it is stuck");
  if (ending.kind == ChildProcess::Ending::Failed) ffmpegFailed(ending.description);
  verify();
  putInPlace();
  removeWorkDirectory();
}

void VideoRecorder::verify() const {
  // What a player will find: every frame, and the sound to the end.
  auto report = [this](std::vector<std::string> args) {
    ChildLaunch launch;
    launch.args = {options_.ffprobe, "-v", "error"};
    launch.args.insert(launch.args.end(), args.begin(), args.end());
    launch.args.push_back(video_.string());
    launch.outputToLog = true;
    std::string error;
    std::optional<ChildProcess> probe = ChildProcess::start(launch, error);
    if (!probe) fail(options_.ffprobe + " could not be started to check the video (" + error + ")");
    const ChildProcess::Ending ending = probe->finish(options_.waitLimit);
    if (ending.kind == ChildProcess::Ending::TimedOut)
      fail(options_.ffprobe + " did not finish checking the video within " + secondsText(options_.waitLimit));
    if (ending.kind == ChildProcess::Ending::Failed)
      fail("the video " + options_.ffmpeg + " made cannot be read (" + ending.description +
           "): " + probe->lastErrorLine());
    return probe->log();
  };
  const std::string counts =
      report({"-count_packets", "-show_entries", "stream=codec_type,nb_read_packets", "-of", "csv=p=0"});
  const std::string packets =
      report({"-select_streams", "a:0", "-show_entries", "packet=pts_time,duration_time", "-of", "csv=p=0"});

  int64_t videoFrames = -1;
  std::istringstream lines(counts);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("video,", 0) == 0) videoFrames = std::atoll(line.c_str() + 6);
  double soundEnd = -1;
  std::istringstream audioLines(packets);
  for (std::string line; std::getline(audioLines, line);) {
    const size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    soundEnd = std::max(soundEnd, std::atof(line.c_str()) + std::atof(line.c_str() + comma + 1));
  }
  const double expectedEnd = static_cast<double>(framesWritten_) * static_cast<double>(rate_.denominator) /
                             static_cast<double>(rate_.numerator);
  if (videoFrames != framesWritten_ || std::abs(soundEnd - expectedEnd) > kSoundLengthSlackSeconds) {
    char found[160];
    std::snprintf(found, sizeof found, "%lld frames and %.3f s of sound, not %lld and %.3f s",
                  static_cast<long long>(std::max<int64_t>(videoFrames, 0)), std::max(soundEnd, 0.0),
                  static_cast<long long>(framesWritten_), expectedEnd);
    fail("the video " + options_.ffmpeg + " made holds " + found);
  }
}

void VideoRecorder::refuseTarget() const {
  struct stat existing;
  if (::lstat(target_.c_str(), &existing) != 0) return;
  if (S_ISDIR(existing.st_mode)) fail(target_.string() + ": is a directory");
  if (!options_.replace) fail(target_.string() + ": the file exists (--force replaces it)");
}

void VideoRecorder::putInPlace() const {
  if (options_.replace) {
    std::error_code error;
    std::filesystem::rename(video_, target_, error);
    if (error) fail(target_.string() + ": " + error.message());
    return;
  }
  // A new name for the file, made only if no file of that name has
  // appeared since the start; then the working name goes.
  if (::link(video_.c_str(), target_.c_str()) != 0) {
    if (errno == EEXIST) fail(target_.string() + ": a file of that name appeared while recording; it was kept");
    fail(target_.string() + ": " + std::strerror(errno));
  }
  ::unlink(video_.c_str());
}

std::string VideoRecorder::summary() const {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(target_, error);
  char text[128];
  std::snprintf(text, sizeof text, ": %lld frames at %g fps (%.1f s), %.1f MB", static_cast<long long>(framesWritten_),
                static_cast<double>(rate_.numerator) / rate_.denominator,
                static_cast<double>(framesWritten_) * rate_.denominator / rate_.numerator,
                error ? 0.0 : static_cast<double>(bytes) / 1e6);
  return "wrote " + target_.string() + text;
}

void VideoRecorder::fail(const std::string& what) const { throw ProgramEnd{1, "cannot record: " + what}; }

void VideoRecorder::ffmpegFailed(const std::string& reason) const {
  const std::string said = encoder_->lastErrorLine();
  fail(options_.ffmpeg + " failed (" + reason + ")" + (said.empty() ? "" : ": " + said));
}

void VideoRecorder::removeWorkDirectory() {
  encoder_.reset();
  folder_.reset();
}

}  // namespace vantrel
