// Teo's garden (a small fixture garden): his request paged and answered on the panel, the ghost game's
// cycles and waves, the apples taken by white and grey ghosts, the errors and the fifth that kills, the
// retry that starts it all over, the win at exactly twenty apples, his farewell once only with the key at
// her feet and the flowers gone from his drawing, and the flowers of the safe way. The tests run in Italian.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/areas/AreaData.h"
#include "game/audio/Audio_manager.h"
#include "game/player/Player.h"
#include "game/rooms/graveyard/Area10_1Event.h"
#include "game/rooms/graveyard/Area10_1Puzzle.h"
#include "game/rooms/graveyard/Fantasmita.h"
#include "game/rooms/graveyard/Tronco.h"
#include "game/rooms/graveyard/UI_Graveyard.h"
#include "game/ui/UI_Level.h"
#include "game/ui/cinematic/CinematicUi.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;

constexpr int kGarden = 13;  // the fixture stands in for the garden's build index, so the retry reloads it
constexpr int kWhitePool = 1, kGreyPool = 2, kHandOverPool = 3, kPetalPool = 4, kWispPool = 5;
constexpr int kApples = 20;

/// A ghost handed out by a pool, as the test saw it come out.
struct Spawn {
  TypeFantasmita kind;
  double at;                 ///< game time
  Fantasmita* ghost;
  const engine::GameObject* from;  ///< its spawn point
  const Tronco* stump;       ///< the stump it was sent to
  Vector2 light;             ///< where the light stood then
};

