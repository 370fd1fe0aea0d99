// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>

#include "display/vga.h"
#include "support/test_scratch.h"

namespace vantrel {
namespace {

TEST(Screenshot, TakesTheNextFreeNameAndLeavesOtherFilesAlone) {
  const auto dir = testing::freshDirForThisTest("screenshot");
  { std::ofstream(dir / "vantrel-0002.png") << "someone else's"; }
  Vga vga;
  vga.setGraphicsMode();
  vga.dac().setEntry(0, {63, 0, 0});
  // Both calls get the same counter. The first takes number 1; the second must find 2 taken on
  // disk and move on to 3.
  int next = 1;
  std::string error;
  const auto first = saveScreenshot(vga.frame(), 0, dir, next, error);
  const auto second = saveScreenshot(vga.frame(), 0, dir, next, error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_EQ(first->filename(), "vantrel-0001.png");
  EXPECT_EQ(second->filename(), "vantrel-0003.png");
  std::ifstream other(dir / "vantrel-0002.png");
  std::string content;
  std::getline(other, content);
  EXPECT_EQ(content, "someone else's");

  png_image image;
  // libpng's simplified API wants the struct zeroed and its version set before the read begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, first->c_str())) << image.message;
  // The file holds the 4:3 aspect frame, not the 320x200 screen.
  EXPECT_EQ(image.width, 1600u);
  EXPECT_EQ(image.height, 1200u);
  // Only the header was read, so the read state is still held and has to be released here.
  png_image_free(&image);
}

TEST(Screenshot, UnwritableDirectoryReportsAndLeavesNothing) {
  // The subdirectory is never created, so the save must fail, name the path in its error and not
  // create the directory itself.
  const auto dir = testing::freshDirForThisTest("screenshot") / "absent";
  Vga vga;
  int next = 1;
  std::string error;
  EXPECT_FALSE(saveScreenshot(vga.frame(), 0, dir, next, error));
  EXPECT_NE(error.find("absent"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
}  // namespace vantrel
