/*
 * Reads and writes PNG copies of rasterised SVG sprites in one folder. Load and Store both ask
 * Keeps first and then build the name with FileFor, so finding a picture is a plain file test with
 * no index to maintain. Store writes under a temporary name, renames it, then sweeps out files
 * with the same prefix. The folder string is shared without a lock, so it must be set before other
 * threads use the cache.
 */
#include "engine/render/ArtCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/render/Sprite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string& Folder() {
  static std::string folder;
  return folder;
}

// Passing an earlier result as h continues that hash, as ContentHash does to add the version after
// the picture's bytes. Changing the arithmetic renames every file, and the old ones no longer
// match Prefix, so Store would not remove them.
uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// The part of a file name shared by every content of one sprite at one size.
std::string Prefix(const Sprite& sprite, int w, int h) {
  // The dash after the size keeps a 512x51 prefix from also matching 512x512 files.
  return Hex(Fnv(sprite.key().data(), sprite.key().size())) + "-" + std::to_string(w) + "x" + std::to_string(h) + "-";
}

// What the pixels depend on: the file's bytes and the rasteriser that reads them.
std::string ContentHash(const Sprite& sprite) {
  const SDL_version* v = IMG_Linked_Version();
  const unsigned char version[3] = {v->major, v->minor, v->patch};
  uint64_t h = Fnv(sprite.bytes().data(), sprite.bytes().size());
  h = Fnv(version, sizeof version, h);
  return Hex(h);
}

}  // namespace

void ArtCache::SetFolder(std::string folder) { Folder() = std::move(folder); }

const std::string& ArtCache::folder() { return Folder(); }

bool ArtCache::Keeps(const Sprite& sprite, int w, int h) {
  // Widened before multiplying so that large sizes cannot overflow int. 256 x 256 is just enough;
  // 255 x 257 is one pixel short.
  return !Folder().empty() && sprite.format() == Sprite::Format::Svg && w > 0 && h > 0 &&
         static_cast<long long>(w) * h >= kMinPixels;
}

std::string ArtCache::FileFor(const Sprite& sprite, int w, int h) {
  return Folder() + "/" + Prefix(sprite, w, h) + ContentHash(sprite) + ".png";
}

SDL_Surface* ArtCache::Load(const Sprite& sprite, int w, int h) {
  if (!Keeps(sprite, w, h)) return nullptr;
  const std::string path = FileFor(sprite, w, h);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return nullptr;
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return nullptr;
  // The conversion makes a separate surface, so raw is freed in either case; a failed conversion
  // also ends as nullptr.
  SDL_Surface* rgba = std::abs(raw->w - w) <= 1 && std::abs(raw->h - h) <= 1
                          ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0)
                          : nullptr;
  SDL_FreeSurface(raw);
  return rgba;
}

bool ArtCache::Store(const Sprite& sprite, int w, int h, SDL_Surface* surface) {
  if (!surface || !Keeps(sprite, w, h) || std::abs(surface->w - w) > 1 || std::abs(surface->h - h) > 1) return false;
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  const std::string path = FileFor(sprite, w, h);
  // The thread id keeps two threads storing the same picture from writing into one temporary file.
  std::ostringstream tid;
  tid << std::this_thread::get_id();
  const std::string temp = path + ".part-" + tid.str();
  if (IMG_SavePNG(surface, temp.c_str()) != 0) {
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  // The same sprite at the same size from other bytes: stale, never read again.
  const std::string prefix = Prefix(sprite, w, h);
  const std::string keep = fs::path(path).filename().string();
  for (const auto& entry : fs::directory_iterator(Folder(), ec)) {
    const std::string name = entry.path().filename().string();
    // rfind from position 0 is a starts-with test. Temporary files are skipped because another
    // thread may still be writing them.
    if (name != keep && name.rfind(prefix, 0) == 0 && name.find(".part-") == std::string::npos) fs::remove(entry.path(), ec);
  }
  return true;
}

}  // namespace engine