class Graveyard : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    if (HasFatalFailure()) return;
    auto list = engine::World::Get().buildList();
    std::erase_if(list, [](const engine::SceneEntry& e) { return e.build_index == kGarden; });
    list.push_back({kGarden, PORCELAIN_FIXTURES_DIR "/game/rooms/graveyard_room.json", "Garden stand-in"});
    engine::World::Get().SetBuildList(list);
    Enter();
  }

  void Enter() {
    ASSERT_TRUE(Harness::LoadBuildIndex(kGarden));
    StepFrames(1);
    Bind();
  }
  void Bind() {
    teo = engine::World::Get().Find("Teo") ? FindComponent<Area10_1Event>("Teo") : nullptr;
    puzzle = FindComponent<Area10_1Puzzle>("Puzzle");
    panel = FindComponent<UI_Graveyard>("GardenUI");
    ui = UI_Level::Current();
    area = gm->current_area_data.get();
    ASSERT_TRUE(puzzle && panel && ui && area && gm->current_player);
    seen_white_ = area->pool_dictionary.at(kWhitePool).Newest();
    seen_grey_ = area->pool_dictionary.at(kGreyPool).Newest();
  }

  bool BoxShown() const { return ui->t_box->activeSelf(); }
  /// An object by its name, or by a path of names from a root ("GardenUI/Options/Panel").
  static engine::GameObject* At(const std::string& path) {
    size_t slash = path.find('/');
    engine::GameObject* go = engine::World::Get().Find(path.substr(0, slash));
    while (go && slash != std::string::npos) {
      const size_t next = path.find('/', slash + 1);
      const engine::Transform* t = go->transform().Find(path.substr(slash + 1, next - slash - 1).c_str());
      go = t ? t->gameObject() : nullptr;
      slash = next;
    }
    return go;
  }
  static bool Shown(const std::string& path) {
    engine::GameObject* go = At(path);
    return go && go->activeInHierarchy();
  }
  bool PanelShown() const { return panel->options->activeSelf(); }
  void Press(const char* button = "AButton") {
    Harness::PressButton(button);
    StepFrames(2);
  }
  void FinishTyping() { ASSERT_TRUE(Harness::StepUntil([this] { return !ui->is_writing; }, 5.0)); }

  /// His three pages, one press each, and the panel after the last.
  void HearHisRequest() {
    for (const std::string& page : teo->phrase_ita) {
      Press();
      FinishTyping();
      ASSERT_EQ(ui->tmp_gui->text, page);
      EXPECT_TRUE(gm->paused) << "she stands still from his first page on";
    }
    Press();
    ASSERT_TRUE(PanelShown()) << "no panel after his last page";
  }
  /// Accepts on the panel with the action button, a moment after it opened.
  void Accept() {
    HearHisRequest();
    if (HasFatalFailure()) return;
    StepSeconds(0.6);
    Press("AButton");
    ASSERT_EQ(teo->roxy_state, RoxyState::while_minigame);
  }
  /// Puts her far south of the orchard, out of every ghost's way.
  void StandAside() {
    gm->current_player->rb2d->SetPosition({0, -6});
    StepFrames(2);
  }

  /// One frame, noting the ghosts the pools hand out in it.
  void Frame() {
    StepFrames(1);
    Note(kWhitePool, TypeFantasmita::bueno, seen_white_);
    Note(kGreyPool, TypeFantasmita::malo, seen_grey_);
  }
  void Note(int pool, TypeFantasmita kind, engine::GameObject*& seen) {
    engine::GameObject* newest = area->pool_dictionary.at(pool).Newest();
    if (newest == seen) return;
    seen = newest;
    auto* ghost = newest->GetComponent<Fantasmita>();
    const engine::GameObject* light = puzzle->Light.get();
    spawns.push_back({kind, engine::Time::time(), ghost, ghost->init.get(), ghost->target_tronco.get(),
                      light->transform().position().xy()});
  }
  /// Steps frames, noting spawns, until cond() holds or seconds pass.
  bool RunUntil(const std::function<bool()>& cond, double seconds) {
    const double end = engine::Time::time() + seconds;
    while (!cond()) {
      if (engine::Time::time() > end) return false;
      Frame();
    }
    return true;
  }
  std::vector<Fantasmita*> Ghosts() const {
    std::vector<Fantasmita*> all;
    for (int pool : {kWhitePool, kGreyPool})
      for (const auto& copy : area->pool_dictionary.at(pool)) all.push_back(copy->GetComponent<Fantasmita>());
    return all;
  }
  int ApplesLeft() const {
    int n = 0;
    for (const char* s : {"Stump0", "Stump1", "Stump2", "Stump3", "Stump4"}) {
      const engine::GameObject* stump = engine::World::Get().Find(s);
      for (const char* a : {"Apple0", "Apple1", "Apple2", "Apple3"})
        if (const engine::Transform* t = stump->transform().Find(a); t && t->gameObject()->activeSelf()) ++n;
    }
    return n;
  }
  bool MarkShowsError(int i) const { return puzzle->images[static_cast<size_t>(i)]->sprite == puzzle->error_im; }
  bool Alive() const { return gm->current_player && gm->current_player->gameObject()->activeSelf(); }

  Area10_1Event* teo = nullptr;
  Area10_1Puzzle* puzzle = nullptr;
  UI_Graveyard* panel = nullptr;
  UI_Level* ui = nullptr;
  AreaData* area = nullptr;
  std::vector<Spawn> spawns;

 private:
  engine::GameObject* seen_white_ = nullptr;
  engine::GameObject* seen_grey_ = nullptr;
};

