// SPDX-License-Identifier: GPL-2.0-or-later
// Measures how the pictures drawn for the turning scene palette read: for
// each of scene 2's, the turns (of 256) at which its subject shows another
// hue than the ground round it, and the mean index step inside its
// regions; for the closing picture, the steps inside its land and lake.
// With a folder, it also writes a contact sheet of each at three turns.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/figure_ground.h"
#include "data/pictures.h"
#include "host/picture/png_writer.h"

namespace {

constexpr int kReach = 12;      // pixels of ground round the subject that count
constexpr int kRegionEdge = 8;  // larger steps between neighbours are edges
constexpr std::array<int, 3> kSheetTurns = {0, 85, 170};

// The colour the scene palette shows at `index` once it has turned by `turn`.
uint32_t sceneColour(int index, int turn) {
  const int entry = (index + turn) & 0xFF, place = entry % 64;
  const int level = (place < 32 ? 2 * place : 2 * (63 - place)) * 255 / 63;
  const uint32_t grey = 0xFF000000u | level << 16 | level << 8 | level;
  constexpr std::array<uint32_t, 4> kShifts = {0, 16, 8, 0};
  return entry < 64 ? grey : 0xFF000000u | static_cast<uint32_t>(level) << kShifts[static_cast<size_t>(entry / 64)];
}

bool writeSheet(const std::filesystem::path& path, const vantrel::data::Picture& picture) {
  vantrel::RgbFrame sheet;
  sheet.resize(vantrel::data::kPictureWidth * static_cast<int>(kSheetTurns.size()), vantrel::data::kPictureHeight);
  for (size_t i = 0; i < kSheetTurns.size(); ++i)
    for (int y = 0; y < vantrel::data::kPictureHeight; ++y)
      for (int x = 0; x < vantrel::data::kPictureWidth; ++x)
        sheet.pixels[static_cast<size_t>(y) * sheet.width + i * vantrel::data::kPictureWidth + x] =
            sceneColour(picture.at(x, y), kSheetTurns[i]);
  std::string error;
  if (vantrel::writePng(path, sheet, error)) return true;
  std::fprintf(stderr, "vantrel-measure-pictures: %s\n", error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  struct Subject {
    const char* name;
    vantrel::data::Picture picture;
    vantrel::data::FigureMask figure;
  };
  const std::array<Subject, 3> subjects = {{
      {"flower", vantrel::data::flowerPicture(), vantrel::data::flowerBloom()},
      {"shell", vantrel::data::shellPicture(), vantrel::data::shellFigure()},
      {"boat", vantrel::data::boatPicture(), vantrel::data::boatFigure()},
  }};
  const vantrel::data::FigureMask kWhole(vantrel::data::kPictureBytes, true);
  for (const Subject& s : subjects) {
    std::printf("%s apart %d of 256 turns, step inside regions %.2f\n", s.name,
                vantrel::data::turnsFigureStandsApart(s.picture, s.figure, kReach),
                vantrel::data::meanStepInside(s.picture, kWhole, kRegionEdge, vantrel::data::Neighbours::AlongRows));
    if (argc > 1 && !writeSheet(std::filesystem::path(argv[1]) / (std::string(s.name) + ".png"), s.picture)) return 1;
  }
  const vantrel::data::Picture closing = vantrel::data::closingPicture();
  const vantrel::data::FigureMask land = vantrel::data::closingLand();
  std::printf("closing land and lake: step along rows %.2f, along columns %.2f\n",
              vantrel::data::meanStepInside(closing, land, kRegionEdge, vantrel::data::Neighbours::AlongRows),
              vantrel::data::meanStepInside(closing, land, kRegionEdge, vantrel::data::Neighbours::AlongColumns));
  if (argc > 1 && !writeSheet(std::filesystem::path(argv[1]) / "closing.png", closing)) return 1;
  return 0;
}
