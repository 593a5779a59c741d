/*
 * Two threads share one block of state under a mutex: the worker takes jobs off a deque and
 * performs each with its own httplib client, while the watchdog sleeps until that client's overall
 * deadline and then stops it. A finished reply is posted to MainLoopQueue with only a weak pointer
 * to the state, so it does nothing once the HttpWorker is gone. Destruction raises the stop flag,
 * stops the client in flight, wakes both threads and joins them before the state is released.
 */
#include "engine/net/HttpWorker.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/net/MainLoopQueue.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct Job {
  HttpRequest request;
  std::function<void(const HttpReply&)> on_reply;
};

template <class F>
void SetSeconds(double seconds, F&& set) {
  // The floor of one millisecond keeps a zero or negative setting from becoming a zero timeout.
  // 2.5 is handed on as 2 seconds and 500000 microseconds.
  const double s = std::max(0.001, seconds);
  const auto whole = static_cast<time_t>(std::floor(s));
  set(whole, static_cast<time_t>((s - static_cast<double>(whole)) * 1e6));
}

}  // namespace

struct HttpWorker::Shared {
  HttpWorkerOptions options;
  std::mutex mutex;
  std::condition_variable wake;       // the worker: a job or the end
  std::condition_variable watch;      // the watchdog: a request started or ended, or the end
  std::deque<Job> jobs;
  bool stopping = false;
  // Points at a local of Perform, so it is set, cleared and used only with the mutex held.
  httplib::Client* in_flight = nullptr;
  Clock::time_point deadline;
  // Goes up at the start and at the end of a request, which lets the watchdog tell the request it
  // slept on from a later one.
  uint64_t request_serial = 0;
  std::size_t pending = 0;            // main thread only
  std::thread worker, watchdog;

  HttpReply Perform(const HttpRequest& r);
  void WorkerLoop(std::weak_ptr<Shared> self);
  void WatchdogLoop();
};

HttpReply HttpWorker::Shared::Perform(const HttpRequest& r) {
  HttpReply reply;
  httplib::Client client(options.address);
  if (!client.is_valid()) {
    reply.failure = "the address \"" + options.address + "\" cannot be used";
    return reply;
  }
  SetSeconds(options.connect_seconds, [&](time_t s, time_t us) { client.set_connection_timeout(s, us); });
  SetSeconds(options.reply_seconds, [&](time_t s, time_t us) {
    client.set_read_timeout(s, us);
    client.set_write_timeout(s, us);
  });
  client.set_keep_alive(false);
  // A redirect therefore comes back as its own 3xx status, for which ok() is false.
  client.set_follow_location(false);

  httplib::Request req;
  req.method = r.method;
  req.path = r.path;
  for (const auto& [k, v] : r.headers) req.headers.emplace(k, v);
  if (r.method == "POST") {
    req.body = r.body;
    req.headers.emplace("Content-Type", "application/json");
  }
  req.headers.emplace("Accept", "application/json");
  bool too_large = false;
  req.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t) {
    // Tested before appending, so the body stays within the limit; returning false makes httplib
    // break off the transfer.
    if (reply.body.size() + n > options.max_reply_bytes) {
      too_large = true;
      return false;
    }
    reply.body.append(data, n);
    return true;
  };
  {
    std::lock_guard lock(mutex);
    // The destructor sets this flag under the same mutex, so no client is published after it.
    if (stopping) {
      reply.failure = "abandoned";
      return reply;
    }
    in_flight = &client;
    // With the default options this is 7 seconds from here, whatever the single read and write
    // timeouts allow.
    deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(options.connect_seconds + options.reply_seconds));
    ++request_serial;
  }
  watch.notify_all();
  httplib::Result res = client.send(req);
  {
    // The pointer has to be cleared before the client goes out of scope at the return.
    std::lock_guard lock(mutex);
    in_flight = nullptr;
    ++request_serial;
  }
  watch.notify_all();
  // Tested first because a refused chunk also makes the result an error; the partial body is
  // dropped.
  if (too_large) {
    reply = HttpReply{};
    reply.failure = "the answer is larger than " + std::to_string(options.max_reply_bytes) + " bytes";
  } else if (!res) {
    reply = HttpReply{};
    reply.failure = "no answer (" + httplib::to_string(res.error()) + ")";
  } else {
    reply.status = res->status;
  }
  return reply;
}

void HttpWorker::Shared::WorkerLoop(std::weak_ptr<Shared> self) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [&] { return stopping || !jobs.empty(); });
      if (stopping) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    HttpReply reply = Perform(job.request);
    MainLoopQueue::Post([self, reply = std::move(reply), on_reply = std::move(job.on_reply)] {
      std::shared_ptr<Shared> s = self.lock();
      if (!s) return;  // the worker is gone: nobody waits for this reply any more
      // Counted down before the handler runs, so pending() called inside it already leaves this
      // request out.
      --s->pending;
      if (on_reply) on_reply(reply);
    });
  }
}

void HttpWorker::Shared::WatchdogLoop() {
  // A server can keep a request alive by answering a byte at a time; the deadline ends it all the same.
  std::unique_lock lock(mutex);
  while (!stopping) {
    if (!in_flight) {
      watch.wait(lock);
      continue;
    }
    // Copied while locked, since the wait releases the mutex and the next request may overwrite
    // both.
    const uint64_t serial = request_serial;
    const Clock::time_point until = deadline;
    watch.wait_until(lock, until, [&] { return stopping || request_serial != serial; });
    if (!stopping && request_serial == serial && in_flight && Clock::now() >= until) in_flight->stop();
  }
}

HttpWorker::HttpWorker(HttpWorkerOptions options) : shared_(std::make_shared<Shared>()) {
  shared_->options = std::move(options);
  Shared* s = shared_.get();
  std::weak_ptr<Shared> weak = shared_;
  // The raw pointer is enough for the threads because the destructor joins them before it lets go
  // of the state.
  s->worker = std::thread([s, weak] { s->WorkerLoop(weak); });
  s->watchdog = std::thread([s] { s->WatchdogLoop(); });
}

HttpWorker::~HttpWorker() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    shared_->jobs.clear();
    if (shared_->in_flight) shared_->in_flight->stop();
  }
  shared_->wake.notify_all();
  shared_->watch.notify_all();
  shared_->worker.join();
  shared_->watchdog.join();
}

void HttpWorker::Send(HttpRequest request, std::function<void(const HttpReply&)> on_reply) {
  Shared& s = *shared_;
  // Counted on both paths below, as each of them ends in a posted reply that counts down again.
  ++s.pending;
  {
    std::lock_guard lock(s.mutex);
    // The request being performed has already left the deque, so it does not count towards the
    // limit.
    if (s.jobs.size() < s.options.max_waiting) {
      s.jobs.push_back(Job{std::move(request), std::move(on_reply)});
      s.wake.notify_one();
      return;
    }
  }
  // Too many waiting: this one fails now, still through the main loop like every other reply.
  std::weak_ptr<Shared> weak = shared_;
  MainLoopQueue::Post([weak, on_reply = std::move(on_reply)] {
    std::shared_ptr<Shared> sp = weak.lock();
    if (!sp) return;
    --sp->pending;
    HttpReply r;
    r.failure = "too many requests waiting";
    if (on_reply) on_reply(r);
  });
}

std::size_t HttpWorker::pending() const { return shared_->pending; }

}  // namespace engine
