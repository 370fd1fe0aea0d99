// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard as the show sees it: the controller's last byte for Esc and
// the 15-key buffer for read key.
#include "display/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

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
      {kEscMake, true}, {kEscMake, true},  // typematic repeat
      {0x1E, false},                       // another key replaces it
      {kEscMake, true}, {kEscBreak, false}, {0x9E, false},
  };
  EXPECT_FALSE(pc.escPressed());
  for (const Step& s : steps) {
    pc.keyboard().scanCode(s.code);
    EXPECT_EQ(pc.escPressed(), s.esc) << std::hex << int(s.code);
  }
}

// Bytes that arrive between two reads of the port, then the retraces that
// pass before the next read, then what the next reads see: a press and its
// release in one gap is still seen once, if the show reads the port within
// two retraces.
TEST(EscPort, ATapBetweenTwoReadsIsSeenOnce) {
  struct Case {
    const char* name;
    std::vector<uint8_t> between;
    std::vector<bool> reads;  // escPressed at each read after them
    int retracesBefore = 0;
  };
  const Case cases[] = {
      {"zero-length tap", {kEscMake, kEscBreak}, {true, false, false}},
      {"held", {kEscMake}, {true, true}},
      {"press, release, press again", {kEscMake, kEscBreak, kEscMake}, {true, true}},
      {"a tap of another key after it", {kEscMake, kEscBreak, 0x1E, 0x9E}, {false}},
      {"another key's release waits too", {0x1E, kEscMake, 0x9E}, {true, false}},
      {"a newer press replaces it", {kEscMake, 0x1E}, {false}},
      {"a release alone", {kEscBreak}, {false}},
      // Typematic repeats then the release: the press was read only once.
      {"repeats then release", {kEscMake, kEscMake, kEscMake, kEscBreak}, {true, false}},
      {"read in the next retrace", {kEscMake, kEscBreak}, {true, false}, 1},
      // A show that does not look (a fade) does not see a key let go.
      {"no read for two retraces", {kEscMake, kEscBreak}, {false}, 2},
      {"held over two retraces", {kEscMake}, {true}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessHost host;
    Machine pc(host, DataFiles("."));
    ASSERT_FALSE(pc.escPressed());
    for (uint8_t code : c.between) pc.keyboard().scanCode(code);
    for (int i = 0; i < c.retracesBefore; ++i) pc.waitRetrace();
    for (size_t i = 0; i < c.reads.size(); ++i) EXPECT_EQ(pc.escPressed(), c.reads[i]) << "read " << i;
  }
}

// A press read once and then released is released for the show at once.
TEST(EscPort, AReleaseAfterTheReadIsSeenAtOnce) {
  HeadlessHost host;
  Machine pc(host, DataFiles("."));
  pc.keyboard().scanCode(kEscMake);
  EXPECT_TRUE(pc.escPressed());
  pc.keyboard().scanCode(kEscBreak);
  EXPECT_FALSE(pc.escPressed());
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
