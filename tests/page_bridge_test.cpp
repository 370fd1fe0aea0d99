// SPDX-License-Identifier: GPL-2.0-or-later
// The page's constants of the bridge, as the build writes them from the
// program's headers: every enumerator by its name, with the program's
// number, and nothing else.
#include "host/web/page_bridge.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "host/port_keys.h"

namespace vantrel {
namespace {

using Members = std::map<std::string, int>;

// `Enum: Object.freeze({Name: 1, ...})` of the generated script.
Members membersOf(const std::string& script, const std::string& enumName) {
  // The opening includes the enum's name, so one script can hold several frozen objects and only
  // the asked one is read.
  const std::string opening = enumName + ": Object.freeze({";
  const size_t from = script.find(opening);
  // An enum that isn't found gives an empty map, which can't equal the non-empty lists below, so a
  // missing object fails the test.
  if (from == std::string::npos) return {};
  // The closing braces are sought from this enum's opening on, so the text stops at its own end
  // and not at another object's.
  std::istringstream body(script.substr(from + opening.size(), script.find("})", from) - from - opening.size()));
  Members members;
  // std::ws drops the spaces and line breaks after each comma, which would otherwise become part
  // of the next name.
  for (std::string member; std::getline(body >> std::ws, member, ',');) {
    const size_t colon = member.find(": ");
    // For "TogglePause: 1" the colon is at 11, so the name is the first 11 characters and the
    // number is read from 13.
    if (colon != std::string::npos) members[member.substr(0, colon)] = std::stoi(member.substr(colon + 2));
  }
  return members;
}

// A script that can't be opened reads as empty text, and membersOf then finds no enum in it.
std::string generatedScript() {
  std::ifstream in(VANTREL_BRIDGE_JS);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Enum can't be deduced from nested braces, so callers name it, as in expected<PortAction>.
template <class Enum>
Members expected(std::initializer_list<std::pair<const char*, Enum>> names) {
  Members members;
  for (const auto& [name, value] : names) members[name] = static_cast<int>(value);
  return members;
}

TEST(PageBridge, ThePagesPortActionsAreTheProgramsNumbers) {
  // Whole maps are compared, so an extra, missing or renumbered member on either side fails; a new
  // enumerator in the script needs its line here too.
  EXPECT_EQ(membersOf(generatedScript(), "PortAction"),
            expected<PortAction>({{"None", PortAction::None},
                                  {"TogglePause", PortAction::TogglePause},
                                  {"VolumeDown", PortAction::VolumeDown},
                                  {"VolumeUp", PortAction::VolumeUp},
                                  {"ToggleMute", PortAction::ToggleMute},
                                  {"ShowKeyList", PortAction::ShowKeyList},
                                  {"ToggleStudyView", PortAction::ToggleStudyView},
                                  {"TogglePositionDisplay", PortAction::TogglePositionDisplay},
                                  {"ToggleFullscreen", PortAction::ToggleFullscreen},
                                  {"Screenshot", PortAction::Screenshot},
                                  {"Quit", PortAction::Quit}}));
}

TEST(PageBridge, ThePagesRequestsAreTheProgramsNumbers) {
  using page_bridge::PageRequest;
  EXPECT_EQ(membersOf(generatedScript(), "PageRequest"),
            expected<PageRequest>({{"PhaseSeek", PageRequest::PhaseSeek},
                                   {"SongTimeSeek", PageRequest::SongTimeSeek},
                                   {"PlaySilent", PageRequest::PlaySilent}}));
}

}  // namespace
}  // namespace vantrel
