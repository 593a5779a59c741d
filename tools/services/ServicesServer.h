#pragma once
/// The HTTP side of porcelain-services: JSON requests for sign-in, achievements and saved-game slots,
/// answered from a ServicesStore. Sessions and opened slots live in memory, so a restart signs everyone
/// out. A bad request gets a 4xx status with {"error": code, "message": text}; nothing a client sends
/// stops the server. The log gets one line per request (method, path, status): never a token or a body.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace services {

class ServicesStore;

struct ServerOptions {
  std::size_t max_slot_bytes = 3 * 1024 * 1024;  ///< the largest slot content a commit may store
  std::ostream* log = nullptr;                   ///< one line per request; null for none
};

class ServicesServer {
 public:
  ServicesServer(ServicesStore& store, ServerOptions options);
  ~ServicesServer();

  /// Binds host on port (0: a free port the system picks). The port bound, or -1.
  int Bind(const std::string& host, int port);
  /// Answers requests until Stop() (call Bind first); false when it could not serve.
  bool Run();
  /// Stops serving; requests being answered finish first. Safe from any thread.
  void Stop();
  bool IsRunning() const;

 private:
  struct Session {
    int64_t player_id = 0;
    std::string player;
    uint64_t serial = 0;
  };
  struct OpenedSlot {
    std::string token;
    int64_t player_id = 0;
    std::string name;
    int64_t version = 0;
    int64_t played_ms = 0;
    std::string description;
    bool committed = false;
    uint64_t serial = 0;
  };

  void Routes();
  /// The signed-in session the request's bearer token names, or null (the reply is then 401).
  std::unique_ptr<Session> Authorise(const httplib::Request& req, httplib::Response& res, std::string* token);
  std::string NewSecret();
  void Log(const httplib::Request& req, const httplib::Response& res);

  void SignIn(const httplib::Request& req, httplib::Response& res);
  void SessionInfo(const httplib::Request& req, httplib::Response& res);
  void SignOut(const httplib::Request& req, httplib::Response& res);
  void ReportProgress(const httplib::Request& req, httplib::Response& res);
  void ListAchievements(const httplib::Request& req, httplib::Response& res);
  void OpenSlot(const httplib::Request& req, httplib::Response& res);
  void CommitSlot(const httplib::Request& req, httplib::Response& res);
  void ReadSlot(const httplib::Request& req, httplib::Response& res);

  ServicesStore& store_;
  ServerOptions options_;
  std::unique_ptr<httplib::Server> http_;
  std::mutex mutex_;  // sessions_, slots_, serial_, the log
  std::map<std::string, Session> sessions_;
  std::map<std::string, OpenedSlot> slots_;
  uint64_t serial_ = 0;
};

/// Whether host names this machine only (127.0.0.0/8, ::1 or localhost).
bool IsLoopbackHost(const std::string& host);
/// Slot names: 1 to 100 characters of letters, digits and . _ - ~
bool IsValidSlotName(const std::string& name);
/// Player names: 1 to 64 characters of letters, digits and . _ -
bool IsValidPlayerName(const std::string& name);

}  // namespace services
