// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Records what the headless host shows and plays into a video file with
// sound, through the ffmpeg program, in one pass: one frame per retrace at
// exactly 700863/10000 frames per second (or what the screen shows at 60
// or 50 a second, see display_timing.h), at the quality and size asked
// for, and the music at 44,100 Hz stereo, both taken from the same run as
// the show's timeline.
//
// One encoder process takes both: the pictures on its standard input in
// their smallest exact form (the 320x200 picture itself, or the 720x400
// text screen; ffmpeg enlarges them), the sound on a second pipe. The
// sound is handed over only as far as the pictures have gone, and never
// with a wait, so the encoder can never hold us in one pipe while it waits
// for the other. The encoder writes the one file, in a private directory
// next to the target (RecordingFolder); it is checked with ffprobe and moved into place only
// when it holds the whole recording: a failed or interrupted recording
// leaves nothing that looks like a video, and the disk never holds more
// than the video itself. An existing file is replaced only when asked for,
// and never one that appears while the show is rendered.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/capture/recording_folder.h"
#include "host/capture/recording_settings.h"
#include "host/capture_sink.h"
#include "host/os/child_process.h"
#include "host/picture/rgb_frame.h"
#include "host/picture/sharp_scaler.h"
#include "host/picture/study_frame.h"
#include "host/picture/study_frame_layout.h"

namespace vantrel {

struct RecorderOptions {
  std::string ffmpeg = "ffmpeg";  // the programs run, looked up in PATH
  std::string ffprobe = "ffprobe";
  bool replace = false;  // an existing target may be replaced
  // An encoder that takes no data for this long, or has not ended this
  // long after its input ended, is stuck: the recording ends.
  std::chrono::milliseconds waitLimit = std::chrono::seconds(30);
  // The music's format as the show will start it: the sound pipe's.
  AudioFormat sound;
};

class VideoRecorder : public CaptureSink {
 public:
  // Starts recording into `target`, whose extension picks the container
  // (.mp4, .mov or .mkv). An existing target is refused unless `replace`;
  // a directory always. Throws ProgramEnd (status 1, one line) when
  // recording cannot start.
  explicit VideoRecorder(std::filesystem::path target, RecordingSettings settings = {}, RecorderOptions options = {});
  // Without finish(), the partial recording is thrown away at once.
  ~VideoRecorder() override;

  // `frame` counts the video's frames (retraces at the show's rate).
  void frame(int64_t frame, const Frame& picture) override;
  void audio(const int16_t* samples, size_t frames, int channels) override;
  void audioStarted(int64_t clockNs, const AudioFormat& format) override;

  // Ends the picture and the sound (silence wherever no music played, as
  // long as the picture), checks the file and puts it in place. Throws
  // ProgramEnd (status 1, one line) on failure.
  void finish();

  int64_t framesWritten() const { return framesWritten_; }
  // After finish(), for the terminal: the file, its length and its size
  // ("wrote show.mkv: 952 frames at 70.0863 fps (13.6 s), 4.1 MB").
  std::string summary() const;

 private:
  [[noreturn]] void fail(const std::string& what) const;
  [[noreturn]] void ffmpegFailed(const std::string& reason) const;
  [[noreturn]] void encoderStoppedReading();
  [[noreturn]] void encoderStalled() const;
  void check(ChildProcess::WriteResult result);
  void refuseTarget() const;
  void putInPlace() const;
  void startEncoder();
  void renderPicture(int64_t frame, const Frame& picture);
  void writeFrame();
  int64_t soundFramesFor(int64_t videoFrames) const;
  void placeSilence(int64_t sampleFrames);
  void handOverSound();
  void verify() const;
  void removeWorkDirectory();

  std::filesystem::path target_;
  RecordingSettings settings_;
  RecorderOptions options_;
  FrameRate rate_;
  Container container_ = Container::Matroska;
  std::optional<RecordingFolder> folder_;
  std::filesystem::path video_;
  std::optional<ChildProcess> encoder_;
  RgbFrame picture_, textScreen_;
  SharpScaler textScaler_;
  std::optional<StudyFrameLayout> study_;  // with the study view: its frame
  StudyFramePainter studyPainter_;
  std::vector<uint8_t> frame_;  // picture_ as ffmpeg takes it
  int64_t framesWritten_ = 0;
  // The sound on the video's timeline: sample frames placed so far, those
  // of them not yet handed over, and music still to be skipped because it
  // began before the video did.
  int64_t soundPlaced_ = 0, soundHandedOver_ = 0, soundToSkip_ = 0;
  std::vector<int16_t> soundWaiting_;
};

}  // namespace vantrel
