#pragma once
/// The children's drawings on the gallery's easel: one shows at a time with "De" and its artist's name,
/// and the two arrows step through them, round and round. The last drawing of the list is never
/// the first one shown.
#include <vector>

#include "engine/core/Component.h"
#include "game/rooms/paintings/Cuadro.h"

namespace engine {
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

class Cuadros : public engine::Component {
 public:
  engine::Ref<engine::Text> nombre_artista;  ///< the caption
  engine::Ref<engine::SpriteRenderer> img;   ///< the drawing shown
  std::vector<Cuadro> cuadros;               ///< at least one
  int index = 0;                             ///< the drawing shown

  /// A random drawing but the last one (the first when there is only one).
  void Awake() override;
  /// Sound 2, then the drawing before, the last one after the first.
  void MoveLeft();
  /// Sound 2, then the drawing after, the first one after the last.
  void MoveRigt();
  /// Shows a drawing: the caption "De " and its name (in every language), and its picture.
  void SetCuadro(const Cuadro& c);

 private:
  void ShowIndex();
};

}  // namespace game
