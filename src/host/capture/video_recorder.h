#pragma once
// Records what the headless host shows and plays into a video file with
// sound, through the ffmpeg program: one frame per retrace at exactly
// 700863/10000 frames per second, at the quality and size asked for, and
// the music at 44,100 Hz stereo, both taken from the same run as the show's
// timeline.
//
// The pictures are encoded while the show runs, handed to ffmpeg on its
// standard input in their smallest exact form: the 320x200 picture itself
// (ffmpeg enlarges it), or the rare text screen already at the video's
// size. The sound is kept in a raw file beside them and joined
// with the finished picture in a second, quick pass. One stream per
// process, so the two can never wait on each other. Everything is written
// into a private directory next to the target and the file is moved into
// place only when complete: a failed or interrupted recording leaves
// nothing that looks like a video. An existing file is replaced only when
// asked for, and never one that appears while the show is rendered.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/capture/child_process.h"
#include "host/capture_sink.h"
#include "host/recording_settings.h"
#include "host/rgb_frame.h"
#include "host/sharp_scaler.h"

namespace vantrel {

class VideoRecorder : public CaptureSink {
 public:
  // Starts recording into `target`, whose extension picks the container
  // (.mp4, .mov or .mkv). `ffmpeg` is the program run (looked up in PATH).
  // An existing target is refused unless `replace`; a directory always.
  // An encoder that takes no data for `stallLimit` ends the recording.
  // Throws ProgramEnd (status 1, one line) when recording cannot start.
  explicit VideoRecorder(std::filesystem::path target, RecordingSettings settings = {},
                         std::string ffmpeg = "ffmpeg", bool replace = false,
                         std::chrono::milliseconds stallLimit = std::chrono::seconds(30));
  // Without finish(), the partial recording is thrown away.
  ~VideoRecorder() override;

  void frame(int64_t retrace, const Frame& picture) override;
  void audio(const int16_t* samples, size_t frames, int channels) override;
  void audioStarted(int64_t clockNs, const AudioFormat& format) override;

  // Ends the picture, adds the sound (silence wherever no music played) and
  // puts the file in place. Throws ProgramEnd (status 1, one line) on failure.
  void finish();

  int64_t framesWritten() const { return framesWritten_; }

 private:
  [[noreturn]] void fail(const std::string& what) const;
  [[noreturn]] void ffmpegFailed(const ChildProcess& ffmpeg, const std::string& reason) const;
  void refuseTarget() const;
  void putInPlace(const std::filesystem::path& joined) const;
  void startEncoder();
  void renderPicture(int64_t retrace, const Frame& picture);
  void writeFrame();
  void writeAudioBytes(const void* data, size_t bytes);
  void padAudioTo(int64_t sampleFrames);
  void removeWorkDirectory();

  std::filesystem::path target_;
  RecordingSettings settings_;
  std::string ffmpeg_;
  bool replace_;
  std::chrono::milliseconds stallLimit_;
  bool mp4Family_ = false;  // .mp4 or .mov rather than .mkv
  std::filesystem::path work_;
  std::optional<ChildProcess> encoder_;
  std::FILE* sound_ = nullptr;
  AudioFormat soundFormat_;
  int64_t soundFrames_ = 0;  // sample frames in the sound file
  RgbFrame picture_, textScreen_;
  SharpScaler textScaler_;
  std::vector<uint8_t> frame_;  // picture_ as ffmpeg takes it
  int64_t framesWritten_ = 0;
};

}  // namespace vantrel
