/*
 * Stands between the New game button and the new game itself. Ask either invokes onNewGame at once
 * or swaps the menu's front for the question panel; Yes and No then close the panel, and of the
 * two only Yes invokes the hook. The panel's own active flag is the whole state: IsAsking reads
 * it, Ask returns while it is set, and Yes and No return unless it is.
 */
#include "game/ui/menu/NewGameQuestion.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayedGame.h"

namespace game {

PORCELAIN_COMPONENT(NewGameQuestion) {
  t.Field("question", &NewGameQuestion::question, "the question panel, shown over a played game");
  t.Field("front", &NewGameQuestion::front, "the menu's front, hidden while the question shows");
  t.Field("no_button", &NewGameQuestion::no_button, "the question's No, selected when it asks");
  t.Field("new_game_button", &NewGameQuestion::new_game_button, "New game, selected again after a No");
  t.Field("onNewGame", &NewGameQuestion::onNewGame, "the new game itself: reset, play time, first room");
  t.Method("Ask", &NewGameQuestion::Ask);
  t.Method("Yes", &NewGameQuestion::Yes);
  t.Method("No", &NewGameQuestion::No);
}

namespace {

void Select(engine::GameObject* go) {
  if (engine::EventSystem* es = engine::EventSystem::current()) es->SetSelectedGameObject(go);
}

}  // namespace

bool NewGameQuestion::IsAsking() const { return question && question->activeSelf(); }

void NewGameQuestion::Ask() {
  if (IsAsking()) return;
  // With no question panel bound the new game starts unasked, even over a played game.
  if (!NewGameWouldReplace(GM()) || !question) {
    onNewGame.Invoke();
    return;
  }
  PlaySfx(Sfx::panel);
  if (engine::GameObject* f = front.get()) f->SetActive(false);
  question->SetActive(true);
  Select(no_button.get());
}

void NewGameQuestion::Yes() {
  if (!IsAsking()) return;
  // Closing the panel first means that a second Yes finds nothing being asked and returns.
  question->SetActive(false);
  onNewGame.Invoke();
}

void NewGameQuestion::No() {
  if (!IsAsking()) return;
  PlaySfx(Sfx::panel);
  question->SetActive(false);
  if (engine::GameObject* f = front.get()) f->SetActive(true);
  Select(new_game_button.get());
}

}  // namespace game
