// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/capture/recording_settings.h"

#include <cctype>
#include <filesystem>

#include "host/host.h"

namespace vantrel {

std::optional<RecordQuality> recordQualityNamed(std::string_view name) {
  if (name == "archive") return RecordQuality::Archive;
  if (name == "high") return RecordQuality::High;
  if (name == "share") return RecordQuality::Share;
  if (name == "web") return RecordQuality::Web;
  return std::nullopt;
}

std::optional<RecordSize> recordSizeNamed(std::string_view name) {
  if (name == "1280x800") return RecordSize::Blocks;
  if (name == "1600x1200") return RecordSize::Standard;
  if (name == "2160p") return RecordSize::Uhd;
  if (name == "1080p") return RecordSize::Hd;
  if (name == "native") return RecordSize::Native;
  if (name == "1920x1080") return RecordSize::StudyHd;
  if (name == "3840x2160") return RecordSize::StudyUhd;
  return std::nullopt;
}

std::optional<RecordFrameRate> recordFrameRateNamed(std::string_view name) {
  if (name == "70") return RecordFrameRate::Show;
  if (name == "60") return RecordFrameRate::Sixty;
  if (name == "50") return RecordFrameRate::Fifty;
  return std::nullopt;
}

std::optional<Container> containerNamed(std::string_view fileName) {
  std::string extension = std::filesystem::path(fileName).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".mkv") return Container::Matroska;
  if (extension == ".mp4" || extension == ".mov") return Container::Mp4Family;
  return std::nullopt;
}

RecordSize defaultSizeOf(RecordQuality quality) {
  // A lossless 1600x1200 picture is several times larger than the 320x200
  // one it repeats. The lossy ones keep whole 4x4 blocks: on the 2x2 grid
  // of 4:2:0 each chroma sample lies inside one pixel of the show, so no
  // colour bleeds across a pixel's edge, and each 16x16 macroblock holds
  // exactly 4x4 pixels of the show, which the encoder finds in far fewer
  // bits than pixels cut by the blocks' edges.
  return quality == RecordQuality::Archive ? RecordSize::Native : RecordSize::Blocks;
}

RecordFrameRate defaultFrameRateOf(RecordQuality quality) {
  // What every screen and upload site plays without converting it.
  return quality == RecordQuality::Share || quality == RecordQuality::Web ? RecordFrameRate::Sixty
                                                                          : RecordFrameRate::Show;
}

VideoGeometry geometryOf(RecordSize size) {
  switch (size) {
    case RecordSize::Uhd: return {2880, 2160, 1, 1};
    case RecordSize::Hd: return {1440, 1080, 1, 1};
    case RecordSize::Native: return {320, 200, 5, 6};
    case RecordSize::Blocks: return {1280, 800, 5, 6};
    case RecordSize::StudyHd: return {1920, 1080, 1, 1};
    case RecordSize::StudyUhd: return {3840, 2160, 1, 1};
    case RecordSize::Standard: break;
  }
  return {1600, 1200, 1, 1};
}

bool isStudySize(RecordSize size) { return size == RecordSize::StudyHd || size == RecordSize::StudyUhd; }

FrameRate frameRateOf(RecordFrameRate rate) {
  switch (rate) {
    case RecordFrameRate::Sixty: return {60, 1};
    case RecordFrameRate::Fifty: return {50, 1};
    case RecordFrameRate::Show: break;
  }
  return {kRefreshNumerator, kRefreshDenominator};
}

std::string scaleFilter(const RecordingSettings& settings) {
  if (settings.view == RecordView::WithStudy) {
    // The frames come at their size, the picture already scaled by the
    // sharp rule beside the panels: only the colours are converted, 4:2:0
    // as below.
    return settings.quality == RecordQuality::Archive
               ? "format=rgb24,setsar=1"
               : "scale=out_color_matrix=bt601:out_range=tv,format=yuv444p,scale=flags=area,format=yuv420p,setsar=1";
  }
  const VideoGeometry g = geometryOf(settings.size);
  const std::string width = std::to_string(g.width), height = std::to_string(g.height);
  // Each picture (320x200, or the 720x400 text screen) first grows by the
  // largest whole factor that fits, by repeating pixels. Where that falls
  // short of the size, linear filtering takes it the rest of the way,
  // which blends only the seams between source pixels: the window's sharp
  // rule. A picture already at the size passes both unchanged.
  const std::string enlarge = "scale=w=iw*floor(" + width + "/iw):h=ih*floor(" + height + "/ih):flags=neighbor," +
                              "scale=" + width + ":" + height + ":flags=bilinear";
  std::string chain;
  if (settings.quality == RecordQuality::Archive) {
    chain = "format=rgb24," + enlarge;
  } else {
    // BT.601 in limited range (as the tags say) at the small size, where it
    // is cheap; 4:2:0 only at the final size, each chroma sample the mean
    // of its 2x2 pixels, so colour edges stay on the blocks' edges.
    chain = "scale=out_color_matrix=bt601:out_range=tv,format=yuv444p," + enlarge + ",scale=flags=area,format=yuv420p";
  }
  return chain + ",setsar=" + std::to_string(g.pixelAspectNum) + "/" + std::to_string(g.pixelAspectDen);
}

std::vector<std::string> videoEncoderArgs(const RecordingSettings& settings) {
  std::vector<std::string> args;
  switch (settings.quality) {
    case RecordQuality::Archive:
      // x264's lossless mode on the RGB pixels themselves: no colour
      // conversion to round, and far smaller than an intra-only codec on
      // pictures that mostly move rather than change.
      // Its medium preset finds the same pixels in far fewer bytes than the
      // fastest one.
      return {"-c:v", "libx264rgb", "-qp", "0", "-preset", "medium"};
    case RecordQuality::High:
    case RecordQuality::Share:
      // x264's medium preset halves the file of its faster ones on these
      // pictures. Tuned for SSIM (no psychovisual tricks): the pictures are
      // flat blocks, not film. H.264 4:2:0 plays in every browser and phone.
      args = {"-c:v",  "libx264", "-preset", "medium",
              "-tune", "ssim",    "-crf",    settings.quality == RecordQuality::High ? "14" : "27"};
      break;
    case RecordQuality::Web:
      // SVT-AV1 keeps more of the single-pixel detail than x264 at the
      // same size; at preset 10 it still records faster than real time.
      args = {"-c:v", "libsvtav1", "-preset", "10", "-crf", "48"};
      break;
  }
  // The colours as the conversion made them, so players read them so.
  args.insert(args.end(), {"-colorspace", "smpte170m", "-color_primaries", "smpte170m", "-color_trc", "smpte170m",
                           "-color_range", "tv"});
  return args;
}

std::vector<std::string> audioEncoderArgs(RecordQuality quality, Container container) {
  // An archive keeps every sample: FLAC in Matroska, ALAC in mp4 and mov.
  if (quality == RecordQuality::Archive)
    return container == Container::Matroska ? std::vector<std::string>{"-c:a", "flac"}
                                            : std::vector<std::string>{"-c:a", "alac"};
  // A small file has small sound too, in any container.
  if (quality == RecordQuality::Share || quality == RecordQuality::Web) return {"-c:a", "aac", "-b:a", "128k"};
  return container == Container::Matroska ? std::vector<std::string>{"-c:a", "flac"}
                                          : std::vector<std::string>{"-c:a", "aac", "-b:a", "192k"};
}

}  // namespace vantrel
