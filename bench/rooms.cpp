// modules: game_core game_audio game_online game_player game_ui game_areas game_hazards game_rooms game_lint
// The game's own scenes drawn by SDL's software renderer offscreen, one core, as the game runs them on a
// machine whose only OpenGL is a CPU rasteriser (goals: a frame under 3 ms at 1280x720 and under 6 ms at
// 1920x1080 in every room and the menu), and the longest frame of a room change (goal: under 50 ms).
//
// A frame is the whole of it: the game's logic, physics, the interface and the drawing, without presenting.
// A room change is timed from the frame that asks for the next room until 1.5 s after it, its frames paced
// at 1/60 s as in the game (the art worker's pictures arrive when they would there), through a render
// system made new for it (so nothing drawn in an earlier change helps), with the per-user art cache empty
// ("cold": the first visit on a new machine, or after the art changed) or filled by the change before
// ("warm": every later visit).
//
// Every scene of data/build.json after the start scene is measured, so a new room joins without an edit
// here. PORCELAIN_BENCH_DATA=DIR reads the scenes from another data folder, with the art from the assets/
// folder beside it (an earlier copy of both, to set a change against what it replaced in one run).
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/app/Harness.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/ArtCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/core/save/SaveSystem.h"

using namespace engine;

namespace {

std::string DataDir() {
  const char* dir = std::getenv("PORCELAIN_BENCH_DATA");
  return dir && *dir ? std::string(dir) : Harness::SourceDataDir();
}

// The scenes the benchmarks visit: the build list but its start scene, which only hands over to the menu.
std::vector<SceneEntry>& Scenes() {
  static std::vector<SceneEntry> scenes;
  return scenes;
}

bool ReadScenes() {
  std::vector<SceneEntry> list;
  std::vector<std::string> errors;
  if (!SceneLoader::LoadBuildList(DataDir() + "/build.json", list, errors)) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return false;
  }
  for (const SceneEntry& e : list)
    if (e.build_index != 0) Scenes().push_back(e);
  return !Scenes().empty();
}

std::string SceneName(int index) {
  for (const SceneEntry& e : Scenes())
    if (e.build_index == index) return e.name;
  return "scene " + std::to_string(index);
}

// The scene shown now, when a scene has moved on by itself (an ending to the credits).
std::string Shown(int index) {
  const int now = World::Get().activeScene().build_index;
  return now == index ? SceneName(index) : SceneName(index) + " (showing " + SceneName(now) + ")";
}

// A scene that does not load would be measured as an empty frame: stop the run instead.
void Load(int index) {
  if (Harness::LoadBuildIndex(index)) return;
  std::fprintf(stderr, "the scene of build index %d does not load\n", index);
  std::exit(1);
}

// PORCELAIN_BENCH_XRGB=1 draws into a picture without alpha, as an X11 window of depth 24 is: SDL then
// converts every copy onto it, where the default (ARGB8888, the frame pictures' own layout) copies as is.
Uint32 OutputFormat() {
  const char* xrgb = std::getenv("PORCELAIN_BENCH_XRGB");
  return xrgb && std::string(xrgb) == "1" ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
}

struct Offscreen {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  Offscreen(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, OutputFormat())),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~Offscreen() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

// The game booted to the main menu with a render system drawing into an offscreen picture.
class Game {
 public:
  Game(int height, const std::string& persistent) : out_(height * 16 / 9, height) {
    Log::SetQuiet(true);
    HarnessOptions o;
    o.frame_seconds = 1.0 / 60;
    o.persistent_dir = persistent;
    o.data_dir = DataDir();
    Harness::Boot(o);
    if (std::getenv("PORCELAIN_BENCH_DATA")) Paths::SetAssetsDir(o.data_dir + "/../assets");
    game::SaveSystem::SetFolder(Paths::PersistentDataPath());
    ArtCache::SetFolder(Paths::PersistentDataPath() + "/cache/art");  // as the game does
    NewRenderSystem();
    Load(0);
    Harness::StepSeconds(1.5);  // the start scene hands over to the menu after a second
  }
  ~Game() {
    DropRenderSystem();
    Harness::Shutdown();
  }
  void NewRenderSystem() {
    DropRenderSystem();
    render_ = std::make_unique<RenderSystem>(out_.renderer);
    render_->SetPresentEnabled(false);
    render_->SetBackgroundArt(true);  // as the game does
    World::Get().AddSystem(render_.get());
    UiSystem::Get().AttachTo(*render_);
  }
  void DropRenderSystem() {
    if (!render_) return;
    UiSystem::ReleaseRendererResources();
    World::Get().RemoveSystem(render_.get());
    render_.reset();
  }
  RenderSystem& render() { return *render_; }
  // Seconds the next frame takes, logic and drawing.
  static double TimedFrame() {
    const auto t0 = std::chrono::steady_clock::now();
    Harness::StepFrames(1);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  // A frame as the game paces it, 1/60 s from start to start, so the art worker has the wall time it has
  // in the game: a room's art and the smoke's picture arrive in the frame they would. Returns what
  // TimedFrame does.
  static double PacedFrame() {
    const auto t0 = std::chrono::steady_clock::now();
    const double t = TimedFrame();
    std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
    return t;
  }
  static void PacedSeconds(double seconds) {
    for (int f = static_cast<int>(seconds * 60 + 0.5); f > 0; --f) PacedFrame();
  }

 private:
  Offscreen out_;
  std::unique_ptr<RenderSystem> render_;
};

// PORCELAIN_BENCH_SHOTS=DIR keeps pictures of what was measured there (the last frame of each scene, and
// frames of each change while the smoke lifts), to hold a change against what it replaced.
void Shot(Game& game, const std::string& name) {
  const char* dir = std::getenv("PORCELAIN_BENCH_SHOTS");
  if (dir && *dir && !game.render().SaveScreenshot(std::string(dir) + "/" + name + ".png"))
    std::fprintf(stderr, "cannot write the picture %s in %s\n", name.c_str(), dir);
}

std::vector<std::string>& Scratches() {
  static std::vector<std::string> dirs;
  return dirs;
}

// One folder per run, so two runs side by side (a change against what it replaced) do not share a cache.
std::string Scratch(const std::string& name) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("porcelain-bench-" + name + "-" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dir);
  Scratches().push_back(dir);
  return dir;
}

