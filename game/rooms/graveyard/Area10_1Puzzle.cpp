/*
 * Runs the apple minigame as one coroutine, with the ghosts reporting back through shared
 * counters. Each cycle of SelectTronco hops a light over random stumps, settles on one and sends
 * it a random wave from the room's pools. The ghosts lower apple_count, clear still_game when it
 * runs out and call BadPoint for errors. The coroutine sees still_game only between its waits,
 * then plays the celebration and hands the talk on to its last state. The final error stops the
 * coroutine instead, so no celebration follows.
 */
#include "game/rooms/graveyard/Area10_1Puzzle.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/areas/AreaData.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/rooms/graveyard/Area10_1Event.h"
#include "game/rooms/graveyard/Tronco.h"

namespace game {

PORCELAIN_RECORD(WaveFantasmita) { r.Field("tipo", &WaveFantasmita::tipo); }

PORCELAIN_COMPONENT(Area10_1Puzzle) {
  t.Field("troncos", &Area10_1Puzzle::troncos);
  t.Field("Light", &Area10_1Puzzle::Light);
  t.Field("current_tronco", &Area10_1Puzzle::current_tronco);
  t.Field("instancer_points", &Area10_1Puzzle::instancer_points);
  t.Field("oleadas", &Area10_1Puzzle::oleadas);
  t.Field("time_between_ghosts", &Area10_1Puzzle::time_between_ghosts);
  t.Field("error_num", &Area10_1Puzzle::error_num);
  t.Field("images", &Area10_1Puzzle::images);
  t.Field("error_im", &Area10_1Puzzle::error_im);
  t.Field("still_game", &Area10_1Puzzle::still_game);
  t.Field("apple_count", &Area10_1Puzzle::apple_count);
  t.Field("roxy_bro", &Area10_1Puzzle::roxy_bro);
  t.Field("roxy_puzzle", &Area10_1Puzzle::roxy_puzzle);
  t.Field("apple_marks", &Area10_1Puzzle::apple_marks);
  t.Method("StartMinigame", &Area10_1Puzzle::StartMinigame);
  t.Method("BadPoint", &Area10_1Puzzle::BadPoint);
  t.Method("CheckAppleCOunt", &Area10_1Puzzle::CheckAppleCOunt);
}

namespace {

constexpr int kPoolWhiteGhosts = 1;
constexpr int kPoolGreyGhosts = 2;
constexpr int kLightHops = 10;
constexpr int kErrorsThatKill = 5;
constexpr float kLightDepth = -0.56f;
constexpr double kBeforeTheLight = 1.0;
constexpr double kAfterTheWave = 1.0;
constexpr double kBeforeTheCelebration = 0.01;
constexpr double kCelebration = 2.0;

// One entry drawn uniformly; nullptr for an empty list (the data check asks for stumps and spawn points).
template <class T>
T* Pick(const std::vector<engine::Ref<T>>& list) {
  if (list.empty()) return nullptr;
  // The list's size is the upper bound and the result is used directly as an index, so Range must
  // exclude that bound: three entries give 0, 1 or 2.
  return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))].get();
}

}  // namespace

void Area10_1Puzzle::StartMinigame() {
  // The handle guards against a second start, which would run two light and wave cycles over the
  // same counters.
  if (routine_.IsRunning()) return;
  routine_ = StartRoutine(SelectTronco());
}

void Area10_1Puzzle::PutLight(const Tronco& stump) {
  engine::GameObject* light = Light.get();
  if (!light) return;
  const engine::Vector3 at = stump.transform().position();
  // Only x and y come from the stump; the depth is fixed, so the light keeps its drawing layer
  // whatever the stump's own depth.
  light->transform().SetPosition({at.x, at.y, kLightDepth});
  light->SetActive(true);
}

