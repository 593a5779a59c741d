#pragma once
/// Teo in the Garden of Small Stones, and what he says. Before the ghost game each press shows the next
/// page of his request (she is held still from the first page); the press after the last page opens the
/// answer panel. Accepting starts the game (CallBackText); during it a press shows or hides his plea; after
/// the win the press plays his farewell, marks the episode over (ProgressFlag::teo_episode_over) and he is
/// gone, then and on every later visit.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/ui/AreaEvent.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Area10_1Puzzle;
class CinematicUi;
class UI_Graveyard;
class UI_Level;

enum class RoxyState { before_minigame = 0, while_minigame = 1, after_minigame = 2 };

class Area10_1Event : public AreaEvent {
 public:
  engine::Ref<engine::SpriteRenderer> sprt;    ///< his face
  const engine::Sprite* next_im = nullptr;     ///< the face ChangeFacialExpression puts on; not owned
  std::vector<std::string> phrase;             ///< the request's pages, Spanish; their number in every language
  std::vector<std::string> phrase_english;
  std::vector<std::string> phrase_ita;
  engine::Ref<UI_Level> ui;
  std::vector<engine::Color> col_list;         ///< page colours; entry 0 also colours his thanks
  int current_text = 0;                        ///< the next page
  engine::Ref<UI_Graveyard> ui_cementerio;     ///< the answer panel
  std::string last_phrase;                     ///< said when she accepts
  std::string last_phrase_english;
  std::string last_phrase_ita;
  std::string while_phrase;                    ///< said when she talks to him during the game
  std::string while_phrase_english;
  std::string while_phrase_ita;
  engine::Ref<engine::GameObject> barrers;     ///< shut round the orchard when the game starts
  RoxyState roxy_state = RoxyState::before_minigame;
  engine::Ref<Area10_1Puzzle> puzzle;
  engine::Ref<CinematicUi> cine;               ///< his farewell, played after the win

  /// Episode over: his talk object is gone.
  void Start() override;
  /// The action at Teo (ignored while not activable or while the box types): see the class comment.
  void ShowText();
  /// The accepted request: the box shows his thanks, the panel goes, the fence shuts and the game starts.
  void CallBackText();
  /// His worried face smiles.
  void ChangeFacialExpression();

 private:
  engine::GameObject* Options() const;
  void WritePage(UI_Level& u);
  double busy_until_ = 0;  ///< game time until which a timed phrase of his still types or shows
};

}  // namespace game
