// porcelain-services: a local stand-in for the phone's game-services platform (sign-in, achievements,
// saved-game slots), so the android build of the game can be played and tested against something real.
//
//   porcelain-services [--host ADDRESS] [--port N] [--db FILE] [--config FILE] [--max-slot-bytes N]
//                      [--allow-remote] [--quiet]
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tools/services/ServicesConfig.h"
#include "tools/services/ServicesServer.h"
#include "tools/services/ServicesStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: porcelain-services [--host ADDRESS] [--port N] [--db FILE] [--config FILE]\n"
    "                          [--max-slot-bytes N] [--allow-remote] [--quiet]\n"
    "  --host ADDRESS      address to listen on (default 127.0.0.1; beyond this machine only with --allow-remote)\n"
    "  --port N            port (default: the port of the address in the configuration; 0 picks a free one)\n"
    "  --db FILE           the SQLite file of players, achievements and slots\n"
    "                      (default ~/.local/share/porcelain-services/services.db)\n"
    "  --config FILE       the game's services settings (default: data/settings/services.json of the game)\n"
    "  --max-slot-bytes N  the largest saved-game slot (default 3145728)\n"
    "  --allow-remote      let --host name an address other machines can reach\n"
    "  --quiet             no line per request\n";

// A variable that is set but empty counts as unset: joined to an empty path, the file name would
// become relative to the working directory. That happens only at the last return, when neither
// variable helps.
fs::path DefaultDb() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "porcelain-services/services.db";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local/share/porcelain-services/services.db";
  return "porcelain-services.db";
}

/// The game's data folder as the game looks for it: beside the program, installed, or the source tree.
fs::path DefaultConfig() {
  std::error_code ec;
  // With the error code passed in, a link that cannot be read gives an empty path instead of an
  // exception. The first two candidates then become relative to the working directory, and the
  // search goes on.
  const fs::path exe_dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (const fs::path& dir : {exe_dir / "data", exe_dir / ".." / PORCELAIN_INSTALL_DATA / "data",
                              fs::path(PORCELAIN_SOURCE_DIR) / "data"}) {
    const fs::path f = dir / "settings/services.json";
    if (fs::exists(f, ec)) return f;
  }
  // When no candidate exists, the source tree's path is still returned, so config always names a
  // file and the failure is reported when the settings are read.
  return fs::path(PORCELAIN_SOURCE_DIR) / "data/settings/services.json";
}

// Accepts s only when the whole text is a number within min and max. For "80x" stoll stops after 2
// of 3 characters, so the lengths differ and it is refused. Empty text and numbers too large for
// long long make stoll throw, which also ends in false. out may already hold a refused value, so
// callers must not use it after false.
bool ParseCount(const std::string& s, long long min, long long max, long long& out) {
  try {
    size_t used = 0;
    out = std::stoll(s, &used);
    return used == s.size() && out >= min && out <= max;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Exit codes: 2 for a refused command line, 1 when the settings, the store, the port or the run
// fails, 0 after --help or an orderly stop.
int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  // -1 marks a port that was not given, since 0 is a real request for a free one.
  long long port = -1, max_slot = 3 * 1024 * 1024;
  std::string db = DefaultDb().string(), config = DefaultConfig().string();
  bool allow_remote = false, quiet = false;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--allow-remote") {
      allow_remote = true;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--host" && has_value) {
      host = args[++i];
    } else if (a == "--db" && has_value) {
      db = args[++i];
    } else if (a == "--config" && has_value) {
      config = args[++i];
    } else if (a == "--port" && has_value) {
      if (!ParseCount(args[++i], 0, 65535, port)) {
        std::cerr << "porcelain-services: --port takes a number from 0 to 65535\n";
        return 2;
      }
    } else if (a == "--max-slot-bytes" && has_value) {
      if (!ParseCount(args[++i], 1, 64LL * 1024 * 1024, max_slot)) {
        std::cerr << "porcelain-services: --max-slot-bytes takes a number from 1 to 67108864\n";
        return 2;
      }
    } else {
      // An option that lacks its value also ends here: a final "--port" fails its has_value test
      // and falls through every branch.
      std::cerr << "porcelain-services: unknown or incomplete option " << a << "\n" << kUsage;
      return 2;
    }
  }
  // Checked before the settings are read or the database is created, so a refused host leaves
  // nothing on disk.
  if (!services::IsLoopbackHost(host) && !allow_remote) {
    std::cerr << "porcelain-services: " << host
              << " can be reached from other machines; it serves this machine only unless --allow-remote is given\n";
    return 2;
  }

  services::ServicesConfig cfg;
  std::vector<std::string> errors;
  if (!services::ReadServicesConfig(config, cfg, errors)) {
    for (const std::string& e : errors) std::cerr << "porcelain-services: " << e << "\n";
    return 1;
  }
  // Has to wait for the settings, which supply the fallback. An explicit --port 0 stays 0.
  if (port < 0) port = cfg.port;

  std::error_code ec;
  // SQLite creates a missing file but not its folder. An error here is not reported at once; it
  // shows when Open cannot use the path.
  if (db != ":memory:" && fs::path(db).has_parent_path()) fs::create_directories(fs::path(db).parent_path(), ec);
  std::string error;
  auto store = services::ServicesStore::Open(db, error);
  // Seeding runs only on a store that opened, and either step leaves its reason in error. It is
  // repeated at each start, so edited names reach an existing database while unlocks stay.
  if (!store || !store->SeedAchievements(cfg.achievements, error)) {
    std::cerr << "porcelain-services: " << error << "\n";
    return 1;
  }

  // SIGINT and SIGTERM are taken by one thread that stops the server, never inside a signal handler.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // Threads inherit the mask of the thread that creates them, so this must come before any are
  // started. A thread with these signals unblocked could receive one and end the process by the
  // default action, before sigwait sees it.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  services::ServerOptions options;
  options.max_slot_bytes = static_cast<size_t>(max_slot);
  options.log = quiet ? nullptr : &std::cout;
  services::ServicesServer server(*store, options);
  // Returns the port really in use, which differs from the requested one when that was 0; the line
  // printed below shows it.
  const int bound = server.Bind(host, static_cast<int>(port));
  if (bound < 0) {
    std::cerr << "porcelain-services: cannot listen on " << host << " port " << port << "\n";
    return 1;
  }
  // An IPv6 address needs brackets in a URL, or its colons would run into the port: "::1" is shown
  // as "[::1]".
  const std::string shown_host = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  std::cout << "porcelain-services: listening on http://" << shown_host << ":" << bound << " (" << db << ", "
            << cfg.achievements.size() << " achievements)" << std::endl;
  if (!services::IsLoopbackHost(host))
    std::cout << "porcelain-services: other machines can reach this server, and anyone who can may sign in as any "
                 "player"
              << std::endl;

  std::thread stopper([&] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    server.Stop();
  });
  const bool ok = server.Run();
  // Wake the stopper when the server ended on its own.
  pthread_kill(stopper.native_handle(), SIGTERM);
  // The thread holds references to server and stop_signals, so it must finish before they leave
  // scope; destroying it unjoined would also terminate the process. When Run ended by itself, the
  // stopper calls Stop after Run has returned.
  stopper.join();
  std::cout << "porcelain-services: stopped" << std::endl;
  return ok ? 0 : 1;
}
