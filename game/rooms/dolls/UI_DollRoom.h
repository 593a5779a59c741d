#pragma once
/// The mirror's dress-up choice ("Dress up as a doll?"). It sits on an object that is always active, so its
/// first-frame set-up runs when the room opens: the touch buttons on phones, the keyboard and controller
/// prompt on desktop builds, under the choice panel `vestirse_option`, which the mirror opens. Accepting
/// dresses the room's girl (her four clothing views show what she carries); declining undresses her and
/// sets the mirror back to its description. Every answer frees her.
#include "engine/core/Component.h"

namespace game {

class MirrorDollRoom;

class UI_DollRoom : public engine::Component {
 public:
  engine::Ref<engine::GameObject> vestirse_option;  ///< the choice panel, inactive until the mirror offers it
  engine::Ref<MirrorDollRoom> espejo;
  engine::Ref<engine::GameObject> btn, btn2;        ///< touch answers (android, ios)
  engine::Ref<engine::GameObject> xbox_g;           ///< keyboard and controller answers (windows, mac)

  /// Shows the answers of the platform and frees her.
  void Start() override;
  /// Sounds 2 and 33, the doll clothes on, the choice closed; the mirror stays dressed.
  void AcceptClothes();
  /// Sound 2, the mirror undressed again, the doll clothes off, the choice closed.
  void Decline();
  /// Frees her (the end of every answer).
  void EndAction();
};

}  // namespace game
