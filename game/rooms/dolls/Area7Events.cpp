/*
 * Judges the player by her progress flags and drives what follows. ShowText is the entry: an
 * undressed player is passed to the lamp detector, a dressed one hears sentences built from
 * kInspection. CheckGoodDoll and GetDollStringResult walk that same table, so the outcome and the
 * words agree. The detector calls back into ShowTextCaught, so the two classes refer to each
 * other. The text box being active is the shared sign that something is being read, and new text
 * is refused until it is hidden.
 */
#include "game/rooms/dolls/Area7Events.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"
#include "game/rooms/dolls/LampDetector.h"
#include "game/rooms/dolls/PrendasPicker.h"
#include "game/ui/UI_Level.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Area7Events, AreaEvent) {
  t.Field("ui", &Area7Events::ui);
  t.Field("required_items", &Area7Events::required_items, "the four doll items, taken from her on passing");
  t.Field("ld", &Area7Events::ld);
  t.Field("dolls", &Area7Events::dolls);
  t.Field("onEndWriteFailed", &Area7Events::onEndWriteFailed);
  t.Field("onEndWriteSucces", &Area7Events::onEndWriteSucces);
  t.Field("lamparas", &Area7Events::lamparas, "the lamps' light objects, at least nine; stars burst at 0, 6, 7 and 8");
  t.Field("star_particles", &Area7Events::star_particles);
  t.Field("wall_flower", &Area7Events::wall_flower);
  t.Method("ShowText", &Area7Events::ShowText);
  t.Method("Hide", &Area7Events::Hide);
  t.Method("FinishPuzzle", &Area7Events::FinishPuzzle);
  t.Method("ShowTextCaught", &Area7Events::ShowTextCaught);
  t.Method("CallAttackDolls", &Area7Events::CallAttackDolls);
  t.Method("TurnoffLights", &Area7Events::TurnoffLights);
}

namespace {

constexpr float kSecondsPerSentence = 1.5f;
constexpr size_t kStarLamps[] = {0, 6, 7, 8};
// Counts entries of required_items, separately from the rows of kInspection; a fifth doll item
// would need both changed.
constexpr size_t kTakenItems = 4;

struct Words {
  const char* spanish;
  const char* english;
  const char* italian;
  std::string In() const { return InLanguage<std::string>(spanish, english, italian); }
};

// One row per item the dolls look at, in the order they look: what they say when it is there, and when it
// is not (which ends the inspection). The bow's praise is the leave to pass.
struct Look {
  ProgressFlag item;
  Words found;
  Words missing;
};

// Each row feeds both the pass test and the speech. MirrorDollRoom::Has_items_to_dress names the
// same four flags on its own, so a row added here needs a flag added there.
const Look kInspection[] = {
    {ProgressFlag::gloves,
     {"Oh, tienes las manos plasticas...", "Oh, you're hands are cold and dried like an authentic doll...",
      "Oh, hai le mani di plastica ..."},
     {"..¡¡esas manos calientes son de niña humana!!", "You're hands are warm... you're a real girl!!!!",
      "..Queste mani calde sono di una umana !!"}},
    {ProgressFlag::face_powder,
     {"...tienes la cara toda palida...", "... you're looking a little pale, I like it...", "... Hai la faccia pallida ..."},
     {"pero...¡¡no tienes el brillo de una muñeca!!", "...but your skin looks imperfect, YOU'RE A REAL GIRL!!!",
      "però ... non hai lo splendore di una bambola !!"}},
    {ProgressFlag::lipstick,
     {"...eres una muñeca muy hermosa y\nbien cuidada con los labios rojizos...",
      "...I love your reddish lips, makes you look so fancy...",
      "... sei una bambola molto bella e ben curata con labbra rosse ..."},
     {"pero...¡¡esos labios son de una niña humana!!", "That lips are not like te other dolls!!, YOU'RE A HUMAN",
      "però ... quelle labbra sono di una umana !!"}},
    {ProgressFlag::bow,
     {"Awww y ese lazito ,es el detalle\nque toda muñeca debe tener, eres una verdadera muñeca\npuedes pasar...",
      "awww that ribbon. It's a great detail.\nYou're an authentic doll, you can pass...",
      "Awww e quel piccolo fiocco è il dettaglio che ogni bambola dovrebbe avere. Sei una vera bambola, puoi passare ..."},
     {"pero...¡¡no tienes el lazo que toda muñeca deberia tener!!",
      "But... where is your ribbon!!! You are not a doll without it!!!",
      "però ... non hai il fiocco che dovrebbe avere ogni bambola !!"}},
};

const Words kShout = {"¡¡Humana apestosa,\n no estas permitida a permanecer en este cuarto!!",
                      "Human are not allowed in this room!!",
                      "Umana puzzolente, non ti è permesso di stare in questa stanza !!"};

// Lets callers say nothing for a language value outside these three instead of relying on what
// InLanguage would pick.
bool KnownLanguage(Language l) { return l == Language::spanish || l == Language::english || l == Language::italian; }

// Goes by the clothes object being active, not by the items she has. A missing player or clothes
// reference counts as undressed.
bool Dressed() {
  const Player* girl = GM().current_player.get();
  const engine::GameObject* clothes = girl ? girl->doll_clothes.get() : nullptr;
  return clothes && clothes->activeSelf();
}

}  // namespace

// A missing box is logged here, so callers only have to give up quietly on null.
engine::GameObject* Area7Events::Box() const {
  const UI_Level* u = ui.get();
  engine::GameObject* box = u ? u->t_box.get() : nullptr;
  if (!box) engine::Log::Error("Area7Events on '" + gameObject()->name() + "': no level interface text box (ui.t_box)");
  return box;
}

