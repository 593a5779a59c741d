/*
 * Turns a key or pad button code into the label the player reads. The engine supplies the code's
 * name, that name is looked up in one of two constant tables, and a match yields its wording in
 * the game's language. A name without a row passes through unchanged, so plain letters need no
 * entry. The tables are only read, so the two lookups share no changing state.
 */
#include "game/ui/controls/KeyNames.h"

#include <iterator>
#include <string_view>

#include "engine/input/Rebinding.h"
#include "game/core/InLanguage.h"

namespace game {
namespace {

struct Words {
  // Must match the engine's spelling exactly, case included: a row with another spelling is never
  // found, and the player sees the raw name.
  std::string_view name;  ///< SDL's name for it, as data/input.json writes it
  // The rows fill these by position, so a new row has to keep this order.
  std::string spanish, english, italian;
};

// Keys whose caps carry words rather than one sign.
const Words kKeyWords[] = {
    {"Space", "Espacio", "Space", "Spazio"},
    {"Return", "Intro", "Enter", "Invio"},
    {"Keypad Enter", "Intro numérico", "Keypad Enter", "Invio numerico"},
    {"Escape", "Esc", "Esc", "Esc"},
    {"Backspace", "Retroceso", "Backspace", "Backspace"},
    {"Tab", "Tab", "Tab", "Tab"},
    {"Left", "Flecha izquierda", "Left arrow", "Freccia sinistra"},
    {"Right", "Flecha derecha", "Right arrow", "Freccia destra"},
    {"Up", "Flecha arriba", "Up arrow", "Freccia su"},
    {"Down", "Flecha abajo", "Down arrow", "Freccia giù"},
    {"Left Shift", "Mayús izquierda", "Left Shift", "Maiusc sinistro"},
    {"Right Shift", "Mayús derecha", "Right Shift", "Maiusc destro"},
    {"Left Ctrl", "Ctrl izquierdo", "Left Ctrl", "Ctrl sinistro"},
    {"Right Ctrl", "Ctrl derecho", "Right Ctrl", "Ctrl destro"},
    {"Delete", "Supr", "Delete", "Canc"},
    {"Insert", "Insert", "Insert", "Ins"},
    {"Home", "Inicio", "Home", "Home"},
    {"End", "Fin", "End", "Fine"},
    {"PageUp", "Re Pág", "Page Up", "Pag su"},
    {"PageDown", "Av Pág", "Page Down", "Pag giù"},
    {"CapsLock", "Bloq Mayús", "Caps Lock", "Bloc Maiusc"},
};

// The pad as the game's prompts name it (the shoulders are L1 and R1, as the game's actions are).
const Words kPadWords[] = {
    {"a", "A", "A", "A"},
    {"b", "B", "B", "B"},
    {"x", "X", "X", "X"},
    {"y", "Y", "Y", "Y"},
    {"back", "Select", "Select", "Select"},
    {"guide", "Guía", "Guide", "Guida"},
    {"start", "Start", "Start", "Start"},
    {"leftstick", "Stick izquierdo", "Left stick", "Levetta sinistra"},
    {"rightstick", "Stick derecho", "Right stick", "Levetta destra"},
    {"leftshoulder", "L1", "L1", "L1"},
    {"rightshoulder", "R1", "R1", "R1"},
    {"dpup", "Cruceta arriba", "D-pad up", "Croce su"},
    {"dpdown", "Cruceta abajo", "D-pad down", "Croce giù"},
    {"dpleft", "Cruceta izquierda", "D-pad left", "Croce sinistra"},
    {"dpright", "Cruceta derecha", "D-pad right", "Croce destra"},
};

// Scans from begin and returns the first row whose whole name matches. Null means that no row has
// it, which the callers take as the sign to show the engine's name.
const Words* Find(const Words* begin, const Words* end, std::string_view name) {
  for (const Words* w = begin; w != end; ++w)
    if (w->name == name) return w;
  return nullptr;
}

}  // namespace

std::string KeyLabel(int scancode) {
  // Find only views this string, so it has to outlive the lookup. "Return", for example, finds the
  // row that reads Intro, Enter or Invio.
  const std::string name = engine::CodeName(engine::BindKind::key, scancode);
  if (const Words* w = Find(std::begin(kKeyWords), std::end(kKeyWords), name))
    return InLanguage(w->spanish, w->english, w->italian);
  // An empty name matches no row either and comes back empty.
  return name;
}

std::string PadButtonLabel(int button) {
  // The kind has to agree with the table searched below: "leftshoulder" is found only among the
  // pad words, and reads L1 in all three languages.
  const std::string name = engine::CodeName(engine::BindKind::controller_button, button);
  if (const Words* w = Find(std::begin(kPadWords), std::end(kPadWords), name))
    return InLanguage(w->spanish, w->english, w->italian);
  return name;
}

}  // namespace game