TEST_F(Graveyard, HisRequestIsPagedAndDecliningLetsHerGoWhileAcceptingStartsTheGame) {
  ASSERT_NE(teo, nullptr);
  ASSERT_TRUE(teo->activable) << "she appears in his talk area";
  std::string error;
  EXPECT_EQ(teo->sprt->sprite, engine::AssetLoader<engine::Sprite>::Load("sprites/rooms/garden/teo_face_worried.svg", error));
  EXPECT_FALSE(Shown("Fence"));

  // Declined: the panel closes, she walks again, and talking again replays every page from the first.
  HearHisRequest();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(BoxShown());
  EXPECT_TRUE(gm->paused) << "she waits for her answer";
  EXPECT_TRUE(Shown("GardenUI/Options/Panel/Keys")) << "desktop builds answer by keys";
  EXPECT_FALSE(Shown("GardenUI/Options/Panel/Yes"));
  EXPECT_EQ(engine::World::Get().Find("Question")->GetComponent<engine::Text>()->text, "Aiutare Teo?");
  Press("XButton");
  EXPECT_TRUE(PanelShown()) << "the press that opened the panel may not answer it; neither may one at once";
  StepSeconds(0.6);
  SilenceEffects();
  Press("XButton");
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(gm->paused);
  EXPECT_TRUE(Playing(Sfx::panel));
  EXPECT_EQ(teo->roxy_state, RoxyState::before_minigame);
  EXPECT_FALSE(puzzle->Running());
  Press();
  FinishTyping();
  EXPECT_EQ(ui->tmp_gui->text, teo->phrase_ita.front());

  // Accepted, this time: his face smiles, the fence shuts, the marks show, he thanks her and the game runs.
  Press();
  FinishTyping();
  Press();
  FinishTyping();
  Press();
  ASSERT_TRUE(PanelShown());
  StepSeconds(0.6);
  Press("AButton");
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(gm->paused);
  EXPECT_EQ(teo->roxy_state, RoxyState::while_minigame);
  EXPECT_EQ(teo->sprt->sprite, teo->next_im) << "his worried face smiles";
  EXPECT_TRUE(Shown("Fence"));
  EXPECT_TRUE(Shown("AppleMarks"));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(MarkShowsError(i));
  EXPECT_TRUE(puzzle->Running());
  EXPECT_TRUE(BoxShown());
  ASSERT_TRUE(Harness::StepUntil([this] { return ui->tmp_gui->text == "Grazie! Guarda la luce!"; }, 2.0));
  EXPECT_EQ(audio->GetAudioSource()->clip, audio->background_sounds[static_cast<size_t>(Index(Music::twenty_apples))].clip);
  ASSERT_TRUE(Harness::StepUntil([this] { return !BoxShown(); }, 3.0)) << "his thanks stays on";

  // During the game a press shows his plea and the next hides it; neither holds her still.
  Press();
  EXPECT_TRUE(BoxShown());
  EXPECT_FALSE(gm->paused);
  StepSeconds(0.3);
  Press();
  EXPECT_FALSE(BoxShown());
  Press();
  EXPECT_FALSE(BoxShown()) << "a plea still typing into the hidden box is not started again over itself";
  StepSeconds(2.5);
  Press();
  ASSERT_TRUE(Harness::StepUntil([this] { return ui->tmp_gui->text == "Quelli grigi! Non fargli prendere le mele!"; }, 2.0));
}

TEST_F(Graveyard, EachCycleSettlesTheLightOnAStumpAndSendsOneWaveInItsOrder) {
  Accept();
  if (HasFatalFailure()) return;
  StandAside();
  // Grey ghosts reach the stumps unhindered here; the count of errors is kept down so she lives through it.
  ASSERT_TRUE(RunUntil([&] {
    puzzle->error_num = 0;
    return spawns.size() >= 24 || !puzzle->still_game;
  }, 120.0));

  // Ghosts of one wave come out time_between_ghosts apart; waves are seconds apart.
  std::vector<std::vector<Spawn>> waves;
  for (const Spawn& s : spawns) {
    if (waves.empty() || s.at - waves.back().back().at > puzzle->time_between_ghosts + 0.1) waves.emplace_back();
    waves.back().push_back(s);
  }
  ASSERT_GE(waves.size(), 4u);
  for (size_t w = 0; w < waves.size(); ++w) {
    SCOPED_TRACE("wave " + std::to_string(w));
    const std::vector<Spawn>& wave = waves[w];
    std::vector<TypeFantasmita> kinds;
    for (const Spawn& s : wave) kinds.push_back(s.kind);
    const bool whole = std::any_of(puzzle->oleadas.begin(), puzzle->oleadas.end(),
                                   [&](const WaveFantasmita& o) { return o.tipo == kinds; });
    const bool start_of_one = std::any_of(puzzle->oleadas.begin(), puzzle->oleadas.end(), [&](const WaveFantasmita& o) {
      return o.tipo.size() >= kinds.size() && std::equal(kinds.begin(), kinds.end(), o.tipo.begin());
    });
    // A wave whose stump ran out of apples stops there; the last one may still be coming out.
    EXPECT_TRUE(whole || (start_of_one && (wave.front().stump->empty || w + 1 == waves.size())))
        << kinds.size() << " ghosts, not one of the waves in its order";
    EXPECT_GE(wave.size(), 1u);
    EXPECT_LE(wave.size(), 6u);
    for (size_t i = 0; i < wave.size(); ++i) {
      EXPECT_EQ(wave[i].stump, wave.front().stump) << "one stump per wave";
      EXPECT_NEAR(wave[i].light.x, wave[i].stump->transform().position().x, 1e-4) << "the light stands on the wave's stump";
      EXPECT_NEAR(wave[i].light.y, wave[i].stump->transform().position().y, 1e-4);
      EXPECT_TRUE(std::find(puzzle->instancer_points.begin(), puzzle->instancer_points.end(), wave[i].from) !=
                  puzzle->instancer_points.end())
          << "ghost " << i << " came out elsewhere than at a spawn point";
      if (i > 0) {
        EXPECT_NEAR(wave[i].at - wave[i - 1].at, puzzle->time_between_ghosts, 0.03);
      }
    }
  }
  // The waves of the data are four, of four to six ghosts.
  ASSERT_EQ(puzzle->oleadas.size(), 4u);
  for (const WaveFantasmita& o : puzzle->oleadas) {
    EXPECT_GE(o.tipo.size(), 4u);
    EXPECT_LE(o.tipo.size(), 6u);
  }
}

