// SPDX-License-Identifier: GPL-2.0-or-later
// The page's constants of the bridge, as the build writes them from the
// program's headers: every enumerator by its name, with the program's
// number, and nothing else.
#include "host/web/page_bridge.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "host/port_keys.h"

namespace vantrel {
namespace {

using Members = std::map<std::string, int>;

// `Enum: Object.freeze({Name: 1, ...})` of the generated script.
Members membersOf(const std::string& script, const std::string& enumName) {
  std::smatch found;
  const std::regex object(enumName + ": Object\\.freeze\\(\\{([^}]*)\\}\\)");
  if (!std::regex_search(script, found, object)) return {};
  Members members;
  const std::string body = found[1];
  const std::regex member("([A-Za-z]+): (-?[0-9]+)");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), member); it != std::sregex_iterator(); ++it)
    members[(*it)[1]] = std::stoi((*it)[2]);
  return members;
}

std::string generatedScript() {
  std::ifstream in(VANTREL_BRIDGE_JS);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

template <class Enum>
Members expected(std::initializer_list<std::pair<const char*, Enum>> names) {
  Members members;
  for (const auto& [name, value] : names) members[name] = static_cast<int>(value);
  return members;
}

TEST(PageBridge, ThePagesPortActionsAreTheProgramsNumbers) {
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
