// modules: game_ui
// The text box's typing step in a headless frame: one code point appended to the box text, the typing
// sound looked at (played again only once it has ended), the routine resumed after the physics step.
// Measures a whole frame with a text typing and the same frame with nothing typing, so the difference is
// the typing step's own cost, and counts heap allocations in the measured frames (the goal is none).
#include <benchmark/benchmark.h>

#include "tests/support/AllocationWatch.h"

#include <string>

#include "engine/app/Harness.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/ui/UI_Level.h"

namespace {

using namespace engine;

const AudioClip kTypingClip = AudioClip::Silent("typing", 0.06);

struct Room {
  game::UI_Level* ui = nullptr;
  std::string text;
};

// A game manager, an audio manager whose typing sound lasts three physics steps, and a level interface
// with its text box: what a room's typing touches.
Room MakeRoom() {
  Log::SetQuiet(true);
  Harness::Boot();
  GameObject* gm_go = GameObject::Create("GameManager");
  gm_go->SetActive(false);
  gm_go->AddComponent<game::GameManager>();
  gm_go->SetActive(true);
  game::GM().StopAllRoutines();

  GameObject* audio_go = GameObject::Create("Audio");
  audio_go->SetActive(false);
  auto* audio = audio_go->AddComponent<game::Audio_manager>();
  audio->effect_sounds.resize(5);
  audio->effect_sounds[4].clip = &kTypingClip;
  audio_go->SetActive(true);

  GameObject* canvas = GameObject::Create("LevelUI");
  canvas->SetActive(false);
  canvas->AddComponent<Canvas>();
  auto* ui = canvas->AddComponent<game::UI_Level>();
  GameObject* box = GameObject::Create("TextBox", canvas);
  ui->t_box = box;
  ui->tmp_gui = GameObject::Create("Text", box)->AddComponent<Text>();
  canvas->SetActive(true);

  Room room;
  room.ui = ui;
  // Spanish text: accented letters are two bytes, one character each.
  while (room.text.size() < 200000) room.text += "¿Qué ves en el espejo, muñequita? Está todo al revés. ";
  return room;
}

void RunFrames(benchmark::State& state, bool typing) {
  Room room = MakeRoom();
  // The call itself allocates (the routine's frame and its copy of the text); its steps must not.
  alloc_watch::g_count = 0;
  if (typing) room.ui->WriteTextNon(room.text);
  const long call_allocations = alloc_watch::g_count;
  World::Get().Frame(0.02);
  long allocations = 0;
  for (auto _ : state) {
    alloc_watch::g_count = 0;
    World::Get().Frame(0.02);
    allocations += alloc_watch::g_count;
    if (typing && !room.ui->is_writing) {
      state.PauseTiming();
      room.ui->WriteTextNon(room.text);
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["allocs_per_call"] = static_cast<double>(call_allocations);
  state.counters["typed_bytes"] = static_cast<double>(room.ui->tmp_gui->text.size());
  Harness::Shutdown();
}

void BM_HeadlessFrameIdle(benchmark::State& state) { RunFrames(state, false); }
void BM_HeadlessFrameTyping(benchmark::State& state) { RunFrames(state, true); }

}  // namespace

BENCHMARK(BM_HeadlessFrameIdle);
BENCHMARK(BM_HeadlessFrameTyping);
