/*
 * Keeps one position in a list of drawings and puts the drawing at that position on screen. Awake
 * picks the start and the two arrow methods step with wrap-around; all three then go through
 * ShowIndex, which checks the range before SetCuadro writes caption and picture.
 */
#include "game/rooms/paintings/Cuadros.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio_manager.h"

namespace game {

PORCELAIN_COMPONENT(Cuadros) {
  t.Field("nombre_artista", &Cuadros::nombre_artista, "the caption");
  t.Field("img", &Cuadros::img, "where the drawing shows");
  t.Field("cuadros", &Cuadros::cuadros, "the drawings, at least one; the last is never shown first");
  t.Field("index", &Cuadros::index);
  t.Method("MoveLeft", &Cuadros::MoveLeft);
  t.Method("MoveRigt", &Cuadros::MoveRigt);
}

void Cuadros::Awake() {
  // The upper bound is excluded, so the last drawing never opens the easel.
  index = engine::Random::Range(0, static_cast<int>(cuadros.size()) - 1);
  ShowIndex();
}

void Cuadros::MoveLeft() {
  PlaySfx(Sfx::panel);
  if (cuadros.empty()) return;
  // With four drawings, 2 goes to 1 and 0 wraps to 3.
  index = index <= 0 ? static_cast<int>(cuadros.size()) - 1 : index - 1;
  ShowIndex();
}

void Cuadros::MoveRigt() {
  PlaySfx(Sfx::panel);
  if (cuadros.empty()) return;
  // With four drawings, 3 wraps to 0.
  index = index + 1 >= static_cast<int>(cuadros.size()) ? 0 : index + 1;
  ShowIndex();
}

void Cuadros::SetCuadro(const Cuadro& c) {
  // The name is the artist's signature: the same in every language.
  if (engine::Text* caption = nombre_artista.get()) caption->text = "De " + c.nombre;
  // Caption and picture are written independently: if one reference is unset, the other still
  // changes.
  if (engine::SpriteRenderer* picture = img.get()) picture->sprite = c.fanart;
}

void Cuadros::ShowIndex() {
  // An index out of range, as with an empty list, is logged and the former caption and picture
  // stay.
  if (index < 0 || index >= static_cast<int>(cuadros.size())) {
    engine::Log::Error("Cuadros on '" + gameObject()->name() + "': no drawing " + std::to_string(index) +
                       " among " + std::to_string(cuadros.size()));
    return;
  }
  SetCuadro(cuadros[static_cast<size_t>(index)]);
}

}  // namespace game
