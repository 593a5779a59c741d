#pragma once
/// An axis-aligned rectangle of floats: x, y of its top-left corner and its width and height. In reference
/// (interface) space and in target pixels y grows downwards.
namespace engine {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const Rect&) const = default;
  constexpr bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

}  // namespace engine
