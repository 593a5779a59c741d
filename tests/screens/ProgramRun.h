#pragma once
// Runs another program for a test: no shell (arguments go straight to the program), output kept in a file
// for the failure message, a few environment variables added to the test's own.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace screens {

/// The full path of an executable found on PATH, or "" when there is none.
inline std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::stringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

struct RunResult {
  int exit_code = -1;  ///< -1 when the program could not be started or did not exit normally
  std::string output;  ///< what it wrote to stdout and stderr
};

/// Runs argv[0] (a path) with argv, the test's environment plus `env` (NAME=value entries that replace the
/// test's own), stdout and stderr going to log_path. Waits for it to end.
inline RunResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                            const std::string& log_path) {
  RunResult result;
  std::vector<std::string> environment;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& extra : env) replaced = replaced || extra.substr(0, extra.find('=')) == name;
    if (!replaced) environment.push_back(entry);
  }
  environment.insert(environment.end(), env.begin(), env.end());

  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.output = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
    return result;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  std::ifstream log(log_path);
  std::stringstream text;
  text << log.rdbuf();
  result.output = text.str();
  return result;
}

// The game replaying a recording under Xvfb at 1280x720 and saving its last frame as a picture, with the
// player's folders in the test's own directory and the language fixed. The window system's libraries leave
// allocations at exit that are not ours, so only the leak checker is off.
struct ReplayShot {
  std::string xvfb, program, dir, recording, png;
  int frames = 0;
  int display_offset = 0;  ///< keeps the screen tests, run in parallel, off each other's first display
};

inline RunResult RunReplayShot(const ReplayShot& s) {
  const std::string first_display = std::to_string(100 + (::getpid() + s.display_offset) % 4000);
  const std::vector<std::string> argv = {s.xvfb,    "-a",       "-n",        first_display,  "-s", "-screen 0 1280x720x24",
                                         s.program, "--replay", s.recording, "--screenshot", s.png, "--frames",
                                         std::to_string(s.frames)};
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::vector<std::string> env = {
      "PORCELAIN_PREF_PATH=" + s.dir + "/pref", "XDG_DATA_HOME=" + s.dir + "/xdg", "PORCELAIN_LANGUAGE=en_GB",
      "ASAN_OPTIONS=" + (asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0"};
  return RunProgram(argv, env, s.dir + "/run.log");
}

}  // namespace screens
