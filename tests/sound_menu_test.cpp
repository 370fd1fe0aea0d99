// SPDX-License-Identifier: GPL-2.0-or-later
// The sound-device menu: the palette and picture it shows, the key table,
// and the decline path.
#include "show/sound_menu.h"

#include <gtest/gtest.h>

#include "host/program_end.h"
#include "support/scripted_music.h"
#include "support/sound_fixtures.h"

namespace vantrel {
namespace {

// Counts idle steps, and puts a key into the buffer at a given one.
class KeyLaterHost : public HeadlessHost {
 public:
  void idle(const Frame& picture, KeySink& keys) override {
    // The count goes up first, so keyAtIdle 40 puts the key in during the fortieth idle, before
    // the base class idles, and the default of -1 never matches.
    if (++idles == keyAtIdle) keys.pushCharacter(key);
    HeadlessHost::idle(picture, keys);
  }
  int idles = 0;
  int keyAtIdle = -1;
  char key = 0;
};

std::vector<uint8_t> menuPalette() {
  std::vector<uint8_t> bytes(768);
  // The values stay within 0 to 63, the range of a VGA colour component, and step by 7. Entry 0 is
  // 3, 10, 17, so a mix-up of red, green and blue shows.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 7 + 3) % 64);
  return bytes;
}

std::vector<uint8_t> menuPicture() {
  std::vector<uint8_t> file = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0xFA};  // 64,000 bytes follow
  // 251 does not divide the 320-byte row: row 1 starts with 69 where row 0 starts with 0, so a
  // picture shifted by a row does not match.
  for (int i = 0; i < Vga::kShownBytes; ++i) file.push_back(static_cast<uint8_t>(i % 251));
  return file;
}

class SoundMenu : public testing::SoundDataDir {
 protected:
  void SetUp() override {
    write("Vantrel.000", menuPicture());
    write("VANTREL.001", menuPalette());
    pc.vga().setGraphicsMode();
    // No key chooses -7, while key 5 chooses 0, so a test can tell an offset left alone from a
    // chosen one.
    state.driverOffset = -7;
  }
  // Runs the menu; the program end it throws, if any.
  std::optional<ProgramEnd> choose() {
    try {
      chooseSoundDevice(show);
    } catch (const ProgramEnd& end) {
      return end;
    }
    return std::nullopt;
  }

  // Members are built in the order they are declared. The machine and the music take the host, and
  // the show takes the machine, the state and the music, so each has to come after what it is
  // given.
  KeyLaterHost host;
  Machine pc{host, DataFiles(dir)};
  ShowState state;
  ScriptedMusic music{host, [](const Host&) { return SongPosition{}; }};
  Show show{pc, state, music};
};

bool allBlack(const Dac& dac) {
  for (const auto& entry : dac.entries())
    if (entry != Dac::Entry{0, 0, 0}) return false;
  return true;
}

struct KeyCase {
  std::string key;
  uint32_t offset;
};

// GoogleTest builds the test names from this through PrintToStringParamName, so it may print only
// letters, digits and underscores.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << "key" << c.key; }

class MenuKey : public SoundMenu, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKey, ChoosesItsDriverImageAndFadesTheMenuOut) {
  pc.keyboard().pushKey(GetParam().key);  // pressed before the menu shows: kept until asked for
  ASSERT_EQ(choose(), std::nullopt);
  EXPECT_EQ(state.driverOffset, static_cast<int32_t>(GetParam().offset));
  EXPECT_EQ(host.retraceCount(), 128);  // in from white, out to black
  EXPECT_TRUE(allBlack(pc.vga().dac()));
  const std::vector<uint8_t> palette = menuPalette();
  // The file holds red, green and blue in turn: entry 1 comes from bytes 3 to 5, which are 24, 31
  // and 38. The saved copy must still hold them although the DAC itself has faded to black.
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(state.palette.savedR[i], palette[i * 3]) << i;
    ASSERT_EQ(state.palette.savedG[i], palette[i * 3 + 1]) << i;
    ASSERT_EQ(state.palette.savedB[i], palette[i * 3 + 2]) << i;
  }
  const std::vector<uint8_t> picture = menuPicture();
  EXPECT_TRUE(std::equal(picture.begin() + 7, picture.end(), pc.vga().frameBuffer()));
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKey,
                         ::testing::Values(KeyCase{"1", 34830}, KeyCase{"2", 45260}, KeyCase{"3", 55707},
                                           KeyCase{"4", 23414}, KeyCase{"5", 0}, KeyCase{"6", 12278}),
                         ::testing::PrintToStringParamName());

