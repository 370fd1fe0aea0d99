// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/recording_settings.h"

namespace vantrel {

std::optional<RecordQuality> recordQualityNamed(std::string_view name) {
  if (name == "archive") return RecordQuality::Archive;
  if (name == "high") return RecordQuality::High;
  if (name == "share") return RecordQuality::Share;
  return std::nullopt;
}

std::optional<RecordSize> recordSizeNamed(std::string_view name) {
  if (name == "1600x1200") return RecordSize::Standard;
  if (name == "2160p") return RecordSize::Uhd;
  if (name == "native") return RecordSize::Native;
  return std::nullopt;
}

VideoGeometry geometryOf(RecordSize size) {
  switch (size) {
    case RecordSize::Uhd: return {2880, 2160, 1, 1};
    case RecordSize::Native: return {320, 200, 5, 6};
    case RecordSize::Standard: break;
  }
  return {1600, 1200, 1, 1};
}

std::string scaleFilter(const RecordingSettings& settings) {
  const VideoGeometry g = geometryOf(settings.size);
  const std::string width = std::to_string(g.width), height = std::to_string(g.height);
  // Each picture first grows by the largest whole factor that fits, by
  // repeating pixels (pictures already at the video's size stay as they
  // are). Where that falls short of the size (2160 rows from 200), linear
  // filtering takes it the rest of the way, which blends only the seams
  // between source rows: the window's sharp rule.
  const std::string enlarge = "scale=w=iw*floor(" + width + "/iw):h=ih*floor(" + height + "/ih):flags=neighbor";
  const bool wholeFactor = g.width % 320 == 0 && g.height % 200 == 0;
  const std::string finish = wholeFactor ? "" : ",scale=" + width + ":" + height + ":flags=bilinear";
  std::string chain;
  if (settings.quality == RecordQuality::Archive) {
    chain = enlarge + finish + ",format=rgb24";
  } else {
    // BT.601 in limited range (as the tags say) at the small size, where it
    // is cheap; 4:2:0 only at the final size, each chroma sample the mean
    // of its 2x2 pixels, so colour edges stay on the blocks' edges.
    chain = "scale=out_color_matrix=bt601:out_range=tv,format=yuv444p," + enlarge + finish +
            ",scale=flags=area,format=yuv420p";
  }
  return chain + ",setsar=" + std::to_string(g.pixelAspectNum) + "/" + std::to_string(g.pixelAspectDen);
}

std::vector<std::string> videoEncoderArgs(RecordQuality quality) {
  if (quality == RecordQuality::Archive)
    // x264's lossless mode on the RGB pixels themselves: no colour
    // conversion to round, and far smaller than an intra-only codec on
    // pictures that mostly move rather than change.
    return {"-c:v", "libx264rgb", "-qp", "0", "-preset", "ultrafast"};
  // With the pipe no longer the bound, x264's medium preset pays: half the
  // size of superfast at the same look on these pictures. Tuned for SSIM
  // (no psychovisual tricks): the pictures are flat blocks, not film.
  std::vector<std::string> args = {"-c:v", "libx264", "-preset", "medium", "-tune", "ssim", "-crf",
                                   quality == RecordQuality::High ? "21" : "24"};
  // The colours as the conversion made them, so players read them so.
  args.insert(args.end(), {"-colorspace", "smpte170m", "-color_primaries", "smpte170m", "-color_trc", "smpte170m",
                           "-color_range", "tv"});
  return args;
}

}  // namespace vantrel
