#pragma once
/// A short line said in passing, in the house's voice: a key taken, a door that will not open. Say() types
/// it in the room's text box without holding Alma still and closes the box a second after the typing ends,
/// with a sound of its own when `audio` is set. A text box already showing (a sign, a narration, this very
/// line) keeps its text: only the sound answers then, so bumping a locked door again rattles it without
/// retyping the line. Bound from scene data (Key.onTaken, Door.onLocked).
#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace game {

class UI_Level;

class Remark : public engine::Component {
 public:
  engine::Ref<UI_Level> ui;              ///< the room's interface; unset: the registered one
  std::string phrase;                    ///< Spanish
  std::string phrase_english;
  std::string phrase_italian;
  engine::Ref<engine::AudioSource> audio;  ///< played at every Say, when set

  void Say();
};

}  // namespace game
