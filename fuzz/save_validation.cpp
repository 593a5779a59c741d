// modules: game_core_save
// Arbitrary bytes as a saved game. Decoding must never crash; a record that passes the checks against
// the lists must apply to them without a single index out of range, name a room of the scene list, hold a
// play time the clock can count on from, and must encode and decode back to the same file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/core/save/GameData.h"
#include "game/core/save/GameDataCodec.h"
#include "game/core/save/SaveValidation.h"

namespace {

// The sizes the game's scene data gives its lists, and its scene list.
constexpr std::size_t kFlags = 60, kValues = 2, kItems = 12;
constexpr std::array<std::int32_t, 6> kScenes = {0, 1, 2, 3, 4, 22};

bool IsScene(std::int32_t index) {
  for (std::int32_t s : kScenes)
    if (s == index) return true;
  return false;
}

// One hour of the play-time counter from the saved time: it must roll over and never pass the int limit.
void CountAnHour(std::int32_t hour, std::int32_t min, std::int32_t seg) {
  for (int tick = 0; tick < 3600; ++tick) {
    if (seg < 0 || seg > 59 || min < 0 || min > 59 || hour < 0 || hour == INT32_MAX) std::abort();
    if (++seg == 60) {
      seg = 0;
      if (++min == 60) {
        min = 0;
        ++hour;
      }
    }
  }
}

// What applying a record does to the game manager's lists, with every index checked.
void Apply(const game::GameData& d) {
  std::array<bool, kFlags> flags{};
  std::array<std::int32_t, kValues> values{};
  std::array<int, kItems> catalogue{};
  std::vector<int> held;
  for (std::size_t i = 0; i < d.events_done.size(); ++i) flags.at(i) = d.events_done[i];
  for (std::size_t i = 0; i < d.events_value.size(); ++i) values.at(i) = d.events_value[i];
  const float x = d.look_dir.at(0), y = d.look_dir.at(1);
  if (x != x || y != y) std::abort();
  for (std::int32_t n : d.item_index) held.push_back(catalogue.at(static_cast<std::size_t>(n)));
  if (!IsScene(d.index_room)) std::abort();
  CountAnHour(d.playTime.at(0), d.playTime.at(1), d.playTime.at(2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const game::DecodedGameData decoded = game::DecodeGameData({data, size});
  if (!decoded.data) {
    if (decoded.error.empty()) std::abort();
    return 0;
  }
  if (game::FindSaveProblem(*decoded.data, game::SaveLimits{kFlags, kValues, kItems, IsScene})) return 0;
  try {
    Apply(*decoded.data);
  } catch (...) {
    std::abort();  // a record the checks let through reached past a list
  }
  const game::EncodedGameData encoded = game::EncodeGameData(*decoded.data);
  if (!encoded.error.empty()) std::abort();
  const game::DecodedGameData again = game::DecodeGameData(encoded.bytes);
  if (!again.data) std::abort();
  if (game::EncodeGameData(*again.data).bytes != encoded.bytes) std::abort();
  return 0;
}
