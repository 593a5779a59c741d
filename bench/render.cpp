// modules: engine_render
// What a room costs to draw on the software renderer at 1280x720, offscreen: 300 sprites of the real
// art, 10 lights, 2 particle systems and an interface pass of 20 sprites, with post-processing on and off
// (goal: under 4 ms per frame). At this size the software renderer draws the world at half resolution under
// a full-resolution interface; the full-resolution world is measured beside it. And the start-up cost of
// rasterising the whole sprite set at the sizes a 1280x720 window needs.
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light2D.h"
#include "engine/render/LightingSettings.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

constexpr int kW = 1280, kH = 720;
constexpr float kOrthoSize = 4;  // the game's default zoom: 8 units tall, 90 pixels per unit here

const Sprite* Need(const std::string& key) {
  std::string error;
  const Sprite* s = Sprite::Load(key, error);
  if (!s) Log::Error(error);
  return s;
}

std::vector<std::string> AllSpriteKeys() {
  std::vector<std::string> keys;
  const std::filesystem::path root = std::filesystem::path(Paths::AssetsDir());
  for (const auto& e : std::filesystem::recursive_directory_iterator(root / "sprites")) {
    if (e.is_regular_file() && e.path().extension() == ".svg")
      keys.push_back(std::filesystem::relative(e.path(), root).generic_string());
  }
  return keys;
}

struct Offscreen {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Offscreen() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

void BuildRoom(bool post, int sprite_count = 300, int light_count = 10, bool lit = true) {
  const std::vector<std::string> furniture = {
      "sprites/rooms/vestibule/coat_stand.svg",     "sprites/rooms/vestibule/console_table.svg",
      "sprites/rooms/vestibule/umbrella_stand.svg", "sprites/rooms/vestibule/portrait_small.svg",
      "sprites/rooms/common/candle_wall.svg",       "sprites/rooms/common/rug_round.svg",
      "sprites/rooms/common/key.svg",               "sprites/player/girl_down_idle_0.svg",
      "sprites/player/girl_left_walk_1.svg",        "sprites/items/candle.svg",
      "sprites/items/bow.svg",                      "sprites/rooms/common/door_locked.svg"};
  const char* layers[] = {"Floor", "Objs_UnderPlayer", "Player", "Objs_AbovePlayer", "Foreground"};

  GameObject* cam = GameObject::Create("Main Camera");
  cam->AddComponent<Camera>()->orthographic_size = kOrthoSize;
  auto* vcam = GameObject::Create("vcam")->AddComponent<FollowCamera>();
  vcam->orthographic_size = kOrthoSize;
  if (lit) GameObject::Create("lighting")->AddComponent<LightingSettings>();
  if (post) {
    cam->AddComponent<PostProcessLayer>();
    GameObject::Create("volume")->AddComponent<PostProcessVolume>();
  }
  GameObject* floor = GameObject::Create("floor");
  auto* fr = floor->AddComponent<SpriteRenderer>();
  fr->sprite = Need("sprites/rooms/vestibule/floor.svg");
  fr->sorting_layer_name = "Background";
  floor->transform().SetLocalScale({1.0f, 1.0f});

  Random::Seed(42);
  for (int i = 1; i < sprite_count; ++i) {
    GameObject* go = GameObject::Create("prop");
    go->transform().SetPosition({Random::Range(-7.0f, 7.0f), Random::Range(-4.0f, 4.0f), 0});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Need(furniture[static_cast<size_t>(i) % furniture.size()]);
    r->sorting_layer_name = layers[i % 5];
    r->flip_x = i % 7 == 0;
  }
  for (int i = 0; i < light_count; ++i) {
    GameObject* go = GameObject::Create("light");
    go->transform().SetPosition({-6.0f + 1.3f * i, (i % 2) ? 2.0f : -2.0f, 0});
    auto* l = go->AddComponent<Light2D>();
    l->sprite = Need(i % 2 ? "sprites/rooms/common/light_warm.svg" : "sprites/player/light.svg");
    l->color = Color{1, 0.85f, 0.7f, 1};
  }
  for (int i = 0; i < 2; ++i) {
    GameObject* go = GameObject::Create("fx");
    go->SetActive(false);
    go->transform().SetPosition({i ? 3.0f : -3.0f, 0, 0});
    auto* ps = go->AddComponent<ParticleSystem2D>();
    ps->sprite = Need(i ? "sprites/fx/sparkle.svg" : "sprites/fx/dust.svg");
    ps->emission_rate = 40;
    ps->lifetime = 1.5f;
    ps->start_size = 0.25f;
    ps->size_over_life = 0.3f;
    ps->spread_angle = 360;
    ps->max_particles = 80;
    ps->sorting_layer_name = "Foreground";
    go->SetActive(true);
  }
}

void AddInterface(RenderSystem& rs) {
  static const Sprite* panel = Need("sprites/ui/text_box.svg");
  static const Sprite* icons[] = {Need("sprites/ui/inventory.svg"), Need("sprites/ui/zoom_in.svg"),
                                  Need("sprites/ui/zoom_out.svg"), Need("sprites/ui/slot.svg")};
  rs.AddOverlayPass([](RenderContext& ctx) {
    ctx.DrawSprite(panel, {160, 760, 1600, 280});
    for (int i = 0; i < 19; ++i) {
      const Sprite* s = icons[i % 4];
      ctx.DrawSprite(s, {40.0f + 96 * i, 40, 80, 80});
    }
  }, 0);
}

// Times the frames of what `build` puts in the world, drawn by `rs` on `renderer`. The first frames rasterise
// every sprite; they belong to start-up, measured below. `after_frame` runs inside the timing (a read-back).
void TimeFrames(benchmark::State& state, SDL_Renderer* renderer, int world_divisor,
                const std::function<void(RenderSystem&)>& build,
                const std::function<void()>& after_frame = nullptr) {
  World::Reset();
  RenderSystem rs(renderer);
  rs.SetPresentEnabled(false);
  rs.SetWorldDivisor(world_divisor);
  build(rs);
  for (int i = 0; i < 3; ++i) {
    World::Get().Frame(1.0 / 60);
    rs.RenderFrame();
  }
  for (auto _ : state) {
    World::Get().Frame(1.0 / 60);
    rs.RenderFrame();
    if (after_frame) after_frame();
  }
  const auto& s = rs.lastStats();
  state.counters["sprites"] = s.sprites;
  state.counters["lights"] = s.lights;
  state.counters["particles"] = s.particles;
  state.counters["textures"] = static_cast<double>(rs.textures().textureCount());
  state.counters["world_divisor"] = rs.worldDivisor();
  World::Reset();
}

void RoomFrame(benchmark::State& state, bool post, int world_divisor = 0) {
  Log::SetQuiet(true);
  Paths::SetAssetsDir(PORCELAIN_SOURCE_DIR "/assets");
  Offscreen out;
  TimeFrames(state, out.renderer, world_divisor, [post](RenderSystem& rs) {
    BuildRoom(post);
    AddInterface(rs);
  });
}

void BM_RoomFrame(benchmark::State& state) { RoomFrame(state, false); }
// The same room with the world drawn at the picture's full resolution, as the accelerated renderers do.
void BM_RoomFrameFullResolutionWorld(benchmark::State& state) { RoomFrame(state, state.range(0) != 0, 1); }
// Where the time goes: (sprites, lights, lit) with the interface and post-processing off.
void BM_Breakdown(benchmark::State& state) {
  Log::SetQuiet(true);
  Paths::SetAssetsDir(PORCELAIN_SOURCE_DIR "/assets");
  Offscreen out;
  TimeFrames(state, out.renderer, 0, [&state](RenderSystem&) {
    BuildRoom(false, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  });
}
BENCHMARK(BM_Breakdown)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"sprites", "lights", "lit"})
    ->Args({1, 0, 0})
    ->Args({300, 0, 0})
    ->Args({1, 0, 1})
    ->Args({1, 10, 1})
    ->Args({300, 10, 1});

