// The porcelain-services program itself: it serves this machine only unless told otherwise, says where it
// listens, stops cleanly on SIGTERM and keeps tokens out of its log.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/ScratchPath.h"

// Runs the built server as a child process and judges it from outside, by its exit code, its
// printed text and its HTTP answers. Program sends both output streams of the child to one file,
// which Output() reads again from the start on each call. Port 0 lets the system choose a free
// port, so the test has to find the real one in that text before it can connect. The log is
// checked after Wait(), when the child has ended and can add nothing more.
extern char** environ;

namespace {

struct Program {
  pid_t pid = -1;
  std::string out_path;

  explicit Program(std::vector<std::string> args) : out_path(test_support::ScratchPath("services-out.txt")) {
    args.insert(args.begin(), PORCELAIN_BINARY_DIR "/porcelain-services");
    // These pointers lead into the strings of args, so the program path must be inserted first and
    // args left alone until the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they were added: stdout must already be the file when stderr is
    // made a copy of it.
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    EXPECT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
  }
  // Kills and reaps a child that is still running. Wait() sets pid to -1 after reaping; without
  // the check, kill(-1) would signal every process this user may signal.
  ~Program() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  std::string Output() const {
    std::ifstream in(out_path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /// The exit code once it has ended (within 10 s of wall time), or -1.
  int Wait() {
    for (int i = 0; i < 1000; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        // Death by a signal also gives -1, so a server merely killed by SIGTERM does not pass for
        // a clean stop with 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
};

TEST(ServicesProgram, RefusesAnAddressOtherMachinesReachUnlessAllowed) {
  for (const char* host : {"0.0.0.0", "192.168.1.10"}) {
    Program p({"--host", host, "--port", "0", "--db", ":memory:"});
    EXPECT_EQ(p.Wait(), 2) << host;
    EXPECT_NE(p.Output().find("--allow-remote"), std::string::npos) << p.Output();
  }
  Program bad({"--port", "http"});
  EXPECT_EQ(bad.Wait(), 2);
}

TEST(ServicesProgram, ListensOnLoopbackLogsRequestsWithoutTheirTokensAndStopsOnSigterm) {
  const std::string db = test_support::ScratchPath("program.db");
  std::filesystem::remove(db);
  Program p({"--port", "0", "--db", db});
  std::smatch m;
  std::string out;
  static const std::regex kListening(R"(listening on http://127\.0\.0\.1:(\d+))");
  for (int i = 0; i < 1000 && !std::regex_search(out, m, kListening); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    out = p.Output();
  }
  ASSERT_TRUE(std::regex_search(out, m, kListening)) << out;
  // The match points into out, so the port has to be taken before out is assigned again.
  httplib::Client c("127.0.0.1", std::stoi(m[1].str()));
  auto r = c.Post("/v1/sign-in", R"({"player": "alma", "consent": true})", "application/json");
  ASSERT_TRUE(r);
  const std::string token = nlohmann::json::parse(r->body)["token"];
  ASSERT_TRUE(c.Get("/v1/achievements", {{"Authorization", "Bearer " + token}}));
  kill(p.pid, SIGTERM);
  EXPECT_EQ(p.Wait(), 0);
  out = p.Output();
  EXPECT_NE(out.find("POST /v1/sign-in 200"), std::string::npos) << out;
  EXPECT_NE(out.find("GET /v1/achievements 200"), std::string::npos) << out;
  EXPECT_EQ(out.find(token), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(db));
}

}  // namespace
