#pragma once
/// One drawing of the easel's gallery: who drew it and the picture.
#include <string>

namespace engine {
class Sprite;
}

namespace game {

struct Cuadro {
  std::string nombre;                      ///< the artist's name
  const engine::Sprite* fanart = nullptr;  ///< the drawing; not owned
};

}  // namespace game