engine::Routine Area10_1Puzzle::SelectTronco() {
  if (Audio_manager* audio = Audio()) audio->PlayBack(Music::twenty_apples);
  while (still_game) {
    co_await engine::WaitForSeconds(kBeforeTheLight);
    // The last apple may go to a ghost of the last wave during the wait; then no stump is left to light.
    if (!still_game || troncos.empty()) break;
    // Each hop shows the light for one physics step and picks afresh, so the same stump may come
    // up twice running. The hops are for show: the stump that counts is drawn separately
    // afterwards.
    for (int hop = 0; hop < kLightHops; ++hop) {
      if (Tronco* stump = Pick(troncos)) PutLight(*stump);
      PlaySfx(Sfx::light_hop);
      co_await engine::WaitForFixedUpdate();
      if (engine::GameObject* light = Light.get()) light->SetActive(false);
      // This leaves only the hop loop; the same test after it leaves the game loop.
      if (troncos.empty()) break;
    }
    if (troncos.empty()) break;
    current_tronco = Pick(troncos);
    Tronco* stump = current_tronco.get();
    if (!stump) break;
    PutLight(*stump);
    if (oleadas.empty()) {
      engine::Log::Error("Area10_1Puzzle: no waves (oleadas) to send");
      break;
    }
    // Waves are drawn with repetition, so their order in the data does not matter and one may come
    // several times in a row.
    const WaveFantasmita& wave = oleadas[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(oleadas.size())))];
    for (const TypeFantasmita kind : wave.tipo) {
      // The stump can run out while its wave is still coming. The remaining ghosts are then passed
      // over without a wait, so the cycle moves straight on to the closing pause.
      if (stump->empty) continue;
      engine::GameObject* point = Pick(instancer_points);
      AreaData* area = GM().current_area_data.get();
      if (!point || !area) break;
      // The kind in the wave only selects the pool. The ghost's own tipo, which decides whether
      // its apple is an error, is not set here, so each pool's ghosts must carry the matching one.
      const int pool = kind == TypeFantasmita::malo ? kPoolGreyGhosts : kPoolWhiteGhosts;
      engine::GameObject* ghost = area->SpawnFromPool(pool, point->transform().position().xy());
      Fantasmita* f = ghost ? ghost->GetComponent<Fantasmita>() : nullptr;
      if (!f) {
        engine::Log::Error("Area10_1Puzzle: room pool " + std::to_string(pool) + " holds no ghost (Fantasmita)");
        break;
      }
      // Must follow the spawn: the ghost compares its own position with the stump's to choose
      // which way it faces.
      f->SetFantasmita(stump->gameObject(), point, stump, this);
      // The wait also follows the last ghost, so four ghosts one second apart take four seconds,
      // plus the pause after the wave.
      co_await engine::WaitForSeconds(time_between_ghosts);
    }
    co_await engine::WaitForSeconds(kAfterTheWave);
  }
  co_await engine::WaitForSeconds(kBeforeTheCelebration);
  if (engine::GameObject* light = Light.get()) light->SetActive(false);
  GameManager& gm = GM();
  // The pause is held for the celebration only and released by this same coroutine once its two
  // seconds have passed.
  gm.paused = true;
  if (engine::Animator* a = roxy_bro.get()) a->SetTrigger("celebrate");
  PlaySfx(Sfx::solved);
  co_await engine::WaitForSeconds(kCelebration);
  gm.paused = false;
  if (engine::GameObject* marks = apple_marks.get()) marks->SetActive(false);
  // From here the next press on him takes the farewell branch of ShowText.
  if (Area10_1Event* teo = roxy_puzzle.get()) teo->roxy_state = RoxyState::after_minigame;
  if (Audio_manager* audio = Audio()) audio->PlayBack(Music::goodbye_teo);
}

void Area10_1Puzzle::BadPoint() {
  // Errors after the fifth (ghosts still flying over her death screen) mark and kill nothing more.
  if (error_num >= kErrorsThatKill) return;
  // The count before the increment is the index of the mark: the first error changes images[0] and
  // the fifth images[4], after which error_num is 5 and she dies.
  const size_t mark = static_cast<size_t>(error_num);
  if (mark < images.size()) {
    if (engine::Image* im = images[mark].get()) im->sprite = error_im;
  } else {
    engine::Log::Error("Area10_1Puzzle: no error mark " + std::to_string(mark + 1) + " (images has " +
                       std::to_string(images.size()) + ")");
  }
  ++error_num;
  if (error_num < kErrorsThatKill) return;
  // She is gone: no more waves over the death screen; the retry loads the room and the game anew.
  StopRoutine(routine_);
  if (Player* girl = GM().current_player.get()) girl->Dead();
}

void Area10_1Puzzle::CheckAppleCOunt() {
  // Uses <= so that a count that has gone below zero ends the game too.
  if (apple_count <= 0) still_game = false;
}

}  // namespace game
