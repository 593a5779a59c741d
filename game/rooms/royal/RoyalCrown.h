#pragma once
/// What the King and the Queen do alike with the crown each of them gives: it lies by the throne exactly
/// while it has been given (the character's talk flag) and not yet taken (the crown's own pick-up flag),
/// and giving it is one moment of sound, sparkle and the crown appearing.
#include <cstdint>

namespace engine {
class GameObject;
}

namespace game {

class Area3Events;

namespace royal_crown {

/// On creation: shows the crown only when talk_flag is set and the crown's event_index is not.
/// `owner` names the character in the one error a missing crown gives.
void ShowIfGiven(int talk_flag, Area3Events* crown, const engine::GameObject& owner);
/// Gives the crown: sound 12, talk_flag set, the room's pool 0 bursts where the crown lies and the crown
/// shows. Nothing is saved: the next room entry saves it with what she carries.
void Give(int talk_flag, Area3Events* crown, const engine::GameObject& owner);

/// True in the frame the crown was given (given_frame, from Time::frameCount()): the press that turned the
/// scene's last page reaches the interface first, with the input, and the character's trigger in the same
/// frame's physics step; it was the scene's press, not a second talk.
bool PressEndedTheScene(uint64_t given_frame);

}  // namespace royal_crown
}  // namespace game
