// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// --dump DIR --frames A-B: every picture the headless host presents at
// retraces A to B, for studying the show frame by frame, under the frame
// numbers of --trace:
//
//   DIR/frame-000123.png  the picture through the DAC, 320x200 (or the
//                         720x400 text screen); with the study view, the
//                         frame a video with it holds (study_frame.h)
//   DIR/frame-000123.raw  the 64,000 shown frame-buffer bytes, then the
//                         256 DAC entries as R,G,B (6-bit values), 64,768
//                         bytes in all
#include <cstdint>
#include <filesystem>
#include <optional>

#include "host/capture_sink.h"
#include "host/picture/rgb_frame.h"
#include "host/picture/study_frame.h"
#include "host/picture/study_frame_layout.h"

namespace vantrel {

class FrameDumper : public CaptureSink {
 public:
  static constexpr size_t kRawBytes = 64000 + 768;

  // `last` below 0: to the end of the run; `study`: the frame of the study
  // view the PNG files hold. Creates `dir` when missing; throws ProgramEnd
  // (status 1, one line) when it cannot.
  FrameDumper(std::filesystem::path dir, int64_t first, int64_t last,
              std::optional<StudyFrameLayout> study = std::nullopt);

  // Throws ProgramEnd (status 1, one line) when a file cannot be written.
  void frame(int64_t retrace, const Frame& picture) override;
  void audio(const int16_t*, size_t, int) override {}

 private:
  void writeRaw(const std::filesystem::path& path, const Frame& picture) const;

  std::filesystem::path dir_;
  int64_t first_, last_;
  std::optional<StudyFrameLayout> study_;
  StudyFramePainter studyPainter_;
  RgbFrame picture_;
};

}  // namespace vantrel
