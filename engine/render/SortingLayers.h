#pragma once
/// The sorting layers, back to front: Background, Floor, Objs_UnderPlayer, Player, Objs_AbovePlayer,
/// Foreground, Overlay. The light map darkens every layer but Overlay, which is kept for what must glow in
/// the dark.
#include <string_view>

namespace engine {

class SortingLayers {
 public:
  static constexpr int kCount = 7;
  /// Order of the "Floor" layer, where unknown names are drawn.
  static constexpr int kFloor = 1;
  static constexpr int kOverlay = 6;

  /// The layer's order, back (0) to front; an unknown name logs one warning (once per name) and gives kFloor.
  static int Index(std::string_view name);
  /// True for the seven known names.
  static bool IsKnown(std::string_view name);
  /// The name of an order in [0, kCount); "" outside.
  static std::string_view Name(int index);
};

}  // namespace engine
