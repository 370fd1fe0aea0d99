// SPDX-License-Identifier: GPL-2.0-or-later
// Frame dumps: exactly the retraces asked for, each as a PNG through the DAC
// and as the raw shown bytes plus the DAC; a dump that cannot be written
// ends the run with one line.
#include "host/capture/frame_dumper.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "display/keyboard.h"
#include "display/vga.h"
#include "host/program_end.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Presents frames whose pixels and DAC depend on the retrace number to a FrameDumper, then reads
// the files back from a scratch directory and compares them. The directory is emptied of an
// earlier run's files but not created here, so the dumper has to make it. The content test draws
// the same pattern again as its reference. The last two tests put an obstacle in the path and
// expect a ProgramEnd, one from the constructor and one while frames are presented.
fs::path scratchDirectory(const std::string& name) {
  const fs::path dir = fs::path(VANTREL_TEST_TMP) / "frame_dumper" / name;
  fs::remove_all(dir);
  return dir;
}

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// A file that cannot be opened gives an empty vector, so callers check the size before indexing.
std::vector<uint8_t> bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Png {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

// Reads through libpng's simplified API. When the file cannot be opened the result stays 0 by 0,
// which the size checks catch before any pixel is indexed.
Png readPng(const fs::path& file) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Png png;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return png;
  // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from it: at 3 bytes a pixel,
  // 320 x 200 needs 192000.
  image.format = PNG_FORMAT_RGB;
  png.width = static_cast<int>(image.width);
  png.height = static_cast<int>(image.height);
  png.rgb.resize(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr);
  return png;
}

// Retrace k shows pixel i in colour (i + k) % 256 and DAC entry e as
// (e % 64, (e + k) % 64, 63 - e % 64).
void drawFrame(Vga& vga, int k) {
  // The cast wraps the sum at 256: in retrace 4, pixel 255 gets colour 3.
  for (int i = 0; i < Vga::kShownBytes; ++i) vga.frameBuffer()[i] = static_cast<uint8_t>(i + k);
  for (int e = 0; e < 256; ++e)
    vga.dac().setEntry(static_cast<uint8_t>(e), {static_cast<uint8_t>(e % 64), static_cast<uint8_t>((e + k) % 64),
                                                 static_cast<uint8_t>(63 - e % 64)});
}

void runFrames(FrameDumper& dumper, int count) {
  Vga vga;
  // A new Vga shows its text screen, and the dump would hold that picture instead of the pattern.
  vga.setGraphicsMode();
  for (int k = 0; k < count; ++k) {
    drawFrame(vga, k);
    dumper.frame(k, vga.frame());
  }
}

// The names are the whole expected content of the directory, so a surplus file fails as well as a
// missing one. A last of -1 runs to the end: from 8, ten frames leave 8 and 9.
struct RangeCase {
  int64_t first, last;
  std::set<std::string> names;
};

TEST(FrameDumper, WritesExactlyTheRetracesAsked) {
  const std::vector<RangeCase> cases = {
      {3,
       5,
       {"frame-000003.png", "frame-000003.raw", "frame-000004.png", "frame-000004.raw", "frame-000005.png",
        "frame-000005.raw"}},
      {0, 0, {"frame-000000.png", "frame-000000.raw"}},
      {8, -1, {"frame-000008.png", "frame-000008.raw", "frame-000009.png", "frame-000009.raw"}},
  };
  for (const RangeCase& c : cases) {
    const fs::path dir = scratchDirectory("range") / "made" / "on demand";
    FrameDumper dumper(dir, c.first, c.last);
    runFrames(dumper, 10);
    EXPECT_EQ(namesIn(dir), c.names) << c.first << "-" << c.last;
  }
}

