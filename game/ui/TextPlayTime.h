#pragma once
/// The play-time label: "Playtime 1h 5m 9s" ("Tiempo de juego", "Tempo di gioco" in Spanish and Italian),
/// refreshed every physics step.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class TextPlayTime : public engine::Component {
 public:
  engine::Ref<engine::Text> text_display;
  void FixedUpdate() override;
};

}  // namespace game
