#pragma once
// Shared set-up of the audio tests: a generated folder to read clips from, a clean world and log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"

namespace engine::test {

inline std::string FixtureGenerated() { return std::string(PORCELAIN_FIXTURES_DIR) + "/audio"; }

/// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("porcelain_audio_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string str() const { return path_.string(); }
  void Write(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories((path_ / rel).parent_path());
    std::ofstream(path_ / rel, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

/// Each test starts from an empty world on the virtual backend, with clips read from the fixture folder.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    AudioClipLibrary::Clear();
    saved_generated_ = Paths::GeneratedDir();
    Paths::SetGeneratedDir(FixtureGenerated());
    Log::SetQuiet(true);
    Log::SetCapture(200);
    Log::ClearCaptured();
    AudioSystem::Install(true);
  }
  void TearDown() override {
    World::Reset();
    AudioClipLibrary::Clear();
    Paths::SetGeneratedDir(saved_generated_);
    Log::SetCapture(0);
  }
  static const AudioClip* Clip(const std::string& name) {
    std::string error;
    const AudioClip* c = AudioClipLibrary::Get(name, error);
    EXPECT_NE(c, nullptr) << error;
    return c;
  }
  static void Step(int frames = 1, double dt = 0.02) {
    for (int i = 0; i < frames; ++i) World::Get().Frame(dt);
  }
  static size_t CountInLog(const std::string& needle) {
    const std::string& log = Log::Captured();
    size_t n = 0;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
    return n;
  }

 private:
  std::string saved_generated_;
};

}  // namespace engine::test
