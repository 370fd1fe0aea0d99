// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a recording is for and how large its picture is, and how ffmpeg is
// told so: the scaling from the pictures the recorder hands over (320x200,
// or the text screen already at the video's size) to the video's size, and
// the encoder's settings.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

enum class RecordQuality {
  Archive,  // lossless: the decoded pixels are the show's own
  High,     // visually lossless, the default
  Share,    // small, for sending around
};

enum class RecordSize {
  Standard,  // 1600x1200: each pixel a 5x6 block
  Uhd,       // 2880x2160 for upload sites: 9 wide, 10.8 tall, seams blended
  Native,    // 320x200, shown 4:3 through its stored pixel aspect
};

struct RecordingSettings {
  RecordQuality quality = RecordQuality::High;
  RecordSize size = RecordSize::Standard;
};

// The names used on the command line ("archive", "1600x1200", ...).
std::optional<RecordQuality> recordQualityNamed(std::string_view name);
std::optional<RecordSize> recordSizeNamed(std::string_view name);

struct VideoGeometry {
  int width, height;
  int pixelAspectNum, pixelAspectDen;  // of one stored pixel, for a 4:3 picture
};
VideoGeometry geometryOf(RecordSize size);

// ffmpeg's -vf chain from the handed-over pictures to the stored ones.
std::string scaleFilter(const RecordingSettings& settings);
// ffmpeg's arguments for the picture's encoder, with the colour tags.
std::vector<std::string> videoEncoderArgs(RecordQuality quality);

}  // namespace vantrel
