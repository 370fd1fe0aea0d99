// SPDX-License-Identifier: GPL-2.0-or-later
// The music set-up: what it reports for every driver and module code, the
// channel count it opens the output with, and a whole set-up on libxmp.
#include "show/sound_setup.h"

#include <gtest/gtest.h>

#include <optional>

#include "host/program_end.h"
#include "sound/xmp_engine.h"
#include "support/case_names.h"
#include "support/scripted_music.h"
#include "support/sound_fixtures.h"

namespace vantrel {
namespace {

using testing::PrintTo;

// Runs the set-up as the show does; the program end it throws, if any.
std::optional<ProgramEnd> runSetUp(Show& show) {
  // A failed set-up arrives as a thrown ProgramEnd and is turned into a value here, so that tests
  // can look at its status. No value means that setUpSound returned normally.
  try {
    setUpSound(show, "Vantrel.003", 1);
  } catch (const ProgramEnd& end) {
    return end;
  }
  return std::nullopt;
}

// The show on a scripted engine, the data directory the test's.
struct ScriptedRig {
  // Only pc is named here, but host is declared before it and so is already built when pc takes
  // it. The order of the members below has to stay that way.
  explicit ScriptedRig(const std::filesystem::path& dir) : pc(host, DataFiles(dir)) {}
  std::optional<ProgramEnd> setUp() { return runSetUp(show); }

  testing::DeviceWatchingHost host;
  Machine pc;
  ShowState state;
  ScriptedMusic music{host, [](const Host&) { return SongPosition{}; }};
  Show show{pc, state, music};
};

class SoundSetUp : public testing::SoundDataDir {
 protected:
  // The one line on the text screen after a failed set-up.
  void expectOnlyLine(const Vga& vga, const std::string& line) {
    EXPECT_EQ(vga.mode(), VideoMode::Text);
    // The rows start as empty strings and only row 0 is filled in, so a second line, or one
    // printed lower down, fails the comparison.
    std::vector<std::string> expected(TextScreen::kRows);
    expected[0] = line;
    EXPECT_EQ(testing::textRows(vga.text()), expected);
  }
};

// Serves both the driver codes and the module codes, which are numbered separately: 4 is an
// unsupported DMA channel for a driver but lack of memory for a module.
struct CodeCase {
  int code;
  std::string line;
};

void PrintTo(const CodeCase& c, std::ostream* out) { *out << "code" << c.code; }

class DriverFailure : public SoundSetUp, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(DriverFailure, PrintsItsLineAndEnds) {
  ScriptedRig rig(dir);
  rig.state.driverOffset = 23414;
  rig.music.driverCode = GetParam().code;
  const std::optional<ProgramEnd> end = rig.setUp();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->status, 1);
  expectOnlyLine(rig.pc.vga(), GetParam().line);
  // The list ends with the driver call: after a driver code the module is not read and nothing is
  // released. The 23414 shows that the offset in the state is passed on unchanged.
  EXPECT_EQ(rig.music.calls, (std::vector<std::string>{"loadDeviceDriver Vantrel.002 23414"}));
}

// Codes 5, 13 and 42 have no text of their own and share the line that ends with the number. 5
// lies between named codes, and 13 is just past the last one.
INSTANTIATE_TEST_SUITE_P(
    Codes, DriverFailure,
    ::testing::Values(CodeCase{1, "Base I/O address autodetection failure"},
                      CodeCase{2, "IRQ level autodetection failure"}, CodeCase{3, "DMA channel autodetection failure"},
                      CodeCase{4, "DMA channel not supported"}, CodeCase{5, "Unknown error on MSE startup 5"},
                      CodeCase{6, "Sound device does not respond"}, CodeCase{7, "Memory control blocks destroyed"},
                      CodeCase{8, "Insufficient memory for mixing buffers"},
                      CodeCase{9, "Insufficient memory for MSE file"},
                      CodeCase{10, "MSE has invalid identification string (corrupt/non-existant)"},
                      CodeCase{11, "MSE disk read failure"},
                      CodeCase{12, "MVSOUND.SYS not loaded (required for PAS use)"},
                      CodeCase{42, "Unknown error on MSE startup 42"}, CodeCase{13, "Unknown error on MSE startup 13"}),
    ::testing::PrintToStringParamName());

class ModuleFailure : public SoundSetUp, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(ModuleFailure, PrintsItsLineAndEnds) {
  ScriptedRig rig(dir);
  // No driver code is set, so loading the driver succeeds and the set-up gets as far as the
  // module.
  rig.music.moduleCode = static_cast<uint16_t>(GetParam().code);
  const std::optional<ProgramEnd> end = rig.setUp();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->status, 1);
  expectOnlyLine(rig.pc.vga(), GetParam().line);
  // Out of memory alone gives the driver back before saying so.
  std::vector<std::string> calls = {"loadDeviceDriver Vantrel.002 0", "readModule"};
  if (GetParam().code == 4) calls.push_back("releaseDeviceDriver");
  EXPECT_EQ(rig.music.calls, calls);
}

INSTANTIATE_TEST_SUITE_P(Codes, ModuleFailure,
                         ::testing::Values(CodeCase{1, "Module is corrupt"},
                                           CodeCase{2, "Could not autodetect module type"},
                                           CodeCase{3, "Bad format ID"}, CodeCase{4, "Out of memory"},
                                           CodeCase{5, "Cannot unpack samples"},
                                           CodeCase{6, "AdLib samples not supported"},
                                           CodeCase{9, "Unknown Load Error: 9"}, CodeCase{7, "Unknown Load Error: 7"}),
                         ::testing::PrintToStringParamName());