TEST_F(Graveyard, AWhiteGhostsAppleIsFoodAndAGreyGhostsAppleIsAnErrorOnTheMarks) {
  Accept();
  if (HasFatalFailure()) return;
  StandAside();
  bool saw_white = false, saw_grey = false;
  std::vector<Fantasmita*> back;  // ghosts already seen arriving
  int apples = puzzle->apple_count;
  ASSERT_TRUE(RunUntil([&] {
    for (Fantasmita* g : Ghosts()) {
      if (!g->gameObject()->activeSelf() || !g->first_road || std::find(back.begin(), back.end(), g) != back.end()) continue;
      back.push_back(g);
      const int errors_before = puzzle->error_num;
      // This frame's arrival: one apple fewer on the stumps and to take.
      EXPECT_EQ(puzzle->apple_count, apples - 1);
      apples = puzzle->apple_count;
      EXPECT_EQ(ApplesLeft(), apples);
      EXPECT_TRUE(g->apple->activeSelf()) << "it carries its apple home";
      EXPECT_EQ(g->target.get(), g->init.get()) << "it turns back to its spawn point";
      if (g->tipo == TypeFantasmita::bueno && !saw_white) {
        saw_white = true;
        EXPECT_TRUE(Playing(Sfx::good_ghost_apple));
        EXPECT_EQ(puzzle->error_num, errors_before);
      }
      if (g->tipo == TypeFantasmita::malo && !saw_grey) {
        saw_grey = true;
        EXPECT_TRUE(Playing(Sfx::bad_ghost_apple));
        EXPECT_GE(puzzle->error_num, 1);
        EXPECT_TRUE(puzzle->error_num >= 1 && MarkShowsError(puzzle->error_num - 1)) << "the error shows on its mark";
        EXPECT_FALSE(MarkShowsError(puzzle->error_num)) << "and on no further mark";
      }
    }
    return saw_white && saw_grey;
  }, 60.0));
  // A ghost that took its apple goes out at its spawn point.
  Fantasmita* homing = back.front();
  ASSERT_TRUE(RunUntil([&] { return !homing->gameObject()->activeSelf(); }, 10.0));
}

TEST_F(Graveyard, HerTouchVanishesAGhostAndAGreyOneTouchedOnItsWayCostsNothing) {
  Accept();
  if (HasFatalFailure()) return;
  StandAside();
  ASSERT_TRUE(RunUntil([&] { return !spawns.empty() && spawns.back().kind == TypeFantasmita::malo; }, 30.0));
  Fantasmita* grey = spawns.back().ghost;
  StepFrames(10);
  const int errors = puzzle->error_num;
  const int apples = puzzle->apple_count;
  SilenceEffects();
  // She steps into its way.
  gm->current_player->rb2d->SetPosition(grey->transform().position().xy() + Vector2{0, 0.3f});
  StepFrames(2);
  EXPECT_FALSE(grey->gameObject()->activeSelf());
  EXPECT_TRUE(grey->dis);
  EXPECT_TRUE(Playing(Sfx::ghost_vanish));
  EXPECT_TRUE(area->pool_dictionary.at(kWispPool).Newest()->activeSelf()) << "a wisp where it went out";
  EXPECT_EQ(puzzle->error_num, errors);
  EXPECT_EQ(puzzle->apple_count, apples);
}

