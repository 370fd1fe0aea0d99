// SPDX-License-Identifier: GPL-2.0-or-later
// The data directory: names found without regard to case, byte files read
// by 1-based position, handles, and the memory-image picture loader.
#include "display/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "display/vga.h"
#include "host/program_end.h"
#include "support/test_scratch.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh directory, filled by write and writePicture and removed afterwards, and
// reads it back through DataFiles, ByteFile and loadPicture. Pictures are loaded into frame_,
// which starts out filled with 0xEE, so a test can tell copied bytes from untouched ones. Loads
// that must fail go through loadFailure, which catches the ProgramEnd and returns it for its
// status and report to be checked.
class DataDir : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::freshDirForThisTest("data_files"); }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The stream is closed when write returns, so the bytes are in the file before a test reads
    // it.
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A memory-image file: type mark, segment, offset, length, then the bytes.
  void writePicture(const std::string& name, uint16_t length, size_t bytesPresent) {
    // Words are stored low byte first: segment 0xA000 becomes 00 A0, and length 64000 (0xFA00)
    // becomes 00 FA. The declared length and the bytes actually present are separate parameters,
    // so that a file can hold more or fewer than it claims.
    std::vector<uint8_t> file = {0xFD, 0x00, 0xA0, 0x00, 0x00, uint8_t(length & 0xFF), uint8_t(length >> 8)};
    // The pattern runs 1, 8, 15, 22 and so on, modulo 256. Neighbouring bytes differ, so a copy
    // shifted by one position would show.
    for (size_t i = 0; i < bytesPresent; ++i) file.push_back(static_cast<uint8_t>(i * 7 + 1));
    write(name, file);
  }
  ProgramEnd loadFailure(const std::string& name) {
    try {
      loadPicture(files(), name, frame_.data());
    } catch (const ProgramEnd& end) {
      return end;
    }
    // FAIL cannot be used here because it returns without a value. This marks the test as failed,
    // and the caller goes on with a default ProgramEnd.
    ADD_FAILURE() << name << " loaded";
    return {};
  }
  DataFiles files() const { return DataFiles(dir_); }

  fs::path dir_;
  // The array spans the whole window, so even index 65535 can be checked after the longest
  // picture.
  std::array<uint8_t, Vga::kWindowBytes> frame_ = [] {
    std::array<uint8_t, Vga::kWindowBytes> f;
    f.fill(0xEE);
    return f;
  }();
};

TEST_F(DataDir, NamesMatchWithoutRegardToCase) {
  write("vantrel.009", {1});
  write("VANTREL.003", {2});
  for (const char* name : {"Vantrel.009", "VANTREL.009", "vantrel.009", "vAnTrEl.009"}) {
    auto found = files().find(name);
    ASSERT_TRUE(found) << name;
    // The path found carries the name as it is spelled on disk, not as it was asked for.
    EXPECT_EQ(found->filename(), "vantrel.009") << name;
  }
  EXPECT_EQ(files().find("vantrel.003")->filename(), "VANTREL.003");
  EXPECT_FALSE(files().find("Vantrel.008"));
  // The whole name must match: this one is a prefix of both files present and still finds nothing.
  EXPECT_FALSE(files().find("Vantrel.00"));
}

TEST_F(DataDir, DirectoriesAreNotFiles) {
  fs::create_directory(dir_ / "vantrel.004");
  EXPECT_FALSE(files().find("Vantrel.004"));
  EXPECT_EQ(loadFailure("Vantrel.004").status, 1);
}

TEST_F(DataDir, MissingDirectoryFindsNothing) { EXPECT_FALSE(DataFiles(dir_ / "absent").find("Vantrel.000")); }

TEST_F(DataDir, ByteFileReadsFromPositionOne) {
  write("vantrel.003", {10, 20, 30});
  ByteFile file(files(), "Vantrel.003", kPaletteLimit);
  ASSERT_TRUE(file.opened());
  EXPECT_EQ(file.byteAt(1), 10);
  EXPECT_EQ(file.byteAt(3), 30);
  // Positions outside 1 to 3 read as 0, the same as a stored zero byte would. Whether the file
  // exists is therefore asked through opened().
  EXPECT_EQ(file.byteAt(4), 0);
  EXPECT_EQ(file.byteAt(0), 0);
  EXPECT_FALSE(ByteFile(files(), "Vantrel.002", kPaletteLimit).opened());
}