// Makes a header whose pan map has all 32 entries in use except the listed ones. The 8 is just a
// value other than 255, the mark of an unused entry; {0, 31} leaves 30 in use.
ModuleHeader headerWithUnused(std::initializer_list<int> unusedChannels) {
  ModuleHeader header{};
  header.fill(255);  // outside the pan map, 255 counts for nothing
  for (int channel = 0; channel < 32; ++channel) header[kPanMapOffset + channel] = 8;
  for (int channel : unusedChannels) header[kPanMapOffset + channel] = 255;
  return header;
}

TEST(ChannelCount, CountsThePanMapEntriesInUse) {
  EXPECT_EQ(channelCount(headerWithUnused({})), 32);
  EXPECT_EQ(channelCount(headerWithUnused({0, 31})), 30);
  // The reverse of the helper's header: zeros outside the map and 255 throughout it, so a count
  // that strays outside the map comes out above 0.
  ModuleHeader none{};
  none.fill(0);
  for (int channel = 0; channel < 32; ++channel) none[kPanMapOffset + channel] = 255;
  EXPECT_EQ(channelCount(none), 0);
}

TEST_F(SoundSetUp, StartsTheSongWithTheChannelsOfThePanMap) {
  write("Vantrel.003", {1, 2, 3});
  ScriptedRig rig(dir);
  rig.state.driverOffset = 45260;
  // 24 of the 32 entries unused, not all at the end.
  rig.music.header =
      headerWithUnused({0, 2, 4, 6, 8, 10, 12, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31});
  // The channels in use are the odd ones from 1 to 15, which makes 8. Stopping at the first unused
  // entry would give 0, and going by the last used one would give 16.
  ASSERT_EQ(rig.setUp(), std::nullopt);
  // The order counts too: the output is opened after the module is read, because its channel count
  // comes from the header, and the volume is set once the song has begun.
  EXPECT_EQ(rig.music.calls, (std::vector<std::string>{"loadDeviceDriver Vantrel.002 45260", "readModule",
                                                       "openSoundOutput 8 1", "beginSong", "setSongVolume 63"}));
  EXPECT_EQ(rig.state.moduleHeader, rig.music.header);
  EXPECT_EQ(rig.pc.vga().mode(), VideoMode::Graphics);
  EXPECT_EQ(rig.pc.files().handle(5), nullptr);  // the module file is closed again
}

// The same on libxmp, from the data files to the song playing.
struct XmpRig {
  // The engine is given the files that belong to pc, so pc must be declared before music.
  explicit XmpRig(const std::filesystem::path& dir) : pc(host, DataFiles(dir)), music(host, pc.files()) {}
  std::optional<ProgramEnd> setUp() { return runSetUp(show); }

  testing::DeviceWatchingHost host;
  Machine pc;
  ShowState state;
  XmpEngine music;
  Show show{pc, state, music};
};

TEST_F(SoundSetUp, OnLibxmpTheSongPlaysFromOrderZero) {
  write("Vantrel.002", testing::fixturePack());
  write("Vantrel.003", data::writeGdm(testing::fixtureSong(8)));
  XmpRig rig(dir);
  rig.state.driverOffset = 34830;
  ASSERT_EQ(rig.setUp(), std::nullopt);
  EXPECT_TRUE(rig.host.open);
  EXPECT_EQ(rig.pc.vga().mode(), VideoMode::Graphics);
  EXPECT_EQ(channelCount(rig.state.moduleHeader), 8);
  EXPECT_EQ(rig.show.songOrder(), 0);
  while (rig.show.songOrder() == 0) rig.pc.waitRetrace();
  // The loop ends on any order but 0; this check rules out that the song went past order 1.
  EXPECT_EQ(rig.show.songOrder(), 1);
}

// Each case takes away one thing: the driver pack, the module file or the device's answer. A
// missing pack comes out as code 42 and a missing module as code 2, with the same lines as on the
// scripted engine.
struct XmpFailureCase {
  const char* name;
  bool pack, module, deviceAnswers;
  std::string line;
};

class XmpFailure : public SoundSetUp, public ::testing::WithParamInterface<XmpFailureCase> {};

TEST_P(XmpFailure, LeavesNoDeviceOpen) {
  const XmpFailureCase& c = GetParam();
  if (c.pack) write("Vantrel.002", testing::fixturePack());
  if (c.module) write("Vantrel.003", data::writeGdm(testing::fixtureSong(4)));
  XmpRig rig(dir);
  rig.host.refuse = !c.deviceAnswers;
  const std::optional<ProgramEnd> end = rig.setUp();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->status, 1);
  expectOnlyLine(rig.pc.vga(), c.line);
  // In the noModule case the driver has already been loaded when the set-up fails, so this also
  // checks that no device is left open from that earlier step.
  EXPECT_FALSE(rig.host.open);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, XmpFailure,
    ::testing::Values(XmpFailureCase{"noPack", false, true, true, "Unknown error on MSE startup 42"},
                      XmpFailureCase{"deviceSilent", true, true, false, "Sound device does not respond"},
                      XmpFailureCase{"noModule", true, false, true, "Could not autodetect module type"}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace vantrel