TEST_F(Graveyard, AGhostWhoseStumpRunsEmptyOnItsWayTurnsBackWithNothing) {
  Accept();
  if (HasFatalFailure()) return;
  StandAside();
  ASSERT_TRUE(RunUntil([&] { return !spawns.empty(); }, 10.0));
  Fantasmita* ghost = spawns.front().ghost;
  Tronco* stump = ghost->target_tronco.get();
  StepFrames(5);
  // Its stump is eaten bare before it gets there.
  while (stump->TakeAnApple()) {}
  const int errors = puzzle->error_num;
  const Vector2 home = ghost->init->transform().position().xy();
  ASSERT_TRUE(RunUntil([&] { return !ghost->gameObject()->activeSelf(); }, 10.0));
  EXPECT_FALSE(ghost->first_road) << "it never reached the stump";
  EXPECT_FALSE(ghost->apple->activeSelf());
  EXPECT_LT(Vector2::Distance(ghost->transform().position().xy(), home), 0.51f);
  EXPECT_EQ(puzzle->error_num, errors);
}

TEST_F(Graveyard, TheFifthErrorKillsHerAndTheRetryStartsTheGameOverClean) {
  Accept();
  if (HasFatalFailure()) return;
  StandAside();
  // Only grey ghosts come now, and she lets them all through.
  puzzle->oleadas = {WaveFantasmita{{TypeFantasmita::malo, TypeFantasmita::malo, TypeFantasmita::malo}}};
  for (int e = 1; e <= 4; ++e) {
    ASSERT_TRUE(RunUntil([&] { return puzzle->error_num >= e; }, 40.0)) << "error " << e;
    EXPECT_TRUE(Alive()) << "error " << e << " of five";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(MarkShowsError(i), i < e) << "mark " << i << " after error " << e;
  }
  ASSERT_TRUE(RunUntil([&] { return puzzle->error_num >= 5; }, 40.0));
  EXPECT_FALSE(Alive()) << "the fifth error kills";
  EXPECT_TRUE(ui->die_screen->activeSelf());
  EXPECT_FALSE(puzzle->Running()) << "no waves come over the death screen";
  // Grey ghosts still flying take their apples, but mark and kill nothing more.
  const size_t sent = spawns.size();
  RunUntil([] { return false; }, 8.0);
  EXPECT_EQ(puzzle->error_num, 5);
  EXPECT_EQ(spawns.size(), sent);

  // The death screen's retry: the garden again, as on her first visit.
  Harness::SetAxis("Vertical", 1);
  StepFrames(1);
  Harness::SetAxis("Vertical", 0);
  StepFrames(1);
  Press();
  ASSERT_TRUE(Harness::StepUntil([this] { return Alive() && engine::World::Get().Find("Puzzle"); }, 3.0));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().build_index, kGarden);
  Bind();
  if (HasFatalFailure()) return;
  ASSERT_NE(teo, nullptr);
  EXPECT_EQ(teo->roxy_state, RoxyState::before_minigame);
  EXPECT_EQ(puzzle->apple_count, kApples);
  EXPECT_EQ(puzzle->error_num, 0);
  EXPECT_TRUE(puzzle->still_game);
  EXPECT_EQ(puzzle->troncos.size(), 5u);
  EXPECT_EQ(ApplesLeft(), kApples);
  EXPECT_FALSE(Shown("AppleMarks"));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(MarkShowsError(i));
  EXPECT_FALSE(Shown("Fence"));
  EXPECT_FALSE(Shown("Light"));
  for (Fantasmita* g : Ghosts()) EXPECT_FALSE(g->gameObject()->activeSelf()) << "a ghost flies before the game";
  StepSeconds(3);
  EXPECT_FALSE(puzzle->Running());
  // And played again, it runs as the first time.
  Accept();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(puzzle->Running());
}

