// modules: game_online_cloud_text
// Arbitrary bytes as the content of the cloud slot. The first two bytes choose the list sizes the text is
// read against (some small, some the size of the game's own lists). Reading must never crash; a text that
// is accepted must fit those lists, and building its state again must read back to the same state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/online/CloudText.h"

namespace {

bool Same(const game::CloudState& a, const game::CloudState& b) {
  return a.flags == b.flags && a.values == b.values && a.hour == b.hour && a.min == b.min && a.seg == b.seg &&
         a.last_scene == b.last_scene && a.instance_pos == b.instance_pos && a.items == b.items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  game::CloudLimits limits;
  // Mostly small lists, so random texts reach the item part; now and then the game's own sizes.
  limits.flag_count = (data[0] & 0x80) ? 60 : data[0] % 8;
  limits.value_count = (data[0] & 0x80) ? 2 : (data[0] >> 3) % 4;
  limits.item_count = data[1] % 16;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const auto state = game::ParseCloudText(text, limits);
  if (!state) return 0;
  if (state->flags.size() != limits.flag_count || state->values.size() != limits.value_count) std::abort();
  if (state->instance_pos < 0 || state->instance_pos > 4) std::abort();
  for (int32_t n : state->items)
    if (n < 0 || static_cast<size_t>(n) >= limits.item_count) std::abort();
  const auto again = game::ParseCloudText(game::BuildCloudText(*state), limits);
  if (!again || !Same(*state, *again)) std::abort();
  return 0;
}