// args: build index, picture height.
void BM_Frame(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Game game(height, Scratch("frame"));
  if (index != 1) Load(index);
  // The smoke gone, every picture at its settled size, and a room's slow effects built up: the garden's
  // mist lives 16 s, and its frame costs three times as much once the mist is all there.
  Harness::StepSeconds(20);
  double longest = 0;
  for (auto _ : state) longest = std::max(longest, Game::TimedFrame());
  Shot(game, "frame-" + std::to_string(index) + "-" + std::to_string(height));
  state.counters["longest_ms"] = longest * 1e3;
  state.SetLabel(Shown(index));
}

// The frames of a change while the smoke lifts off the new room (0.9 s from its first frame), past the
// frames that load the room.
constexpr int kLiftFrom = 3, kLiftTo = 55;

// args: the room left, the room entered, picture height, warm cache (0 or 1). The reported time is the
// longest frame of the change; lifting_ms is the mean frame while the smoke lifts.
void BM_RoomChange(benchmark::State& state) {
  const int from = static_cast<int>(state.range(0)), to = static_cast<int>(state.range(1));
  const int height = static_cast<int>(state.range(2));
  const bool warm = state.range(3) != 0;
  const std::string persistent = Scratch("change");
  Game game(height, persistent);
  double total_longest = 0, total_lifting = 0;
  bool primed = false;
  for (auto _ : state) {
    // The render system goes first: its art worker may still be writing into the cache.
    game.NewRenderSystem();
    if (!warm) std::filesystem::remove_all(persistent + "/cache");
    Load(from);
    Game::PacedSeconds(1);
    if (warm && !primed) {
      // One change first, so the art of the next room is in the cache as after an earlier visit.
      World::Get().RequestSceneLoad(to);
      Game::PacedSeconds(1.5);
      primed = true;
      game.NewRenderSystem();
      Load(from);
      Game::PacedSeconds(1);
    }
    World::Get().RequestSceneLoad(to);
    double longest = 0, lifting = 0;
    std::string frames;
    for (int f = 0; f < 90; ++f) {
      const double t = Game::PacedFrame();
      longest = std::max(longest, t);
      if (f >= kLiftFrom && f < kLiftTo) lifting += t;
      if (f < 30) frames += std::to_string(static_cast<int>(t * 1e3)) + " ";
      if (f % 8 == 2 && f < kLiftTo) Shot(game, std::to_string(from) + "-" + std::to_string(to) + "-" + std::to_string(height) + "-" + std::to_string(f));
    }
    total_lifting += lifting / (kLiftTo - kLiftFrom);
    // PORCELAIN_BENCH_FRAMES=1 shows the first frames of each change, in milliseconds.
    if (std::getenv("PORCELAIN_BENCH_FRAMES"))
      std::fprintf(stderr, "%s -> %s: %s\n", SceneName(from).c_str(), SceneName(to).c_str(), frames.c_str());
    total_longest += longest;
    state.SetIterationTime(longest);
  }
  state.counters["longest_ms"] = total_longest * 1e3 / static_cast<double>(state.iterations());
  state.counters["lifting_ms"] = total_lifting * 1e3 / static_cast<double>(state.iterations());
  state.SetLabel(SceneName(from) + " -> " + Shown(to) + (warm ? ", warm cache" : ", cold cache"));
}

// Every scene's frame at both heights; every scene entered from the one listed before it, cold and warm.
void Register() {
  for (const int height : {720, 1080})
    for (const SceneEntry& e : Scenes())
      benchmark::RegisterBenchmark("BM_Frame", BM_Frame)
          ->ArgNames({"scene", "height"})
          ->Args({e.build_index, height})
          ->Unit(benchmark::kMillisecond)
          ->MinTime(1.0);
  for (const int height : {720, 1080})
    for (const int warm : {0, 1})
      for (size_t k = 1; k < Scenes().size(); ++k)
        benchmark::RegisterBenchmark("BM_RoomChange", BM_RoomChange)
            ->ArgNames({"from", "to", "height", "warm"})
            ->Args({Scenes()[k - 1].build_index, Scenes()[k].build_index, height, warm})
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

// Our own main: the benchmarks are made from the build list, which is read before they run.
int main(int argc, char** argv) {
  if (!ReadScenes()) return 1;
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  for (const std::string& dir : Scratches()) std::filesystem::remove_all(dir, ignored);
  return 0;
}
