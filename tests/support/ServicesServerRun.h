#pragma once
// The real porcelain-services server, run by a test inside its own process: a fresh SQLite file, the game's
// own achievements, a free port on the loopback address. Stop() ends it as a shut-down would (requests being
// answered finish); Start() again serves the same file, as a restarted server does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ScratchPath.h"
#include "tools/services/ServicesConfig.h"
#include "tools/services/ServicesServer.h"
#include "tools/services/ServicesStore.h"

namespace test_support {

class ServicesServerRun {
 public:
  explicit ServicesServerRun(std::size_t max_slot_bytes = 3 * 1024 * 1024, const std::string& db_name = "services.db")
      : db_path_(ScratchPath(db_name)) {
    std::filesystem::remove(db_path_);
    options_.max_slot_bytes = max_slot_bytes;
    std::vector<std::string> errors;
    EXPECT_TRUE(services::ReadServicesConfig(std::string(PORCELAIN_SOURCE_DIR) + "/data/settings/services.json",
                                             config_, errors))
        << (errors.empty() ? "" : errors[0]);
    Start();
  }
  ~ServicesServerRun() { Stop(); }

  void Start() {
    if (server_) return;
    std::string error;
    store_ = services::ServicesStore::Open(db_path_, error);
    ASSERT_TRUE(store_) << error;
    ASSERT_TRUE(store_->SeedAchievements(config_.achievements, error)) << error;
    server_ = std::make_unique<services::ServicesServer>(*store_, options_);
    // The same port again after a stop, so a client keeps its address.
    port_ = server_->Bind("127.0.0.1", port_);
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_->Run(); });
  }

  void Stop() {
    if (!server_) return;
    server_->Stop();
    thread_.join();
    server_.reset();
    store_.reset();
  }

  int port() const { return port_; }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  services::ServicesStore& store() { return *store_; }
  const services::ServicesConfig& config() const { return config_; }

 private:
  std::string db_path_;
  services::ServerOptions options_;
  services::ServicesConfig config_;
  std::unique_ptr<services::ServicesStore> store_;
  std::unique_ptr<services::ServicesServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace test_support
