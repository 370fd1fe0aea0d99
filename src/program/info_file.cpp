// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/info_file.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/program_end.h"

// Finds the info file in a list of folders and shows it, through a pager on a terminal and as
// plain bytes otherwise. The pager inherits this environment, so its own settings there still
// apply.
extern char** environ;

namespace vantrel {
namespace {

// Runs the pager on the file, as a program with its arguments, never
// through a shell; false when it cannot be started.
bool page(const std::filesystem::path& file) {
  const char* setting = std::getenv("PAGER");
  std::istringstream words(setting && *setting ? setting : "less");
  // Splits at blanks only, so "less -R" becomes two arguments; quotes have no meaning here. A
  // setting of nothing but blanks gives no words and counts as no pager.
  std::vector<std::string> argv{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
  if (argv.empty()) return false;
  argv.push_back(file.string());
  std::vector<char*> pointers;
  // The pointers are taken after the last push_back, since a growing vector would move the strings
  // they point into.
  for (std::string& word : argv) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  pid_t child;
  if (posix_spawnp(&child, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0) return false;
  int status;
  // A signal can interrupt the wait, which then starts again, so the program does not go on while
  // the pager still has the terminal.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace

std::filesystem::path findInfoFile(const std::vector<std::filesystem::path>& folders) {
  std::string searched;
  for (const std::filesystem::path& folder : folders) {
    // With an error code a missing folder is just passed over instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / kInfoFile, error)) return folder / kInfoFile;
    searched += (searched.empty() ? "" : ", ") + folder.string();
  }
  throw ProgramEnd{1, std::string(kInfoFile) + " not found (searched " + searched + ")"};
}

void showInfoFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ProgramEnd{1, "cannot read the info file " + file.string() + ": " + std::strerror(errno)};
  std::ostringstream text;
  text << in.rdbuf();
  if (isatty(STDOUT_FILENO) && page(file)) return;
  std::fwrite(text.str().data(), 1, text.str().size(), stdout);
}

}  // namespace vantrel
