#pragma once
/// JSON requests to one HTTP server, sent one after another on a thread of their own, so a server that is
/// down, slow or answering garbage never holds up the frame. Every request ends in exactly one reply
/// (an answer or a failure) that runs on the main loop, in the frame (see MainLoopQueue), unless the
/// worker has been destroyed by then.
///
///   HttpWorker w({.address = "http://127.0.0.1:8765"});
///   w.Send({"POST", "/v1/sign-in", R"({"player":"alma"})"}, [](const HttpReply& r) { ... });
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpWorkerOptions {
  std::string address;            ///< scheme, host and port: "http://127.0.0.1:8765"
  double connect_seconds = 2;     ///< giving up on a server that does not accept the connection
  double reply_seconds = 5;       ///< giving up on an answer that has not fully arrived, from the send
  std::size_t max_reply_bytes = 8 * 1024 * 1024;
  std::size_t max_waiting = 32;   ///< requests beyond this many waiting fail at once
};

struct HttpRequest {
  std::string method;  ///< "GET" or "POST"
  std::string path;
  std::string body;    ///< JSON for POST
  std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpReply {
  int status = 0;       ///< the HTTP status; 0 when no answer came
  std::string body;
  std::string failure;  ///< why there is no answer (for the log; never holds the request)
  bool ok() const { return status >= 200 && status < 300; }
};

class HttpWorker {
 public:
  explicit HttpWorker(HttpWorkerOptions options);
  /// Abandons the request in flight and every waiting one; none of their replies runs.
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  /// Queues a request; on_reply runs later on the main loop. Main thread only.
  void Send(HttpRequest request, std::function<void(const HttpReply&)> on_reply);
  /// Requests sent whose replies have not run yet.
  std::size_t pending() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace engine
