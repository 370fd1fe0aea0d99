#include "host/capture/video_recorder.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "host/capture/ppm_frame.h"
#include "host/program_end.h"
#include "host/screen_renderer.h"

namespace vantrel {
namespace {

constexpr int kOutputSampleRate = 44100;
constexpr int kOutputChannels = 2;
const std::string kFrameRate = std::to_string(kRefreshNumerator) + "/" + std::to_string(kRefreshDenominator);

constexpr const char* kSampleFormat = std::endian::native == std::endian::little ? "s16le" : "s16be";

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string secondsText(std::chrono::milliseconds duration) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(duration.count()) / 1000);
  return text;
}

}  // namespace

VideoRecorder::VideoRecorder(std::filesystem::path target, RecordingSettings settings, std::string ffmpeg,
                             bool replace, std::chrono::milliseconds stallLimit)
    : target_(std::move(target)),
      settings_(settings),
      ffmpeg_(std::move(ffmpeg)),
      replace_(replace),
      stallLimit_(stallLimit) {
  refuseTarget();
  const std::string extension = lowerCase(target_.extension().string());
  if (extension == ".mp4" || extension == ".mov")
    mp4Family_ = true;
  else if (extension != ".mkv")
    fail(target_.string() + ": the name must end in .mkv, .mp4 or .mov");

  // A vanished ffmpeg must show as a failed write, not end the program.
  ::signal(SIGPIPE, SIG_IGN);

  const std::filesystem::path directory = target_.parent_path().empty() ? "." : target_.parent_path();
  std::string hidden = target_.filename().string();
  hidden.insert(0, 1, '.');
  hidden.append(".recording-XXXXXX");
  std::string pattern = (directory / hidden).string();
  if (!::mkdtemp(pattern.data())) fail(directory.string() + ": " + std::strerror(errno));
  work_ = pattern;
  try {
    startEncoder();
  } catch (...) {
    removeWorkDirectory();
    throw;
  }
}

void VideoRecorder::startEncoder() {
  sound_ = std::fopen((work_ / "sound.raw").c_str(), "wbe");
  if (!sound_) fail((work_ / "sound.raw").string() + ": " + std::strerror(errno));

  std::vector<std::string> args = {ffmpeg_, "-hide_banner", "-nostats", "-loglevel", "error",
                                   "-f", "image2pipe", "-c:v", "ppm", "-framerate", kFrameRate, "-i", "pipe:0",
                                   "-vf", scaleFilter(settings_)};
  for (std::string& arg : videoEncoderArgs(settings_.quality)) args.push_back(std::move(arg));
  // mp4 keeps the exact frame rate as its time scale.
  for (std::string arg : {std::string("-video_track_timescale"), std::to_string(kRefreshNumerator),
                          (work_ / "picture.mp4").string()})
    args.push_back(std::move(arg));
  std::string error;
  std::optional<ChildProcess> started = ChildProcess::start(args, true, error);
  if (!started) fail(ffmpeg_ + " could not be started (" + error + ")");
  encoder_.emplace(std::move(*started));
}

VideoRecorder::~VideoRecorder() { removeWorkDirectory(); }

void VideoRecorder::frame(int64_t retrace, const Frame& picture) {
  // Retraces with no picture handed over (loops that poll without waiting)
  // kept showing the last one.
  if (framesWritten_ > 0)
    while (framesWritten_ < retrace) writeFrame();
  renderPicture(retrace, picture);
  packPpm(picture_, frame_);
  while (framesWritten_ <= retrace) writeFrame();
}

void VideoRecorder::renderPicture(int64_t retrace, const Frame& picture) {
  const VideoGeometry video = geometryOf(settings_.size);
  if (picture.mode == FrameMode::Graphics) {
    renderScreen(picture, retrace, picture_);
    return;
  }
  // The 720x400 text screen fits no size by whole factors: at 1600x1200 as
  // screenshots show it, at other sizes by the window's sharp rule.
  if (video.width == 1600) {
    renderAspectFrame(picture, retrace, picture_);
    return;
  }
  renderScreen(picture, retrace, textScreen_);
  picture_.resize(video.width, video.height);
  textScaler_.scale(textScreen_, video.width, video.height, picture_.pixels.data(), video.width);
}

void VideoRecorder::writeFrame() {
  switch (encoder_->write(frame_.data(), frame_.size(), stallLimit_)) {
    case ChildProcess::WriteResult::Written:
      break;
    case ChildProcess::WriteResult::Closed:
      ffmpegFailed(*encoder_, encoder_->finish().value_or(std::string("stopped reading: ") + std::strerror(EPIPE)));
    case ChildProcess::WriteResult::Stalled:
      fail(ffmpeg_ + " took no picture data for " + secondsText(stallLimit_) + "; it is stuck");
  }
  ++framesWritten_;
}

