// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/data_set.h"

#include "data/driver_pack.h"
#include "data/gdm_writer.h"
#include "data/pictures.h"
#include "data/song.h"
#include "show/data_file_names.h"

namespace vantrel::data {

// Builds each file of the set as a name paired with finished bytes. Pictures are drawn and then
// turned into bytes by memoryImage, the song is composed before writeGdm encodes it, and the
// palette and driver pack arrive as bytes already.
std::vector<DataFile> buildDataSet() {
  return {
      {kMenuPicture, memoryImage(menuPicture())},
      {kMenuPalette, menuPalette()},
      {kDriverPack, buildDriverPack()},
      {kModuleFile, writeGdm(composeSong())},
      {kLogoPicture, memoryImage(logoPicture())},
      {kScene2FirstPicture, memoryImage(flowerPicture())},
      {kScene2SecondPicture, memoryImage(shellPicture())},
      {kScene2ThirdPicture, memoryImage(boatPicture())},
      {kClosingPicture, memoryImage(closingPicture())},
      {kOpeningPicture, memoryImage(openingPicture())},
  };
}

}  // namespace vantrel::data
