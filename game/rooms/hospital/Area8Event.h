#pragma once
/// A soul of the Night Ward. A lost soul (green, light blue, red) says its one line (page 0), a press
/// opening and the next closing it, until Area8Puzzle opens the second talk: from then on each press types
/// its next page, and the press after the last asks whether she takes it along (UI_Hospital's choice
/// panel), or says she already carries one (the refusal panel) while ProgressFlag::soul_follows is set.
/// Taken along, it says its joining sentence and 0.1 s later follows her as the companion soul, its figure
/// gone for good (`soul_event` is its flag).
///
/// The checker soul (the ward's nurse) opens her pages only once Area8Puzzle finds the five flags of the
/// house set; after them she hands out `key` at `pivot` and is gone.
///
/// Presses are ignored while the box types, while a panel of this soul shows, and while a soul's joining
/// sentence is still being said.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/ui/AreaEvent.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class UI_Hospital;
class UI_Level;

class Area8Event : public AreaEvent {
 public:
  enum class SoulState { first_talk = 0, choice_appear = 1 };
  enum class TypeSoul { green = 0, light_blue = 1, red = 2, checker_soul = 3 };

  engine::Ref<UI_Level> ui;
  std::vector<std::string> phrase;  ///< pages, Spanish; their number in every language
  std::vector<std::string> phrase_english;
  std::vector<std::string> phrase_italian;
  std::string last_phrase;          ///< said as it joins her
  std::string last_phrase_english;
  std::string last_phrase_ita;
  bool use_color = false;           ///< type page i in col_list[i] (and the one line in col_list[0])
  std::vector<engine::Color> col_list;  ///< entry 0 always colours the joining sentence
  SoulState soul_state = SoulState::first_talk;
  int current_text = 0;             ///< the next page
  engine::Ref<UI_Hospital> hosp_ui;
  int soul_event = 0;               ///< progress flag: joined her (a lost soul), gave the key (the checker)
  engine::Ref<engine::Animator> soul_anim;  ///< the figure; hiding the soul deactivates its object
  TypeSoul type = TypeSoul::green;
  bool added = false;               ///< joined her during this visit
  engine::Ref<engine::GameObject> key;    ///< the checker's key, inactive until she gives it
  engine::Ref<engine::GameObject> pivot;  ///< where the checker's pooled effect bursts
  bool waiting_for_answer = false;  ///< a panel this soul opened is showing

  /// A soul that has joined (or given the key) is not in the ward any more. A key given but not taken (the
  /// game left in the moment between) lies at her spot again.
  void Start() override;

  /// The action press at the soul (see the class comment).
  void ShowText();
  /// Leaving the soul: the pages start over, the choice panel closes, and the box closes unless the soul
  /// has just joined her (its sentence closes the box itself).
  void Hide();
  /// Joining: the figure's "added", sound 13, the joining sentence, and EnabledSoul 0.1 s later.
  void CallLilSoul();
  /// The companion soul shows in this soul's look (ProgressValue::carried_soul) and the figure goes.
  void EnabledSoul();

 private:
  void WritePage(UI_Level& u, int page);
  void Ask();
  void GiveKey();
  engine::GameObject* Figure() const;
};

}  // namespace game
