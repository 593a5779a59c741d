#pragma once
// For tests of "never waits on a FIFO": a FIFO made at a path, and a guard that, if the code under test is
// still blocked on it after a few seconds, opens the other end so the test ends and fails instead of
// hanging until the test runner's time-out.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace test_support {

class FifoGuard {
 public:
  /// Makes a FIFO at path. The code under test is expected to open it for reading when for_reading.
  FifoGuard(std::string path, bool for_reading) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    thread_ = std::thread([this, for_reading] {
      for (int i = 0; i < 300 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (done_) return;
      // Opening the other end without blocking lets a blocked open() return.
      const int fd = ::open(path_.c_str(), (for_reading ? O_WRONLY : O_RDONLY) | O_NONBLOCK);
      if (fd >= 0) {
        rescued_ = true;
        ::close(fd);
      }
    });
  }
  ~FifoGuard() { Done(); }
  FifoGuard(const FifoGuard&) = delete;
  FifoGuard& operator=(const FifoGuard&) = delete;

  bool made() const { return made_; }
  /// Call once the code under test has returned; true when it had to be freed from the FIFO.
  bool Done() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return rescued_;
  }

 private:
  std::string path_;
  bool made_ = false;
  std::atomic<bool> done_{false};
  std::atomic<bool> rescued_{false};
  std::thread thread_;
};

}  // namespace test_support
