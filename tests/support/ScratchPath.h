#pragma once
// A place for the files a test writes. CTest runs every test case as its own process and several at once, so
// a fixed name in the build folder is shared by cases that run side by side: one truncates what another is
// reading. Each process gets a folder of its own.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_support {

/// build/scratch/<pid>/<name>, the folder created on first use.
inline std::string ScratchPath(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::path(PORCELAIN_BINARY_DIR) / "scratch" / std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

}  // namespace test_support