TEST_F(Graveyard, TheGameIsWonAtExactlyTwentyApplesAndNoneIsTakenAfter) {
  Accept();
  if (HasFatalFailure()) return;
  StandAside();
  // White ghosts only, six a wave, so the apples go as fast as the game allows.
  puzzle->oleadas = {WaveFantasmita{std::vector<TypeFantasmita>(6, TypeFantasmita::bueno)}};
  ASSERT_TRUE(RunUntil([&] { return !puzzle->still_game; }, 180.0));
  EXPECT_EQ(puzzle->apple_count, 0) << "the win comes with the twentieth apple";
  EXPECT_EQ(ApplesLeft(), 0);
  EXPECT_TRUE(puzzle->troncos.empty());
  EXPECT_EQ(puzzle->error_num, 0);

  // The celebration: the light goes out, she is held, Teo jumps for joy; two seconds later the farewell waits.
  const size_t sent = spawns.size();
  SilenceEffects();
  ASSERT_TRUE(RunUntil([&] { return gm->paused; }, 3.0)) << "no celebration";
  EXPECT_FALSE(Shown("Light"));
  EXPECT_TRUE(Playing(Sfx::solved));
  StepFrames(2);
  EXPECT_TRUE(teo->GetComponent<engine::Animator>()->IsInState("celebrate"));
  ASSERT_TRUE(RunUntil([&] { return !gm->paused; }, 3.0));
  EXPECT_EQ(teo->roxy_state, RoxyState::after_minigame);
  EXPECT_FALSE(Shown("AppleMarks"));
  EXPECT_EQ(audio->GetAudioSource()->clip, audio->background_sounds[static_cast<size_t>(Index(Music::goodbye_teo))].clip);
  EXPECT_FALSE(puzzle->Running());

  // The ghosts still out fly home empty-handed; no apple is taken, none is sent.
  RunUntil([&] {
    const auto ghosts = Ghosts();
    return std::none_of(ghosts.begin(), ghosts.end(), [](Fantasmita* g) { return g->gameObject()->activeSelf(); });
  }, 20.0);
  EXPECT_EQ(puzzle->apple_count, 0);
  EXPECT_EQ(spawns.size(), sent);
  for (Fantasmita* g : Ghosts()) EXPECT_FALSE(g->gameObject()->activeSelf());
}

TEST_F(Graveyard, HisFarewellPlaysOnceHisKeyIsTakenAtHerFeetAndTheFlowersUncoverTheDrawing) {
  Accept();
  if (HasFatalFailure()) return;
  StandAside();
  puzzle->oleadas = {WaveFantasmita{std::vector<TypeFantasmita>(6, TypeFantasmita::bueno)}};
  ASSERT_TRUE(RunUntil([&] { return teo->roxy_state == RoxyState::after_minigame; }, 180.0));
  StepFrames(2);
  // Back to him (the fence still stands round the orchard).
  EXPECT_TRUE(Shown("Fence"));
  gm->current_player->rb2d->SetPosition({0, 0});
  StepFrames(2);
  ASSERT_TRUE(teo->activable);
  EXPECT_FALSE(Shown("TeoKey"));
  EXPECT_TRUE(Shown("Flowers"));
  Press();
  auto* farewell = FindComponent<CinematicUi>("TeoFarewell");
  ASSERT_TRUE(farewell && farewell->gameObject()->activeSelf()) << "the farewell did not start";
  EXPECT_TRUE(gm->Flag(ProgressFlag::teo_episode_over));
  EXPECT_EQ(engine::World::Get().Find("Teo"), nullptr) << "he is gone with his talk";
  EXPECT_TRUE(gm->paused);
  EXPECT_FALSE(gm->Flag(ProgressFlag::teo_key_taken));
  for (const std::string& page : farewell->phrase_it) {
    ASSERT_TRUE(Harness::StepUntil([&] { return !farewell->is_writing && farewell->text->text == page; }, 8.0));
    Press();
  }
  // Closed: the key came out at his spot, under her feet, and she has it; the flowers went; the fence is down.
  ASSERT_FALSE(farewell->gameObject()->activeSelf());
  StepFrames(2);
  EXPECT_TRUE(gm->Flag(ProgressFlag::teo_key_taken)) << "the key is taken the moment it appears";
  EXPECT_TRUE(SavedFlag(ProgressFlag::teo_key_taken));
  EXPECT_TRUE(SavedFlag(ProgressFlag::teo_episode_over)) << "the key's save carries the episode's end";
  EXPECT_FALSE(Shown("TeoKey"));
  EXPECT_FALSE(Shown("Flowers"));
  EXPECT_FALSE(Shown("HandOver"));
  EXPECT_FALSE(Shown("Fence"));
  EXPECT_FALSE(gm->paused);
  EXPECT_FALSE(gm->current_player->alarm->activeSelf());
  EXPECT_TRUE(area->pool_dictionary.at(kHandOverPool).Newest()->activeSelf()) << "no burst at the hand-over";
  EXPECT_TRUE(Shown("Drawing"));

  // Every later visit, and after the game is started again from the save: no Teo, no apples, no hand-over.
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "after a restart of the game" : "on the next visit");
    if (restart) {
      MakeManagerOnly();
      gm = GameManager::instance.get();
      EXPECT_TRUE(gm->Flag(ProgressFlag::teo_episode_over));
    }
    Enter();
    if (HasFatalFailure()) return;
    EXPECT_EQ(engine::World::Get().Find("Teo"), nullptr);
    EXPECT_EQ(ApplesLeft(), 0);
    EXPECT_FALSE(Shown("HandOver"));
    EXPECT_FALSE(Shown("TeoKey"));
    EXPECT_FALSE(Shown("TeoFarewell"));
    EXPECT_TRUE(Shown("Drawing"));
    for (const char* s : {"Stump0", "Stump3"}) EXPECT_TRUE(FindComponent<Tronco>(s)->apples.empty());
  }
}

