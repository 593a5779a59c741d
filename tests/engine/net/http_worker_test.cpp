// The HTTP worker: requests go out on its thread, every reply waits for the main loop, and no server can
// keep a request going past its time, nor a destroyed worker's reply run.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/net/Base64.h"
#include "engine/net/HttpWorker.h"
#include "engine/net/MainLoopQueue.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

/// A loopback server whose one route answers as the test says.
class TestServer {
 public:
  explicit TestServer(httplib::Server::Handler h) {
    server_.Get("/x", std::move(h));
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~TestServer() {
    Release();
    server_.stop();
    thread_.join();
  }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  /// Lets a handler that waits for it finish.
  void Release() {
    std::lock_guard lock(m_);
    released_ = true;
    cv_.notify_all();
  }
  void WaitForRelease() {
    std::unique_lock lock(m_);
    cv_.wait_for(lock, std::chrono::seconds(10), [&] { return released_; });
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  bool released_ = false;
};

/// Runs the main loop's posted calls until done() or 10 s of wall time.
bool PumpUntil(const std::function<bool()>& done) {
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > end) return false;
    MainLoopQueue::RunPosted();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class HttpWorkerTest : public ::testing::Test {
 protected:
  void TearDown() override { MainLoopQueue::Clear(); }
};

TEST_F(HttpWorkerTest, TheReplyRunsOnTheMainLoopOnlyWhenItsCallsAreRun) {
  TestServer server([](const httplib::Request&, httplib::Response& res) { res.set_content("{\"a\":1}", "application/json"); });
  HttpWorker w({.address = server.address()});
  std::optional<HttpReply> got;
  std::thread::id ran_on;
  w.Send({"GET", "/x", "", {}}, [&](const HttpReply& r) {
    got = r;
    ran_on = std::this_thread::get_id();
  });
  EXPECT_EQ(w.pending(), 1u);
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (MainLoopQueue::Waiting() == 0 && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(got);  // answered, but not handled until the frame asks
  MainLoopQueue::RunPosted();
  ASSERT_TRUE(got);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "{\"a\":1}");
  EXPECT_EQ(w.pending(), 0u);
}

TEST_F(HttpWorkerTest, AServerDrippingItsAnswerIsCutOffAtTheDeadline) {
  // A byte every 100 ms never trips a per-read timeout; the request's own deadline ends it.
  TestServer server([](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return sink.write(" ", 1);
    });
  });
  HttpWorker w({.address = server.address(), .connect_seconds = 0.2, .reply_seconds = 0.5});
  std::optional<HttpReply> got;
  w.Send({"GET", "/x", "", {}}, [&](const HttpReply& r) { got = r; });
  ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->status, 0);
  EXPECT_FALSE(got->failure.empty());
}

TEST_F(HttpWorkerTest, AnAnswerLargerThanTheLimitIsAFailure) {
  TestServer server([](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
  HttpWorker w({.address = server.address(), .max_reply_bytes = 4096});
  std::optional<HttpReply> got;
  w.Send({"GET", "/x", "", {}}, [&](const HttpReply& r) { got = r; });
  ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->status, 0);
  EXPECT_TRUE(got->body.empty());
}

TEST_F(HttpWorkerTest, ADestroyedWorkerStopsItsRequestAndNoneOfItsRepliesRuns) {
  TestServer answering([](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
  TestServer* stuck_ptr = nullptr;
  TestServer stuck([&](const httplib::Request&, httplib::Response&) { stuck_ptr->WaitForRelease(); });
  stuck_ptr = &stuck;
  int ran = 0;
  {
    HttpWorker w({.address = answering.address()});
    w.Send({"GET", "/x", "", {}}, [&](const HttpReply&) { ++ran; });
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (MainLoopQueue::Waiting() == 0 && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  {
    // A request in flight to a server that never answers: the worker goes without waiting for it.
    HttpWorker w({.address = stuck.address(), .reply_seconds = 60});
    w.Send({"GET", "/x", "", {}}, [&](const HttpReply&) { ++ran; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  MainLoopQueue::RunPosted();  // the first answer came, but its worker is gone
  EXPECT_EQ(ran, 0);
}

TEST_F(HttpWorkerTest, RequestsBeyondTheWaitingLimitFailAtOnceInTheNextFrame) {
  TestServer server([&](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
  HttpWorker w({.address = server.address(), .max_waiting = 1});
  int ok = 0, failed = 0;
  for (int i = 0; i < 20; ++i)
    w.Send({"GET", "/x", "", {}}, [&](const HttpReply& r) { r.ok() ? ++ok : ++failed; });
  ASSERT_TRUE(PumpUntil([&] { return w.pending() == 0; }));
  EXPECT_GE(ok, 1);
  EXPECT_GE(failed, 1);
  EXPECT_EQ(ok + failed, 20);
}

TEST(Base64, RoundTripsEveryByteAndRefusesWhatIsNotCanonical) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  for (size_t n : {0u, 1u, 2u, 3u, 4u, 255u, 256u}) EXPECT_EQ(Base64Decode(Base64Encode(all.substr(0, n))), all.substr(0, n));
  EXPECT_EQ(Base64Encode("1|0&-"), "MXwwJi0=");
  for (const char* bad : {"abc", "ab=c", "a===", "MXwwJi0", "MXwwJi1=", "MXww Ji0=", "MXwwJi0=\n", "=AAA"})
    EXPECT_FALSE(Base64Decode(bad)) << bad;
}

}  // namespace
}  // namespace engine
