// The keyboard as the show sees it: the controller's last byte for Esc and
// the 15-key buffer for read key.
#include <gtest/gtest.h>

#include "display/keyboard.h"
#include "display/machine.h"
#include "host/headless/headless_host.h"

namespace vantrel {
namespace {

TEST(KeyBuffer, EmptyGivesAnEmptyStringAtOnce) {
  Keyboard keyboard;
  EXPECT_EQ(keyboard.readKey(), "");
  keyboard.pushCharacter('1');
  EXPECT_EQ(keyboard.readKey(), "1");
  EXPECT_EQ(keyboard.readKey(), "");
}

TEST(KeyBuffer, KeysComeOutInOrder) {
  Keyboard keyboard;
  keyboard.pushCharacter('a');
  keyboard.pushExtended(72);  // Up
  keyboard.pushCharacter(27);
  EXPECT_EQ(keyboard.readKey(), "a");
  EXPECT_EQ(keyboard.readKey(), std::string("\0H", 2));
  EXPECT_EQ(keyboard.readKey(), "\x1B");
}

TEST(KeyBuffer, ExtendedKeysAreNulAndScanCode) {
  Keyboard keyboard;
  for (uint8_t scan : {59, 68, 133, 134, 83}) keyboard.pushExtended(scan);
  for (uint8_t scan : {59, 68, 133, 134, 83}) {
    const std::string key = keyboard.readKey();
    ASSERT_EQ(key.size(), 2u);
    EXPECT_EQ(key[0], '\0');
    EXPECT_EQ(static_cast<uint8_t>(key[1]), scan);
  }
}

TEST(KeyBuffer, HoldsFifteenKeysAndDropsTheRest) {
  Keyboard keyboard;
  for (char c = 'a'; c < 'a' + 17; ++c) keyboard.pushCharacter(c);
  std::string read;
  for (std::string key = keyboard.readKey(); !key.empty(); key = keyboard.readKey()) read += key;
  EXPECT_EQ(read, "abcdefghijklmno");
  keyboard.pushCharacter('z');  // room again once read
  EXPECT_EQ(keyboard.readKey(), "z");
}

TEST(EscPort, ReadsTheLastByteTheControllerSent) {
  HeadlessHost host;
  Machine pc(host, DataFiles("."));
  struct Step {
    uint8_t code;
    bool esc;
  };
  const Step steps[] = {
      {kEscMake, true},   {kEscMake, true},  // typematic repeat
      {0x1E, false},                         // another key replaces it
      {kEscMake, true},   {kEscBreak, false},
      {0x9E, false},
  };
  EXPECT_FALSE(pc.escPressed());
  for (const Step& s : steps) {
    pc.keyboard().scanCode(s.code);
    EXPECT_EQ(pc.escPressed(), s.esc) << std::hex << int(s.code);
  }
}

TEST(EscPort, TakesNothingFromTheKeyBuffer) {
  HeadlessHost host;
  Machine pc(host, DataFiles("."));
  pc.keyboard().scanCode(kEscMake);
  pc.keyboard().pushCharacter(27);
  EXPECT_TRUE(pc.escPressed());
  EXPECT_TRUE(pc.escPressed());
  EXPECT_EQ(pc.readKey(), "\x1B");
  EXPECT_EQ(pc.readKey(), "");
}

}  // namespace
}  // namespace vantrel
