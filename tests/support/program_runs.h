// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Running the built program as a user would, for the tests of the program
// as a process: its arguments, its environment and folder, and what it left on
// standard output, standard error and in its exit status.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace vantrel::testing {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out, err;
};

inline std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// How to start a program: which one, what to change in the environment
// it inherits (a variable and its value, or nothing to remove it), and the
// folder to start it in (empty: this one).
struct Launch {
  std::string program = VANTREL_PROGRAM;
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  std::filesystem::path workingDir;
};

// The program in a window on X display `display`, started in `dir`, with
// SDL's sound device that plays nothing.
inline Launch windowLaunch(const std::string& display, const std::filesystem::path& dir) {
  Launch launch;
  launch.workingDir = dir;
  launch.environment = {
      {"DISPLAY", display}, {"WAYLAND_DISPLAY", {}}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
  return launch;
}

// A program started with `args`, running until wait(); its output goes
// through files in `scratch`, which are removed again.
class RunningProgram {
 public:
  RunningProgram(const Launch& launch, const std::vector<std::string>& args, const std::filesystem::path& scratch)
      : outFile_(std::filesystem::absolute(scratch / "program.stdout")),
        errFile_(std::filesystem::absolute(scratch / "program.stderr")) {
    std::vector<std::string> words = {launch.program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
      bool changed = false;
      for (const auto& change : launch.environment)
        changed = changed || std::string_view(*e).starts_with(change.first + "=");
      if (!changed) variables.emplace_back(*e);
    }
    for (const auto& [name, value] : launch.environment)
      if (value) variables.push_back(name + "=" + *value);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!launch.workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.workingDir.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      pid_ = -1;
      startError_ = std::string("could not start the program: ") + std::strerror(error);
    }
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  ~RunningProgram() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    wait();
  }

  // What it has written to standard error, and to standard output, so far.
  std::string errorsSoFar() const { return fileText(errFile_); }
  std::string outputSoFar() const { return fileText(outFile_); }
  // Whether it has not ended yet (it is left to wait() to collect).
  bool running() const {
    siginfo_t info{};
    return pid_ > 0 && ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
  }
  void signal(int number) const {
    if (pid_ > 0) ::kill(pid_, number);
  }

  // Waits for it to end and collects what it left.
  ProgramRun wait() {
    ProgramRun run;
    if (pid_ <= 0) {
      run.err = startError_;
      return run;
    }
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    pid_ = -1;
    run.out = fileText(outFile_);
    run.err = fileText(errFile_);
    std::filesystem::remove(outFile_);
    std::filesystem::remove(errFile_);
    return run;
  }

 private:
  std::filesystem::path outFile_, errFile_;
  pid_t pid_ = -1;
  std::string startError_;
};

// Runs a program with `args` to its end (see RunningProgram).
inline ProgramRun runLaunch(const Launch& launch, const std::vector<std::string>& args,
                            const std::filesystem::path& scratch) {
  return RunningProgram(launch, args, scratch).wait();
}

// The launch of VANTREL_PROGRAM; `path` replaces the PATH it sees.
inline Launch programLaunch(const std::optional<std::string>& path = std::nullopt) {
  Launch launch;
  if (path) launch.environment.emplace_back("PATH", *path);
  return launch;
}

// Runs VANTREL_PROGRAM with `args`; `path` replaces the PATH it sees.
inline ProgramRun runProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                             const std::optional<std::string>& path = std::nullopt) {
  return runLaunch(programLaunch(path), args, scratch);
}

// The lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of standard error without a recording's progress, which a
// recording writes every few seconds where standard error is no terminal.
inline std::vector<std::string> linesBesidesProgress(const std::string& text) {
  std::vector<std::string> lines = linesOf(text);
  std::erase_if(lines, [](const std::string& line) { return line.starts_with("vantrel: order "); });
  return lines;
}

// A fresh scratch directory for one test under VANTREL_TEST_TMP.
inline std::filesystem::path freshDir(const std::string& program, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(VANTREL_TEST_TMP) / program / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace vantrel::testing