TEST_F(Graveyard, AKeyTheFarewellShowedButNeverGaveIsBackAtHisSpot) {
  gm->SetFlag(ProgressFlag::teo_episode_over, true);
  Enter();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Shown("HandOver"));
  StepFrames(2);
  EXPECT_TRUE(gm->Flag(ProgressFlag::teo_key_taken)) << "the key lay at his spot, where she stands";
}

TEST_F(Graveyard, HerFeetUseUpARoadFlowerWithPetals) {
  Player* girl = gm->current_player.get();
  SilenceEffects();
  girl->rb2d->SetPosition({4, 4.37f});  // her feet on the flower
  StepFrames(2);
  EXPECT_FALSE(Shown("RoadFlower"));
  EXPECT_TRUE(Playing(Sfx::road_flower));
  engine::GameObject* petals = area->pool_dictionary.at(kPetalPool).Newest();
  ASSERT_NE(petals, nullptr);
  EXPECT_TRUE(petals->activeSelf());
  EXPECT_NEAR(petals->transform().position().x, 4, 1e-4);
}

// The real garden's open graves: she dies only with her feet over a pit, not walking by its edge or its heap.
TEST_F(Graveyard, TheGardensOpenGravesKillHerOnlyWithHerFeetInThePit) {
  struct Case {
    const char* what;
    Vector2 feet_from_grave;  // where her feet are put, from the grave's centre
    bool dies;
  };
  const Case cases[] = {
      {"feet in the middle of the pit", {0, -0.1f}, true},
      {"feet in the pit near its head", {0.1f, 0.3f}, true},
      {"feet in the pit near its foot", {-0.1f, -0.6f}, true},
      {"just south of the pit", {0, -0.95f}, false},
      {"just west of the pit", {-0.55f, -0.1f}, false},
      {"on the grass east of the heap", {0.85f, -0.1f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gm->SetFlag(ProgressFlag::narration_garden, true);
    gm->instance_pos = InstanceDirPlayerPos::down;
    ASSERT_TRUE(Harness::LoadScene("scenes/room_13_garden.json"));
    StepFrames(2);
    Player* girl = gm->current_player.get();
    const Vector2 grave = engine::World::Get().Find("GraveSouthWest")->transform().position().xy();
    girl->rb2d->SetPosition(grave + c.feet_from_grave + Vector2{0, 0.42f});
    StepFrames(3);
    EXPECT_EQ(!girl->gameObject()->activeSelf(), c.dies);
  }
}

}  // namespace
}  // namespace game