TEST_F(DataDir, HandlesOpenByNameAndCloseTogether) {
  write("vantrel.003", {'G', 'D', 'M'});
  // One object is kept for the whole test, since files() builds a new one on each call and the
  // handle is looked up and closed through this one.
  DataFiles data = files();
  const int handle = data.openHandle("Vantrel.003");
  // DOS gives handles 0 to 4 to the standard devices, so a program's own files start at 5.
  ASSERT_GE(handle, 5);
  ASSERT_NE(data.handle(handle), nullptr);
  EXPECT_EQ(std::fgetc(data.handle(handle)), 'G');
  EXPECT_EQ(data.openHandle("Vantrel.002"), -1);
  data.closeAll();
  EXPECT_EQ(data.handle(handle), nullptr);
}

TEST_F(DataDir, PictureCopiesItsBytesFromOffsetZero) {
  writePicture("vantrel.009", 64000, 64000);
  loadPicture(files(), "Vantrel.009", frame_.data());
  EXPECT_EQ(frame_[0], 1);
  EXPECT_EQ(frame_[1], 8);
  EXPECT_EQ(frame_[63999], uint8_t(63999 * 7 + 1));
  EXPECT_EQ(frame_[64000], 0xEE);  // past the picture: untouched
}

TEST_F(DataDir, PictureLengthIsTakenFromTheHeader) {
  writePicture("vantrel.005", 5, 9);  // extra bytes after the picture are ignored
  loadPicture(files(), "vantrel.005", frame_.data());
  // Five bytes are copied. The sixth in the file would be 36, so finding 0xEE there shows that the
  // header's length ended the copy, not the end of the file.
  EXPECT_EQ(std::vector<uint8_t>(frame_.begin(), frame_.begin() + 6), (std::vector<uint8_t>{1, 8, 15, 22, 29, 0xEE}));
}

TEST_F(DataDir, PictureOfLengthZeroLeavesTheFrameBuffer) {
  // A length of zero is a valid picture: the load succeeds and copies nothing.
  writePicture("vantrel.006", 0, 0);
  loadPicture(files(), "Vantrel.006", frame_.data());
  for (uint8_t b : frame_) ASSERT_EQ(b, 0xEE);
}

TEST_F(DataDir, LongestPictureFillsTheWindowButTheLastByte) {
  // 65535 is the largest length the 16-bit header field can hold, one less than the window.
  writePicture("vantrel.007", 65535, 65535);
  loadPicture(files(), "Vantrel.007", frame_.data());
  EXPECT_EQ(frame_[65534], uint8_t(65534 * 7 + 1));
  EXPECT_EQ(frame_[65535], 0xEE);
}

TEST_F(DataDir, MissingPictureReportsFileNotFound) {
  ProgramEnd end = loadFailure("Vantrel.008");
  EXPECT_EQ(end.status, 1);
  EXPECT_NE(end.report.find("Vantrel.008"), std::string::npos) << end.report;
  EXPECT_NE(end.report.find("File not found"), std::string::npos) << end.report;
}

TEST_F(DataDir, TruncatedPicturesEndTheProgram) {
  struct Case {
    uint16_t length;
    size_t present;
  };
  // A single missing byte is enough to end the program, as is a header with no picture behind it.
  for (const Case c : {Case{64000, 63999}, Case{64000, 0}, Case{1, 0}}) {
    writePicture("vantrel.009", c.length, c.present);
    ProgramEnd end = loadFailure("Vantrel.009");
    EXPECT_EQ(end.status, 1) << c.present << " of " << c.length;
    EXPECT_NE(end.report.find("Vantrel.009"), std::string::npos) << end.report;
    // The file exists, so its report must differ from that of a missing one.
    EXPECT_EQ(end.report.find("File not found"), std::string::npos) << end.report;
  }
}

TEST_F(DataDir, ShortHeaderEndsTheProgram) {
  // The header takes 7 bytes, so 6 is the longest file that is still too short. The filler is the
  // type mark, which leaves the length as the fault in the files of 1 and 6 bytes.
  for (size_t size : {0, 1, 6}) {
    write("vantrel.000", std::vector<uint8_t>(size, 0xFD));
    ProgramEnd end = loadFailure("Vantrel.000");
    EXPECT_EQ(end.status, 1) << size << " bytes";
    EXPECT_NE(end.report.find("Vantrel.000"), std::string::npos) << end.report;
  }
}

}  // namespace
}  // namespace vantrel