void VideoRecorder::audioStarted(int64_t clockNs, const AudioFormat& format) {
  soundFormat_ = format;
  // The music's sample 0 plays at clockNs: silence up to there.
  padAudioTo(clockNs * format.sampleRate / 1'000'000'000);
}

void VideoRecorder::audio(const int16_t* samples, size_t frames, int channels) {
  writeAudioBytes(samples, frames * static_cast<size_t>(channels) * sizeof(int16_t));
  soundFrames_ += static_cast<int64_t>(frames);
}

void VideoRecorder::padAudioTo(int64_t sampleFrames) {
  static const std::array<int16_t, 4096> silence{};
  const int64_t perFrame = soundFormat_.channels;
  while (soundFrames_ < sampleFrames) {
    const int64_t frames = std::min<int64_t>(sampleFrames - soundFrames_, silence.size() / perFrame);
    writeAudioBytes(silence.data(), static_cast<size_t>(frames * perFrame) * sizeof(int16_t));
    soundFrames_ += frames;
  }
}

void VideoRecorder::writeAudioBytes(const void* data, size_t bytes) {
  if (std::fwrite(data, 1, bytes, sound_) != bytes)
    fail((work_ / "sound.raw").string() + ": " + std::strerror(errno));
}

void VideoRecorder::finish() {
  if (auto failure = encoder_->finish()) ffmpegFailed(*encoder_, *failure);

  // The sound lasts exactly as long as the picture.
  const int64_t soundLength = framesWritten_ * kRefreshDenominator * soundFormat_.sampleRate / kRefreshNumerator;
  padAudioTo(soundLength);
  const bool closed = std::fclose(sound_) == 0;
  sound_ = nullptr;
  std::error_code error;
  if (closed)
    std::filesystem::resize_file(work_ / "sound.raw",
                                 static_cast<uintmax_t>(soundLength * soundFormat_.channels) * sizeof(int16_t), error);
  if (!closed || error) fail((work_ / "sound.raw").string() + ": " + (closed ? error.message() : std::strerror(errno)));

  const std::filesystem::path joined = work_ / ("joined" + lowerCase(target_.extension().string()));
  std::vector<std::string> args = {
      ffmpeg_, "-hide_banner", "-nostats", "-loglevel", "error",
      "-i", (work_ / "picture.mp4").string(),
      "-f", kSampleFormat, "-ar", std::to_string(soundFormat_.sampleRate),
      "-ac", std::to_string(soundFormat_.channels), "-i", (work_ / "sound.raw").string(),
      "-map", "0:v", "-map", "1:a", "-c:v", "copy",
      "-ar", std::to_string(kOutputSampleRate), "-ac", std::to_string(kOutputChannels)};
  // An archive keeps every sample: FLAC in Matroska, ALAC in mp4 and mov.
  const bool lossless = settings_.quality == RecordQuality::Archive;
  if (mp4Family_) {
    if (lossless)
      for (const char* arg : {"-c:a", "alac"}) args.emplace_back(arg);
    else
      for (const char* arg : {"-c:a", "aac", "-b:a", "192k"}) args.emplace_back(arg);
    args.emplace_back("-video_track_timescale");
    args.push_back(std::to_string(kRefreshNumerator));
  } else {
    for (const char* arg : {"-c:a", "flac"}) args.emplace_back(arg);
  }
  args.push_back(joined.string());
  std::string startError;
  std::optional<ChildProcess> joiner = ChildProcess::start(args, false, startError);
  if (!joiner) fail(ffmpeg_ + " could not be started (" + startError + ")");
  if (auto failure = joiner->finish()) ffmpegFailed(*joiner, *failure);

  putInPlace(joined);
  removeWorkDirectory();
}

void VideoRecorder::refuseTarget() const {
  struct stat existing;
  if (::lstat(target_.c_str(), &existing) != 0) return;
  if (S_ISDIR(existing.st_mode)) fail(target_.string() + ": is a directory");
  if (!replace_) fail(target_.string() + ": the file exists (--force replaces it)");
}

void VideoRecorder::putInPlace(const std::filesystem::path& joined) const {
  if (replace_) {
    std::error_code error;
    std::filesystem::rename(joined, target_, error);
    if (error) fail(target_.string() + ": " + error.message());
    return;
  }
  // A new name for the file, made only if no file of that name has
  // appeared since the start; then the working name goes.
  if (::link(joined.c_str(), target_.c_str()) != 0) {
    if (errno == EEXIST) fail(target_.string() + ": a file of that name appeared while recording; it was kept");
    fail(target_.string() + ": " + std::strerror(errno));
  }
  ::unlink(joined.c_str());
}

void VideoRecorder::fail(const std::string& what) const {
  throw ProgramEnd{1, "cannot record: " + what};
}

void VideoRecorder::ffmpegFailed(const ChildProcess& ffmpeg, const std::string& reason) const {
  const std::string said = ffmpeg.lastErrorLine();
  fail(ffmpeg_ + " failed (" + reason + ")" + (said.empty() ? "" : ": " + said));
}

void VideoRecorder::removeWorkDirectory() {
  encoder_.reset();
  if (sound_) std::fclose(sound_);
  sound_ = nullptr;
  if (work_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(work_, ignored);
  work_.clear();
}

}  // namespace vantrel