// The same room through SDL's accelerated renderer in a hidden window (OpenGL; under Xvfb that is Mesa's
// CPU rasteriser). Each frame reads one pixel back so the time includes the drawing, not only its
// submission. Skipped when there is no display.
void BM_RoomFrameAccelerated(benchmark::State& state) {
  Log::SetQuiet(true);
  Paths::SetAssetsDir(PORCELAIN_SOURCE_DIR "/assets");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return;
  }
  SDL_Window* win = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
  if (!r) {
    state.SkipWithError("no accelerated renderer");
    if (win) SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  Uint32 pixel = 0;
  const SDL_Rect one{0, 0, 1, 1};
  TimeFrames(
      state, r, 0,
      [&state](RenderSystem& rs) {
        BuildRoom(state.range(0) != 0);
        AddInterface(rs);
      },
      [&] { SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4); });
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  state.SetLabel(info.name);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_RoomFrameAccelerated)->Unit(benchmark::kMillisecond)->ArgName("post")->Arg(0)->Arg(1);
void BM_RoomFramePostProcessed(benchmark::State& state) { RoomFrame(state, true); }

// Every SVG of the game at the size a 1280x720 window draws it: world art at 90 pixels per unit,
// interface art (ui/, menu/) at 720/1080 of its reference size.
void BM_RasteriseWholeSpriteSet(benchmark::State& state) {
  Log::SetQuiet(true);
  Paths::SetAssetsDir(PORCELAIN_SOURCE_DIR "/assets");
  std::vector<const Sprite*> sprites;
  std::vector<bool> interface;
  for (const std::string& key : AllSpriteKeys()) {
    if (const Sprite* s = Need(key)) {
      sprites.push_back(s);
      interface.push_back(key.rfind("sprites/ui/", 0) == 0 || key.rfind("sprites/menu/", 0) == 0);
    }
  }
  Offscreen out;
  const float ppu = kH / (2 * kOrthoSize);
  const float ui = kH / 1080.0f;
  for (auto _ : state) {
    TextureCache cache(out.renderer);
    for (size_t i = 0; i < sprites.size(); ++i) {
      const Sprite& s = *sprites[i];
      const float k = interface[i] ? ui * 100 : ppu;
      benchmark::DoNotOptimize(cache.Get(s, s.worldSize().x * k, s.worldSize().y * k));
    }
  }
  state.counters["sprites"] = static_cast<double>(sprites.size());
}

}  // namespace

BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomFramePostProcessed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomFrameFullResolutionWorld)->Unit(benchmark::kMillisecond)->ArgName("post")->Arg(0)->Arg(1);
BENCHMARK(BM_RasteriseWholeSpriteSet)->Unit(benchmark::kMillisecond)->Iterations(3);
