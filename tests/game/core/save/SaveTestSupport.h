/*
 * Moves whole files in and out in binary mode and reports no errors: a file that cannot be opened
 * reads as empty, and a failed write shows only in a test's later checks. Fixture paths are built
 * from two folders that the build passes in as macros. TempFolder owns the place tests write to
 * and deletes it when it goes out of scope; an empty Path() means it could not be created.
 */
#pragma once
// Shared pieces of the saved-game tests: fixture files, a scratch folder per test, and the fixture
// states as records.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/save/GameData.h"

namespace save_test {

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string SharedSave(const std::string& file) {
  return std::string(PORCELAIN_SHARED_FIXTURES_DIR) + "/saves/" + file;
}

inline std::string OwnSave(const std::string& file) {
  return std::string(PORCELAIN_FIXTURES_DIR) + "/saves/" + file;
}

// The eight members as the fixture .json files list them.
inline game::GameData FromFixtureJson(const std::string& path) {
  // at() and get() throw on a missing key or a wrong type, so a damaged fixture fails the test
  // instead of giving default values.
  const nlohmann::json j = nlohmann::json::parse(ReadText(path));
  return game::GameData(j.at("events_done").get<std::vector<bool>>(), j.at("index_room").get<std::int32_t>(),
                        j.at("pos").get<std::int32_t>(), j.at("look_dir").get<std::vector<float>>(),
                        j.at("events_value").get<std::vector<std::int32_t>>(),
                        j.at("item_index").get<std::vector<std::int32_t>>(),
                        j.at("playTime").get<std::vector<std::int32_t>>(), j.at("postprocess").get<bool>());
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "porcelain-save-XXXXXX").string();
    // mkdtemp replaces the six X's inside the buffer it is given, so pattern holds the real name
    // only after the call succeeds.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) {
      // A test may leave the folder read-only, and then its entries could not be deleted. Errors
      // go to ec, since a destructor must not throw.
      std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
      std::filesystem::remove_all(path_, ec);
    }
  }
  // A copy would delete the folder while the first owner still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

}  // namespace save_test