class DeclineKey : public SoundMenu, public ::testing::WithParamInterface<std::string> {};

TEST_P(DeclineKey, EndsTheProgramWithTheMessageAlone) {
  pc.keyboard().pushKey(GetParam());
  const std::optional<ProgramEnd> end = choose();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->status, 1);
  EXPECT_EQ(pc.vga().mode(), VideoMode::Text);
  std::vector<std::string> expected(TextScreen::kRows);
  expected[0] = "A sound card is required for this demo...";
  EXPECT_EQ(testing::textRows(pc.vga().text()), expected);
  EXPECT_EQ(state.driverOffset, -7);
  EXPECT_EQ(host.retraceCount(), 64);  // faded in, never out
}

// The last two keys are a zero byte followed by a code. They are built from a character list
// because a string made from a plain literal would end at the zero.
INSTANTIATE_TEST_SUITE_P(Keys, DeclineKey,
                         ::testing::Values("7", "0", "\x1b", std::string{'\0', 0x48}, std::string{'\0', 0x02}),
                         [](const auto& info) {
                           const std::string& key = info.param;
                           if (key.size() == 2) return "extended" + std::to_string(int(key[1]));
                           return key == "\x1b" ? std::string("esc") : "key" + key;
                         });

TEST_F(SoundMenu, WaitsForAKeyIdlingAMillisecondAPass) {
  host.keyAtIdle = 40;
  host.key = '3';
  ASSERT_EQ(choose(), std::nullopt);
  EXPECT_EQ(state.driverOffset, 55707);
  // The first pass follows the fade's last retrace; every further one idles.
  EXPECT_EQ(host.idles, 40);
}

TEST_F(SoundMenu, AShortPaletteFileReadsAsZeroPastItsEnd) {
  write("VANTREL.001", {10, 20, 30, 40});
  pc.keyboard().pushCharacter('5');
  ASSERT_EQ(choose(), std::nullopt);
  EXPECT_EQ(state.palette.savedR[0], 10);
  EXPECT_EQ(state.palette.savedG[0], 20);
  EXPECT_EQ(state.palette.savedB[0], 30);
  EXPECT_EQ(state.palette.savedR[1], 40);
  for (int i = 1; i < 256; ++i) {
    EXPECT_EQ(state.palette.savedG[i], 0) << i;
    EXPECT_EQ(state.palette.savedB[i], 0) << i;
    // Red of entry 1 is the fourth and last byte of the file, so the zeros in red start at entry
    // 2, one later than in green and blue.
    if (i > 1) {
      EXPECT_EQ(state.palette.savedR[i], 0) << i;
    }
  }
}

TEST_F(SoundMenu, AMissingPictureEndsTheProgramNamingTheError) {
  std::filesystem::remove(dir / "Vantrel.000");
  // With a key waiting, a menu that got past the missing picture would return and fail the check
  // below instead of idling without end.
  pc.keyboard().pushCharacter('1');
  const std::optional<ProgramEnd> end = choose();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->status, 1);
  EXPECT_NE(end->report.find("File not found"), std::string::npos) << end->report;
}

TEST(DriverOffsetForKey, AnythingButOneOfTheSixCharactersChoosesNothing) {
  for (const std::string key : {"", "11", "7", "a", " 1", "1 "})
    EXPECT_EQ(driverOffsetForKey(key), std::nullopt) << key;
}

}  // namespace
}  // namespace vantrel
