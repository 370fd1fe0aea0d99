// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a recording is for, how large its picture is and how many frames a
// second it has, and how ffmpeg is told so: the scaling from the pictures
// the recorder hands over (320x200, or the 720x400 text screen) to the
// video's size, and the encoders' settings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

enum class RecordQuality {
  Archive,  // lossless: the decoded pixels are the show's own
  High,     // visually lossless, the default
  Share,    // small, in H.264, for phones and messaging
  Web,      // share's size in AV1, for browsers and upload sites: sharper, slower to make
};

enum class RecordSize {
  Blocks,    // 1280x800: each pixel a 4x4 block, shown 4:3 through its stored 5:6 pixel aspect
  Standard,  // 1600x1200: each pixel a 5x6 block, square pixels for players that ignore the aspect
  Uhd,       // 2880x2160 for upload sites: 9 wide, 10.8 tall, seams blended
  Hd,        // 1440x1080: 4.5 wide, 5.4 tall, seams blended
  Native,    // 320x200, shown 4:3 through its stored pixel aspect
  // 16:9 frames for the study view: the picture and the panels share them.
  StudyHd,   // 1920x1080
  StudyUhd,  // 3840x2160
};

enum class RecordFrameRate {
  Show,   // one frame per retrace, 70.0863 a second
  Sixty,  // what the screen shows at the middle of each 60th of a second
  Fifty,
};

enum class RecordView {
  Picture,    // the show's picture alone
  WithStudy,  // the study view's panels beside it (see study_frame_layout.h)
};

struct RecordingSettings {
  RecordQuality quality = RecordQuality::High;
  RecordSize size = RecordSize::Blocks;
  RecordFrameRate frameRate = RecordFrameRate::Show;
  RecordView view = RecordView::Picture;
};

// The names used on the command line ("archive", "1280x800", "60", ...).
std::optional<RecordQuality> recordQualityNamed(std::string_view name);
std::optional<RecordSize> recordSizeNamed(std::string_view name);
std::optional<RecordFrameRate> recordFrameRateNamed(std::string_view name);

// What a quality is when no size or rate is asked for.
RecordSize defaultSizeOf(RecordQuality quality);
RecordFrameRate defaultFrameRateOf(RecordQuality quality);

struct VideoGeometry {
  int width, height;
  int pixelAspectNum, pixelAspectDen;  // of one stored pixel, for a 4:3 picture
};
// The picture's part of the frame; for the study view's own sizes, the
// whole frame.
VideoGeometry geometryOf(RecordSize size);
// A size made for the study view, which holds the picture and the panels.
bool isStudySize(RecordSize size);

// Frames per second as an exact fraction.
struct FrameRate {
  int64_t numerator, denominator;
};
FrameRate frameRateOf(RecordFrameRate rate);

// ffmpeg's -vf chain from the handed-over pictures to the stored ones.
std::string scaleFilter(const RecordingSettings& settings);
// ffmpeg's arguments for the picture's encoder, with the colour tags.
std::vector<std::string> videoEncoderArgs(const RecordingSettings& settings);
// ffmpeg's arguments for the sound's encoder in this container.
enum class Container { Matroska, Mp4Family };
std::vector<std::string> audioEncoderArgs(RecordQuality quality, Container container);
// The container a video file's name asks for by its extension (.mkv, .mp4,
// .mov, in any case); nothing for any other name.
std::optional<Container> containerNamed(std::string_view fileName);
inline constexpr const char* kRecordNameForms = "a name ending in .mkv, .mp4 or .mov";

}  // namespace vantrel
