#include "data/data_set.h"

#include "data/driver_pack.h"
#include "data/gdm_writer.h"
#include "data/pictures.h"
#include "data/song.h"

namespace vantrel::data {

std::vector<DataFile> buildDataSet() {
  return {
      {"Vantrel.000", memoryImage(menuPicture())},
      {"Vantrel.001", menuPalette()},
      {"Vantrel.002", buildDriverPack()},
      {"Vantrel.003", writeGdm(composeSong())},
      {"Vantrel.004", memoryImage(logoPicture())},
      {"Vantrel.005", memoryImage(ringsPicture())},
      {"Vantrel.006", memoryImage(spiralPicture())},
      {"Vantrel.007", memoryImage(bandsPicture())},
      {"Vantrel.008", memoryImage(closingPicture())},
      {"Vantrel.009", memoryImage(openingPicture())},
  };
}

}  // namespace vantrel::data
