#pragma once
/// A rug of one colour: a bear of that colour that comes onto it (a collider tagged "Object" carrying a
/// Bear) lights its eyes, sounds (23) and counts in `bear_group`; leaving sounds (24), puts its eyes out and
/// takes it off the count. Bears of the other colour are ignored.
#include <vector>

#include "engine/core/Component.h"
#include "game/hazards/BearTeam.h"

namespace game {

class Bear;

class Bear_Area : public engine::Component {
 public:
  TypeBear type = TypeBear::pink;
  std::vector<engine::Ref<Bear>> bear_group;  ///< the bears of this colour on the rug now

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  /// Switches the rug's own box collider off (for scene data).
  void EnabledCollider();

 private:
  Bear* OwnColour(engine::Collider2D* other) const;
};

}  // namespace game
