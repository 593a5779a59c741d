#pragma once
/// Keeps a reference to the desktop options panel for scene data; no behaviour of its own.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class OptionsPC_Controller : public engine::Component {
 public:
  engine::Ref<engine::GameObject> menu_options;
};

}  // namespace game
