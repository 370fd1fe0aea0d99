// The pictures handed to the video encoder: BT.601 limited-range luma per
// pixel, then the blue and the red difference of each 2x2 block's mean.
#include "host/capture/yuv420_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00,
                   kBlue = 0xFF0000FF;

TEST(Yuv420Frame, LumaPerPixelThenEachBlocksBlueAndRedDifference) {
  // Blocks: red | white over black
  //         blue | green beside black
  const RgbFrame picture{4, 4,
                         {kRed, kRed, kWhite, kWhite,  //
                          kRed, kRed, kBlack, kBlack,  //
                          kBlue, kBlue, kGreen, kBlack,  //
                          kBlue, kBlue, kGreen, kBlack}};
  std::vector<uint8_t> out;
  convertToYuv420(picture, out);
  const std::vector<uint8_t> expected = {
      82,  82,  235, 235,  //
      82,  82,  16,  16,   //
      41,  41,  144, 16,   //
      41,  41,  144, 16,   //
      90,  128, 240, 91,   // blue difference: red, grey, blue, dark green
      240, 128, 110, 81,   // red difference
  };
  EXPECT_EQ(out, expected);
}

TEST(Yuv420Frame, AWholeVideoFrameTakesOneAndAHalfBytesAPixel) {
  const RgbFrame picture{1600, 1200, std::vector<uint32_t>(1600 * 1200, kWhite)};
  std::vector<uint8_t> out(7);
  convertToYuv420(picture, out);
  ASSERT_EQ(out.size(), 1600u * 1200u * 3 / 2);
  EXPECT_EQ(out[1600 * 1200 - 1], 235);
  EXPECT_EQ(out[1600 * 1200], 128);
  EXPECT_EQ(out.back(), 128);
}

}  // namespace
}  // namespace vantrel
