#pragma once
// The level interface's behaviour tests run in a small room (tests/fixtures/game/ui/room.json) holding the
// real interface and player prefabs, after the real start scene has made the game and audio managers.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/ui/UI_Level.h"
#include "tests/game/GameTestBase.h"
#include "tests/game/ui/TestComponents.h"

namespace game {

class UiRoomTest : public GameTestBase {
 protected:
  static constexpr const char* kRoom = PORCELAIN_FIXTURES_DIR "/game/ui/room.json";

  void SetUp() override {
    GameTestBase::SetUp();
    BootStartScene();
    gm = GameManager::instance.get();
    // The start scene's own trip to the menu would unload the room under test.
    gm->StopAllRoutines();
    HookProbe::Reset();
    LoadRoom();
  }

  void LoadRoom() {
    ASSERT_TRUE(engine::Harness::LoadScene(kRoom));
    ui = UI_Level::Current();
    ASSERT_NE(ui, nullptr);
    player = Find("Player")->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
    // Each sound the tests look at lasts a known 0.1 s, whatever the generated files hold.
    for (game::Sfx s : kWatched) SfxSource(s)->SetClip(&kTenthSecond);
    StepFrames(1);  // Start, and the first physics step
  }

  engine::GameObject* Find(const char* name) const {
    engine::GameObject* go = nullptr;
    for (const auto& o : engine::World::Get().allObjects())
      if (o->name() == name && !o->IsPrefabTemplate() && o->scene() == &engine::World::Get().activeScene()) go = o.get();
    EXPECT_NE(go, nullptr) << name;
    return go;
  }
  template <class T>
  T* Get(const char* name) const {
    engine::GameObject* go = Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }

  engine::AudioSource* SfxSource(game::Sfx s) const {
    return Audio()->effect_sounds.at(static_cast<size_t>(Index(s))).source.get();
  }
  bool Playing(game::Sfx s) const { return Audio()->IsPlaying(s); }
  void StopSounds() {
    for (game::Sfx s : kWatched) Audio()->Stop(s);
  }

  const std::string& BoxText() const { return ui->tmp_gui->text; }
  bool BoxShown() const { return ui->t_box->activeSelf(); }
  bool PromptShown() const { return player->alarm->activeSelf(); }

  /// Puts the player at a place (the areas notice her at the next physics step) with a facing.
  void PlaceAt(float x, float y) { player->rb2d->SetPosition({x, y}); }
  void Face(DirPlayerLook d) { gm->dir_player = d; }
  float PlayerX() const { return player->transform().position().x; }

  static inline const engine::AudioClip kTenthSecond = engine::AudioClip::Silent("tenth", 0.1);
  static constexpr game::Sfx kWatched[] = {game::Sfx::click,  game::Sfx::panel,   game::Sfx::typewriter,
                                           game::Sfx::prompt, game::Sfx::zoom_in, game::Sfx::zoom_out};

  GameManager* gm = nullptr;
  UI_Level* ui = nullptr;
  Player* player = nullptr;
};

}  // namespace game
