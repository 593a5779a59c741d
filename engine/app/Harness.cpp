/*
 * Drives the world frame by frame without a window. Boot sets up the folders, the random seed and
 * the systems, and has to come before any loading or stepping. The stepping calls all come down to
 * StepOne, which hands the world one frame length from the shared state. Input calls only set
 * overrides or pass events on, so their effect shows once a frame is stepped.
 */
#include "engine/app/Harness.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "engine/app/Systems.h"
#include "engine/audio/VolumeSetting.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct HarnessState {
  double frame = 0.02;
  std::vector<double> pattern;
  size_t next = 0;  ///< the pattern's entry for the next frame
  std::string persistent;
};
// The one state outlives Shutdown, so Boot has to set every field anew.
HarnessState& H() {
  static HarnessState h;
  return h;
}

// Only looks and does not advance the pattern, so frameSeconds can be asked repeatedly between
// steps.
double NextFrameLength() {
  HarnessState& h = H();
  if (h.pattern.empty()) return h.frame;
  return h.pattern[h.next % h.pattern.size()];
}

// The pattern moves on before the frame runs: with {0.01, 0.03} the frames last 0.01, 0.03, 0.01,
// and code inside the first one already reads 0.03 from frameSeconds.
void StepOne() {
  HarnessState& h = H();
  const double length = NextFrameLength();
  if (!h.pattern.empty()) h.next = (h.next + 1) % h.pattern.size();
  World::Get().Frame(length);
}

}  // namespace

std::string Harness::SourceDataDir() { return std::string(PORCELAIN_SOURCE_DIR) + "/data"; }

void Harness::Boot(const HarnessOptions& o) {
  Shutdown();
  HarnessState& h = H();
  h.frame = o.frame_seconds;
  h.pattern.clear();
  // Lengths of zero or less are dropped; if none remain, frame_seconds is used.
  for (double f : o.frame_pattern)
    if (f > 0) h.pattern.push_back(f);
  h.next = 0;
  Paths::SetDataDir(o.data_dir.empty() ? SourceDataDir() : o.data_dir);
  Paths::SetAssetsDir(std::string(PORCELAIN_SOURCE_DIR) + "/assets");
  Paths::SetGeneratedDir(PORCELAIN_BINARY_DIR);
  std::error_code ec;
  if (o.persistent_dir.empty()) {
    static int counter = 0;
    // The process id keeps parallel runs apart and the counter keeps the boots of one process
    // apart. Removing the folder first clears leftovers of an earlier process that had the same
    // id.
    h.persistent = (std::filesystem::temp_directory_path(ec) /
                    ("porcelain-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
                       .string();
    std::filesystem::remove_all(h.persistent, ec);
  } else {
    // A folder named by the caller keeps its contents, so a second Boot can read what the first
    // run saved.
    h.persistent = o.persistent_dir;
  }
  std::filesystem::create_directories(h.persistent, ec);
  Paths::SetPersistentDataPath(h.persistent);
  Random::Seed(o.seed);
  InstallHeadlessSystems();
  // Full volume, and no volume file: the game's own runs read theirs.
  VolumeSetting::Reset();
  // The player's controls live beside the save, as in the game.
  InputSystem::LoadPlayerBindings(h.persistent + "/bindings.json");
  if (o.load_build_list) {
    std::vector<SceneEntry> list;
    std::vector<std::string> errors;
    const std::string path = Paths::DataDir() + "/build.json";
    // A data folder without build.json is accepted silently, while errors in an existing one are
    // logged and the boot goes on.
    if (std::filesystem::exists(path, ec)) {
      if (!SceneLoader::LoadBuildList(path, list, errors))
        for (const auto& e : errors) Log::Error(e);
      World::Get().SetBuildList(list);
    }
  }
}

// The world is reset while the systems are still installed. The persistent folder stays on disk.
void Harness::Shutdown() {
  ReleaseAll();
  World::Reset();
  RemoveSystems();
}

bool Harness::LoadBuildIndex(int build_index) {
  const SceneEntry* e = World::Get().FindBuildEntry(build_index);
  if (!e) {
    Log::Error("scene " + std::to_string(build_index) + " is not in the scene list");
    return false;
  }
  return World::Get().LoadSceneNow(e->path, build_index);
}

bool Harness::LoadScene(const std::string& path) { return World::Get().LoadSceneNow(path, -1); }

std::vector<double> FrameLengths::Uneven() {
  // The twelve lengths add up to 0.198 s, just short of ten physics steps, so each round meets the
  // steps at a shifted point.
  return {1.0 / 60, 1.0 / 144, 0.033, 0.011, 1.0 / 144, 0.027, 1.0 / 90, 0.004, 0.019, 1.0 / 30, 0.008, 0.021};
}

void Harness::StepFrames(int n) {
  for (int i = 0; i < n; ++i) StepOne();
}

void Harness::StepPhysics(int n) {
  if (n <= 0) return;
  // The target is a count, not a time, and a last frame that runs two steps can pass it by one.
  const uint64_t until = Time::fixedStepCount() + static_cast<uint64_t>(n);
  // A time scale of 0 runs no step; a bound keeps such a call from looping for ever.
  for (int frames = 0; Time::fixedStepCount() < until && frames < n * 1000; ++frames) StepOne();
}

void Harness::StepSeconds(double seconds) {
  // The small allowance absorbs rounding: 0.5 s at 0.02 is 25 frames, and a sum landing a hair
  // below 0.5 would otherwise cost a 26th.
  const double end = Time::realtimeSinceStartup() + seconds - 1e-9;
  while (Time::realtimeSinceStartup() < end) StepOne();
}

bool Harness::StepUntil(const std::function<bool()>& cond, double max_seconds) {
  const double end = Time::realtimeSinceStartup() + max_seconds;
  // The condition is tested before the first frame and again after the last, so one that already
  // holds steps nothing.
  while (!cond()) {
    if (Time::realtimeSinceStartup() >= end) return false;
    StepOne();
  }
  return true;
}

void Harness::SetAxis(const std::string& name, float value) { Input::SetAxisOverride(name, value); }

void Harness::HoldButton(const std::string& name, bool down) { Input::SetButtonInjected(name, down); }

void Harness::PressButton(const std::string& name) {
  Input::SetButtonInjected(name, true);
  StepFrames(1);
  // No frame follows the release, so a test of the button going up has to step once more.
  Input::SetButtonInjected(name, false);
}

void Harness::ReleaseAll() { Input::ClearOverrides(); }

void Harness::HandleEvent(const SDL_Event& e) {
  UiSystem::HandleEvent(e);
  InputSystem::HandleEvent(e);
}

void Harness::LoseFocus() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  HandleEvent(e);
}

bool Harness::TapKey(const std::string& scancode_name) {
  const SDL_Scancode sc = SDL_GetScancodeFromName(scancode_name.c_str());
  if (sc == SDL_SCANCODE_UNKNOWN) return false;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  // Only the scancode is filled in; the keycode stays zero.
  e.key.keysym.scancode = sc;
  HandleEvent(e);
  StepFrames(1);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  HandleEvent(e);
  return true;
}

double Harness::frameSeconds() { return NextFrameLength(); }

const std::string& Harness::persistentDir() { return H().persistent; }

}  // namespace engine
