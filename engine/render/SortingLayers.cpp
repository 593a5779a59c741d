/*
 * Turns sorting layer names into their back-to-front order, and orders back into names, through
 * one constant table.
 */
#include "engine/render/SortingLayers.h"

#include <set>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A name's position here is its order, so kFloor and kOverlay must keep matching "Floor" (1) and
// "Overlay" (6).
constexpr std::string_view kNames[SortingLayers::kCount] = {"Background",       "Floor",      "Objs_UnderPlayer", "Player",
                                                            "Objs_AbovePlayer", "Foreground", "Overlay"};

int Find(std::string_view name) {
  for (int i = 0; i < SortingLayers::kCount; ++i)
    if (kNames[i] == name) return i;
  return -1;
}
}  // namespace

int SortingLayers::Index(std::string_view name) {
  const int i = Find(name);
  if (i >= 0) return i;
  static std::set<std::string, std::less<>> warned;
  // insert reports true only for a name not yet in the set.
  if (warned.insert(std::string(name)).second)
    Log::Warning("unknown sorting layer \"" + std::string(name) + "\": drawn on \"Floor\"");
  return kFloor;
}

bool SortingLayers::IsKnown(std::string_view name) { return Find(name) >= 0; }

std::string_view SortingLayers::Name(int index) {
  return index >= 0 && index < kCount ? kNames[index] : std::string_view();
}

}  // namespace engine