TEST(FrameDumper, RawHoldsTheShownBytesThenTheDacAndPngShowsThemThroughIt) {
  const fs::path dir = scratchDirectory("content");
  FrameDumper dumper(dir, 4, 4);
  runFrames(dumper, 6);

  const std::vector<uint8_t> raw = bytesOf(dir / "frame-000004.raw");
  // 320 x 200 = 64000 shown bytes, then 256 DAC entries of 3 bytes, 768 more.
  ASSERT_EQ(raw.size(), 64768u);
  Vga expected;
  expected.setGraphicsMode();
  drawFrame(expected, 4);
  EXPECT_EQ(std::memcmp(raw.data(), expected.frameBuffer(), 64000), 0);
  for (int e : {0, 1, 100, 255}) {
    // Entries are stored red, green, blue in 6-bit values. Entry 100 starts at byte 64300 and
    // holds 36, 40, 27 in retrace 4; only green moves with the retrace, so it tells a DAC from the
    // wrong frame.
    EXPECT_EQ(raw[64000 + 3 * e], e % 64) << "entry " << e;
    EXPECT_EQ(raw[64000 + 3 * e + 1], (e + 4) % 64) << "entry " << e;
    EXPECT_EQ(raw[64000 + 3 * e + 2], 63 - e % 64) << "entry " << e;
  }

  const Png png = readPng(dir / "frame-000004.png");
  ASSERT_EQ(png.width, 320);
  ASSERT_EQ(png.height, 200);
  // Pixel (x, y) = byte 320y + x, colour (320y + x + 4) % 256.
  for (int i : {0, 1, 319, 320, 12345, 63999}) {
    // For pixel 12345 the colour is 12349 % 256 = 61, so the DAC gives 61, 1, 2 before widening to
    // 8 bits. Pixels 319 and 320 sit on either side of a row's end.
    const int e = (i + 4) % 256;
    EXPECT_EQ(png.rgb[3 * i], expand6to8(static_cast<uint8_t>(e % 64))) << "pixel " << i;
    EXPECT_EQ(png.rgb[3 * i + 1], expand6to8(static_cast<uint8_t>((e + 4) % 64))) << "pixel " << i;
    EXPECT_EQ(png.rgb[3 * i + 2], expand6to8(static_cast<uint8_t>(63 - e % 64))) << "pixel " << i;
  }
}

TEST(FrameDumper, TextScreenIsDumpedAtItsOwnSize) {
  const fs::path dir = scratchDirectory("text");
  FrameDumper dumper(dir, 0, 0);
  Vga vga;  // as DOS leaves it: the text screen
  vga.text().printLine("text");
  dumper.frame(0, vga.frame());
  const Png png = readPng(dir / "frame-000000.png");
  EXPECT_EQ(png.width, 720);
  EXPECT_EQ(png.height, 400);
  // The raw file keeps its graphics-mode size even though the PNG is 720 x 400.
  EXPECT_EQ(bytesOf(dir / "frame-000000.raw").size(), 64768u);
}

TEST(FrameDumper, DirectoryThatCannotBeMadeEndsWithOneLine) {
  const fs::path dir = scratchDirectory("blocked");
  fs::create_directories(dir.parent_path());
  // The temporary stream closes at the end of this statement, so a regular file already stands in
  // the way when the dumper tries to make a directory beneath it.
  std::ofstream(dir) << "a file where the directory should be";
  try {
    FrameDumper dumper(dir / "frames", 0, 10);
    FAIL() << "dumping into a path under a file";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    // Finding the text at position 0 makes this a prefix check; the reason after the last colon is
    // left open.
    EXPECT_EQ(end.report.rfind("cannot write frame dump: " + (dir / "frames").string() + ": ", 0), 0u) << end.report;
  }
}

TEST(FrameDumper, FrameThatCannotBeWrittenEndsWithOneLine) {
  const fs::path dir = scratchDirectory("unwritable");
  FrameDumper dumper(dir, 0, 10);
  fs::create_directories(dir / "frame-000002.raw");  // in the way of the raw file
  try {
    runFrames(dumper, 5);
    FAIL() << "a frame that could not be written went unreported";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.report.rfind("cannot write frame dump: " + (dir / "frame-000002.raw").string() + ": ", 0), 0u)
        << end.report;
  }
  // The exception leaves runFrames at retrace 2, so retrace 3 is never presented.
  EXPECT_FALSE(fs::exists(dir / "frame-000003.png"));
}

}  // namespace
}  // namespace vantrel
