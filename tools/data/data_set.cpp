#include "data/data_set.h"

#include "data/driver_pack.h"

namespace vantrel::data {

std::vector<DataFile> buildDataSet() {
  return {
      {"Vantrel.002", buildDriverPack()},
  };
}

}  // namespace vantrel::data
