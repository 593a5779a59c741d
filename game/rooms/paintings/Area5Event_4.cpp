/*
 * Moves a painting between a frame and the player's hands, in the direction set by which of the
 * two is empty; both full or both empty does nothing. After a painting goes in, Area5Puzzle
 * compares the contents of the two frames, and its puzzle_completed then locks them.
 */
#include "game/rooms/paintings/Area5Event_4.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"
#include "game/rooms/paintings/Area5Puzzle.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Area5Event_4, AreaEvent) {
  t.Field("it", &Area5Event_4::it, "the painting in the frame, or none");
  t.Field("placed", &Area5Event_4::placed);
  t.Field("sprt", &Area5Event_4::sprt);
  t.Field("def_sprt", &Area5Event_4::def_sprt);
  t.Field("puzzle", &Area5Event_4::puzzle);
  t.Method("PlacedCuadro", &Area5Event_4::PlacedCuadro);
}

void Area5Event_4::Awake() {
  sprt = GetComponent<engine::SpriteRenderer>();
  // Read before any painting goes in, since PlacedCuadro overwrites the frame's sprite and needs
  // this one to show it empty again.
  if (const engine::SpriteRenderer* frame = sprt.get()) def_sprt = frame->sprite;
}

void Area5Event_4::PlacedCuadro() {
  if (!activable) return;
  Area5Puzzle* p = puzzle.get();
  if (!p || p->puzzle_completed) return;  // solved, the frames keep what they hold
  Player* girl = GM().current_player.get();
  if (!girl) return;
  engine::SpriteRenderer* frame = sprt.get();
  if (!it && girl->item_handler_data) {
    PlaySfx(Sfx::painting_take);
    it = girl->item_handler_data;
    girl->UnequipItem();
    if (frame) frame->sprite = it->image;
    placed = true;
    // Comes last because CheckPuzzle2 reads it from the frame. Taking a painting out needs no
    // check, as an empty frame cannot match.
    p->CheckPuzzle2();
  } else if (it && !girl->item_handler_data) {
    PlaySfx(Sfx::painting_take);
    girl->SetItem(it);
    it = nullptr;
    if (frame) frame->sprite = def_sprt;
    placed = false;
  }
}

}  // namespace game
