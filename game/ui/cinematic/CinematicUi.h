#pragma once
/// An illustrated story sequence: one picture per page, its text typed under it one code point per physics
/// step, and a "next" button that turns the page once the text is typed. It holds the player still while it
/// runs and may start a music piece. Inside a room it is an overlay whose object a `CinematicActivator` or a
/// room event activates; as a scene of its own (the endings) it loads `next_scene` when it closes.
///
/// The set-up runs on the first frame the object is active, once per scene load: a sequence activated again
/// afterwards shows its last page with the next button, does not hold the player, and closes at the next
/// press. The next button is pressed through the interface (pointer, or the submit input while it is
/// selected): the sequence selects it whenever it shows it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/EventHook.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class CinematicUi : public engine::Component {
 public:
  engine::Ref<engine::GameObject> group;  ///< not read; kept for the scene data
  float speed_typing = 0.01f;             ///< not read: the pace is one code point per physics step
  std::vector<std::string> phrase;        ///< Spanish pages; its length is the number of pages
  std::vector<std::string> phrase_eng;
  std::vector<std::string> phrase_it;
  std::vector<const engine::Sprite*> images;  ///< one picture per page; not owned
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Button> next_button;
  engine::Ref<engine::Image> pic;
  std::vector<std::string> current_text;  ///< the pages of the language chosen on the first frame
  bool changeSceneAtEnd = false;
  int next_scene = 0;
  int current_index_cinematic_pic = 0;    ///< the next page to type
  bool is_writing = false;
  engine::Color def_col;
  bool use_color = false;                 ///< type page i in col[i] instead of def_col
  std::vector<engine::Color> col;
  engine::EventHook onClose;
  const engine::Sprite* buttonXbox = nullptr;  ///< next-button picture on desktop with a game controller
  const engine::Sprite* keyboard = nullptr;    ///< on desktop without one
  const engine::Sprite* mobile = nullptr;      ///< on the phones' touch screens
  bool use_background_sound = false;
  int index_bc_sound = 0;                      ///< music piece started on the first frame

  /// Holds the player, picks the next-button picture and the language, starts the music and the first page.
  void Start() override;
  /// A sequence activated again after it closed takes presses again, with its button selected.
  void OnEnable() override;
  /// Keeps the next button's picture on the input in use (a controller plugged in or out mid-sequence).
  void Update() override;

  /// The next button's press: ignored while a page types; types the next page, or after the last one
  /// releases the player, invokes onClose and either hides the sequence or starts the scene change.
  void NextButton();
  /// Saves the game, then sets progress flag 55 (good ending): the flag reaches the file with a later save.
  void SetGoodEnding();
  /// Saves the game, then sets progress flag 56 (bad ending).
  void SetBadEnding();
  /// Hides the player's prompt icon, for a sequence started from inside an interaction area.
  void TurnOffAlarm();
  /// Plays the typing sound unless it is sounding.
  void TypingSound();

  int PageCount() const { return static_cast<int>(phrase.size()); }

 private:
  void TypePage();
  engine::Routine TypePageRoutine(int page);
  engine::Routine ChangeSceneRoutine();
  const engine::Sprite* NextButtonPicture() const;
  void ShowNextButton(bool shown);
  /// The first time a page's list is too short, says which list and page, once per sequence.
  void ReportShortList(const char* list, int page);

  bool closed_ = false;            ///< closed since it was last enabled: further presses are ignored
  bool reported_short_ = false;
};

}  // namespace game