// An index past the end is treated like an unset entry. With seven lamps, indices 0 and 6 still
// get their stars, while 7 and 8 are logged and skipped.
engine::GameObject* Area7Events::Lamp(size_t i) const {
  engine::GameObject* light = i < lamparas.size() ? lamparas[i].get() : nullptr;
  if (!light)
    engine::Log::Error("Area7Events on '" + gameObject()->name() + "': lamparas/" + std::to_string(i) +
                       " is not a light object (the room needs nine)");
  return light;
}

void Area7Events::OnEnable() {
  if (!GM().Flag(ProgressFlag::dolls_accepted_alma)) return;
  TurnoffLights();
  if (engine::GameObject* roses = wall_flower.get()) roses->SetActive(false);
}

// Reads progress flags, not player_items, so FinishPuzzle can take the items away without changing
// this answer.
bool Area7Events::CheckGoodDoll() const {
  const GameManager& gm = GM();
  for (const Look& look : kInspection)
    if (!gm.Flag(look.item)) return false;
  return true;
}

// With gloves and face powder but no lipstick the result is two praises and the lipstick rebuke,
// and the bow is not mentioned. With only the bow it is a single rebuke about her hands.
std::vector<std::string> Area7Events::GetDollStringResult() const {
  std::vector<std::string> verdict;
  const GameManager& gm = GM();
  if (!KnownLanguage(gm.language_)) return verdict;
  for (const Look& look : kInspection) {
    if (!gm.Flag(look.item)) {
      verdict.push_back(look.missing.In());
      break;
    }
    verdict.push_back(look.found.In());
  }
  return verdict;
}

void Area7Events::ShowText() {
  if (!activable) return;
  engine::GameObject* box = Box();
  if (!box || box->activeSelf()) return;  // a verdict being read is never started again
  UI_Level* u = ui.get();
  GameManager& gm = GM();

  // Tested before the clothes, so an accepted girl gets the dots even when undressed and does not
  // set off the detector.
  if (gm.Flag(ProgressFlag::dolls_accepted_alma)) {
    box->SetActive(true);
    u->WriteText("...");
    return;
  }
  if (!Dressed()) {
    // The box is known to be hidden at this point, so the shout that comes back through the
    // detector can be shown.
    CallAttackDolls();
    return;
  }
  // Both verdicts hold her from before the first sentence. No method of this class lifts the pause
  // again.
  gm.paused = true;
  if (!CheckGoodDoll()) {
    u->WriteSentences(GetDollStringResult(), kSecondsPerSentence, onEndWriteFailed);
    return;
  }
  u->WriteSentences(GetDollStringResult(), kSecondsPerSentence, onEndWriteSucces);
  gm.SetFlag(ProgressFlag::dolls_accepted_alma, true);
  // Called at once rather than from onEndWriteSucces, so the rewards do not depend on that hook
  // being filled in.
  FinishPuzzle();
}

void Area7Events::Hide() {
  // Hiding the box also lets ShowText and ShowTextCaught write again, since both refuse while it
  // is active.
  if (engine::GameObject* box = Box()) box->SetActive(false);
}

void Area7Events::FinishPuzzle() {
  auto& held = GM().player_items;
  // Bounded by both numbers: three entries take three items, and entries after the fourth are
  // ignored. Each entry removes one matching item, and one she does not hold is passed over.
  for (size_t i = 0; i < std::min(kTakenItems, required_items.size()); ++i) {
    const auto it = std::find(held.begin(), held.end(), required_items[i]);
    if (it != held.end()) held.erase(it);
  }
  // The bursts are optional: without star_particles the lamps are not even looked up, and the
  // curtain and sound still follow.
  if (const engine::GameObject* stars = star_particles.get()) {
    for (size_t i : kStarLamps)
      if (const engine::GameObject* lamp = Lamp(i)) engine::Instantiate(*stars, lamp->transform().position(), 0);
  }
  if (engine::GameObject* roses = wall_flower.get()) roses->SetActive(false);
  PlaySfx(Sfx::solved);
}

void Area7Events::ShowTextCaught() {
  engine::GameObject* box = Box();
  // When something is already being read the shout is dropped, not queued; the detector still
  // breaks the dolls and plays its sounds.
  if (!box || box->activeSelf()) return;
  box->SetActive(true);
  // ui needs no check of its own, because Box() has just reached the box through it.
  ui->WriteText(KnownLanguage(GM().language_) ? kShout.In() : std::string());
}

// Goes through the detector so that a refused girl and one who steps into the light set off the
// same alarm.
void Area7Events::CallAttackDolls() {
  if (LampDetector* detector = ld.get()) detector->ActionTrigger();
  else engine::Log::Error("Area7Events on '" + gameObject()->name() + "': no detector (ld) to let the dolls attack");
}

void Area7Events::TurnoffLights() {
  for (size_t i = 0; i < lamparas.size(); ++i) {
    // An unset entry is logged and skipped, so the remaining lamps still go out.
    engine::GameObject* light = Lamp(i);
    if (!light) continue;
    if (auto* picture = light->GetComponent<engine::SpriteRenderer>()) picture->SetEnabled(false);
    // This animator sits on the parent, so deactivating the light object alone would leave it
    // running.
    if (engine::Transform* parent = light->transform().parent())
      if (auto* flicker = parent->gameObject()->GetComponent<engine::Animator>()) flicker->SetEnabled(false);
    light->SetActive(false);
  }
}

}  // namespace game
