/*
 * Chooses the folder for the game's writable data and hands it to Paths. Apply calls Resolve,
 * which takes the first source that gives a name and then creates that folder. The override lives
 * in one function-local string, so it counts only if set before Apply or Resolve runs.
 */
#include "engine/platform/PrefPath.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

std::string& Override() {
  static std::string dir;
  return dir;
}

// Stops at one character, so the root "/" survives, while "/saves//" becomes "/saves".
std::string WithoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

}  // namespace

void PrefPath::SetOverride(std::string dir) { Override() = std::move(dir); }

std::string PrefPath::Resolve(std::string& error) {
  std::string dir = Override();
  if (dir.empty()) {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv(kEnvOverride); env && *env) dir = env;
  }
  if (dir.empty()) {
    char* sdl = SDL_GetPrefPath("Porcelain", "Porcelain");
    if (!sdl) {
      error = std::string("the system gives no per-user folder for the game: ") + SDL_GetError();
      return {};
    }
    dir = sdl;
    // dir holds its own copy by now, and SDL's string must go back through SDL_free.
    SDL_free(sdl);
  }
  dir = WithoutTrailingSlash(std::move(dir));

  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // This test decides, not the result of the creation, so a folder that was already there passes.
  if (!std::filesystem::is_directory(dir, ec)) {
    error = "cannot create the game's folder " + dir + (ec ? ": " + ec.message() : "");
    return {};
  }
  return dir;
}

bool PrefPath::IsWritable(const std::string& dir) {
#ifndef _WIN32
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
#else
  return true;
#endif
}

bool PrefPath::Apply() {
  std::string error;
  const std::string dir = Resolve(error);
  if (dir.empty()) {
    Log::Error(error + "; the game cannot save");
    return false;
  }
  Paths::SetPersistentDataPath(dir);
  return true;
}

}  // namespace engine
