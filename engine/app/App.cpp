#include "engine/app/App.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Systems.h"
#include "engine/app/WindowPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VolumeSetting.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Describe.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Rebinding.h"
#include "engine/platform/DisplayMode.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/PrefPath.h"
#include "engine/platform/QuitRequest.h"
#include "engine/platform/RuntimePlatform.h"
#include "engine/platform/Version.h"
#include "engine/render/ArtCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ExeDir(const char* argv0) {
  char* base = SDL_GetBasePath();
  std::string dir = base ? base : "";
  SDL_free(base);
  if (dir.empty() && argv0) dir = fs::path(argv0).parent_path().string();
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

/// Finds the folders: --data, else data/ beside the program (a folder copy), else the installed layout
/// (bin/porcelain with share/porcelain/ holding data/, assets/ and sounds/), else the source tree the program
/// was built from. Assets sit beside the data folder; generated sounds beside it too, else beside the program
/// (a build folder), else in the build folder.
bool SetFolders(const AppOptions& o, const char* argv0) {
  std::error_code ec;
  const std::string exe = ExeDir(argv0);
  std::string data = o.data_dir;
  if (data.empty()) {
    const std::string installed =
        exe.empty() ? "" : (fs::path(exe).parent_path() / PORCELAIN_INSTALL_DATA / "data").string();
    if (!exe.empty() && fs::exists(exe + "/data/build.json", ec))
      data = exe + "/data";
    else if (!installed.empty() && fs::exists(installed + "/build.json", ec))
      data = installed;
    else
      data = std::string(PORCELAIN_SOURCE_DIR) + "/data";
  }
  if (!fs::exists(data + "/build.json", ec)) {
    std::fprintf(stderr, "porcelain: the data folder %s has no build.json (give another with --data DIR)\n", data.c_str());
    return false;
  }
  Paths::SetDataDir(data);
  const fs::path home = fs::path(data).parent_path();
  const std::string beside = (home / "assets").string();
  Paths::SetAssetsDir(fs::exists(beside, ec) ? beside : std::string(PORCELAIN_SOURCE_DIR) + "/assets");
  if (fs::exists(home / "sounds" / "manifest.json", ec))
    Paths::SetGeneratedDir(home.string());
  else if (!exe.empty() && fs::exists(exe + "/sounds", ec))
    Paths::SetGeneratedDir(exe);
  else
    Paths::SetGeneratedDir(PORCELAIN_BINARY_DIR);
  return true;
}

bool LoadBuildList() {
  std::vector<SceneEntry> list;
  std::vector<std::string> errors;
  if (!SceneLoader::LoadBuildList(Paths::DataDir() + "/build.json", list, errors)) {
    for (const auto& e : errors) Log::Error(e);
    return false;
  }
  World::Get().SetBuildList(list);
  return true;
}

bool LoadFirstScene(const AppOptions& o) {
  if (!o.scene.empty()) return World::Get().LoadSceneNow(o.scene, -1);
  const SceneEntry* start = World::Get().FindBuildEntry(0);
  if (!start) {
    Log::Error("the scene list has no start scene (build index 0)");
    return false;
  }
  return World::Get().LoadSceneNow(start->path, 0);
}

// Every kind of file the data folder may hold, and how the lint reads those the scene loader does not.
std::vector<DataFileKind> DataFileKinds(const GameHooks& hooks) {
  std::vector<DataFileKind> kinds = {
      {"build.json", true, {}},
      {"scenes/", true, {}},
      {"prefabs/", false, {}},
      {"animations/", false,
       [](const std::string& rel, std::vector<std::string>& errors) {
         std::string error;
         if (!AnimatorController::Load(rel, error)) errors.push_back(error);
       }},
      {"input.json", true,
       [](const std::string& rel, std::vector<std::string>& errors) {
         InputBindings b;
         std::string why;
         // The defaults are what the player's own controls start from and return to: they must leave
         // every action within reach on their own.
         if (InputBindings::LoadFile(Paths::DataDir() + "/" + rel, b, errors) && !AllReachable(b, b, why))
           errors.push_back(rel + ": " + why);
       }},
      {"settings/links.json", true, {}},
  };
  kinds.insert(kinds.end(), hooks.lint_files.begin(), hooks.lint_files.end());
  return kinds;
}

/// Makes the save folder this run's: one copy of the game per folder (a second is told, and ends), and the
/// log file in it when it can be written. A folder that cannot be written is played from without saving,
/// said once here. False when another copy of the game holds the folder.
bool ClaimSaveFolder(const AppOptions& o, bool& writable) {
  const std::string dir = Paths::PersistentDataPath();
  std::string why;
  const LockStatus lock = FolderLock::Acquire(dir, why);
  if (lock == LockStatus::Busy) {
    // Said before the log is opened: opening it would set aside the running copy's log.
    const std::string text = "Porcelain is already running with the saved game in " + dir +
                             ". Close it (or use that window) before starting the game again.";
    std::fprintf(stderr, "porcelain: %s\n", text.c_str());
    // A player who started it from a menu sees no terminal.
    if (!o.headless && o.screenshot.empty() && o.replay.empty())
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Porcelain", text.c_str(), nullptr);
    return false;
  }
  writable = PrefPath::IsWritable(dir);
  if (writable) {
    Log::OpenFile(dir + "/porcelain.log");
  } else {
    Log::Warning("the game's folder " + dir +
                 " cannot be written: the game plays without saving (no progress, window size or log file is "
                 "kept)");
  }
  if (lock == LockStatus::Unsupported) Log::Warning(why + "; a second copy of the game would not be stopped");
  return true;
}

int CheckData(const GameHooks& hooks) {
  InstallHeadlessSystems();
  std::vector<std::string> errors =
      DataLint::Run(Paths::DataDir() + "/build.json", hooks.lint_limits, hooks.lint_extra);
  const DataFilesReport files = DataFiles::Census(DataFileKinds(hooks));
  errors.insert(errors.end(), files.errors.begin(), files.errors.end());
  for (const auto& e : errors) std::printf("%s\n", e.c_str());
  // Not a fault in itself, but nothing reads such a file: say so, so it is used or removed.
  for (const auto& u : files.unused)
    std::printf("note: %s: no scene, prefab or other data file names it, so the game never uses it\n", u.c_str());
  if (errors.empty()) {
    std::printf("check-data: %s is clean\n", Paths::DataDir().c_str());
    return 0;
  }
  std::printf("check-data: %zu error%s\n", errors.size(), errors.size() == 1 ? "" : "s");
  return 1;
}

/// Starts recording or replaying; the frame length and seed of a replay come from its file.
bool StartRecordingOrReplay(const AppOptions& o, double& frame_length) {
  std::string error;
  if (!o.replay.empty()) {
    if (!InputReplayer::Open(o.replay, error)) {
      Log::Error("cannot replay " + o.replay + ": " + error);
      return false;
    }
    frame_length = InputReplayer::header().frame_length;
    Random::Seed(InputReplayer::header().seed);
  } else if (!o.record.empty()) {
    RecordingHeader h;
    h.seed = o.seed.value_or(1);
    h.frame_length = frame_length;
    if (!InputRecorder::Start(o.record, h, error)) {
      Log::Error("cannot record to " + o.record + ": " + error);
      return false;
    }
  }
  return true;
}

int RunHeadless(const AppOptions& o) {
  if (o.frames < 0) {
    Log::Error("--headless needs --frames N");
    return 1;
  }
  InstallHeadlessSystems();
  double frame = 1.0 / 60.0;
  if (!StartRecordingOrReplay(o, frame)) return 1;
  if (!LoadFirstScene(o)) return 1;
  for (int i = 0; i < o.frames && !QuitRequest::requested(); ++i) {
    const int target = Time::targetFrameRate();
    const double dt = !o.replay.empty() || !o.record.empty() || target <= 0 ? frame : 1.0 / target;
    World::Get().Frame(dt);
  }
  InputRecorder::Stop();
  InputReplayer::Close();
  World::Reset();
  AudioSystem::Shutdown();
  return 0;
}

int RunWindowed(const AppOptions& o, const GameHooks& hooks, bool folder_writable) {
  Window window;
  WindowOptions wo;
  wo.title = hooks.window_title;
  wo.icon = hooks.window_icon;
  wo.fullscreen = o.fullscreen;
  // A player's run opens the window as it was left; screenshots and replays keep the defaults, so they come
  // out the same on every machine.
  const bool remember = o.screenshot.empty() && o.replay.empty();
  const std::string prefs_path = Paths::PersistentDataPath() + "/window.json";
  WindowPrefs prefs;
  if (remember) {
    prefs = LoadWindowPrefs(prefs_path);
    wo.fullscreen = o.fullscreen || prefs.fullscreen;
    wo.width = prefs.width;
    wo.height = prefs.height;
  }
  // The command line, else the environment, else what the machine has.
  const char* env_renderer = std::getenv("PORCELAIN_RENDERER");
  const std::string asked = !o.renderer.empty() ? o.renderer : (env_renderer ? env_renderer : "");
  if (!asked.empty() && !ParseRendererChoice(asked, wo.renderer))
    Log::Warning("PORCELAIN_RENDERER is one of auto, software, accelerated, not \"" + asked +
                 "\"; the renderer is chosen by what this machine has");
  if (!window.Open(wo)) return 2;  // the window has said why, on stderr and in the log
  // The options' Full screen switch, as F11.
  DisplayMode::SetHandler({[&window] { return window.fullscreen(); }, [&window](bool on) { window.SetFullscreen(on); }});
  InstallHeadlessSystems();
  // The player's own controls, beside the save; screenshots and replays keep the game's, as with the window.
  if (remember) InputSystem::LoadPlayerBindings(Paths::PersistentDataPath() + "/bindings.json");
  AudioSystem::Install(/*headless=*/false);
  if (remember) VolumeSetting::Load(Paths::PersistentDataPath() + "/volume.json");
  // Large art rasterised once per machine and size, then read back as PNGs.
  ArtCache::SetFolder(Paths::PersistentDataPath() + "/cache/art");
  auto render = std::make_unique<RenderSystem>(window.renderer());
  // A room's art is made while the smoke of its entry covers it, not in one frame that freezes the smoke.
  render->SetBackgroundArt(true);
  World::Get().AddSystem(render.get());
  UiSystem::Get().AttachTo(*render);

  double fixed_frame = 1.0 / 60.0;
  const bool deterministic = !o.replay.empty() || !o.record.empty();
  int code = 0;
  if (!StartRecordingOrReplay(o, fixed_frame) || !LoadFirstScene(o)) code = 1;

  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  for (int frame = 0; code == 0 && !QuitRequest::requested(); ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) QuitRequest::Request();
      if (window.HandleEvent(e)) continue;
      UiSystem::HandleEvent(e);
      InputSystem::HandleEvent(e);
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window.sdl(), &ww, &wh);
    const Rect view = window.Letterbox();
    int ow = 0, oh = 0;
    window.OutputSize(ow, oh);
    const float sx = ow > 0 ? static_cast<float>(ww) / ow : 1.0f, sy = oh > 0 ? static_cast<float>(wh) / oh : 1.0f;
    InputSystem::SetWindowLayout(ww, wh, static_cast<int>(view.x * sx), static_cast<int>(view.y * sy),
                                 static_cast<int>(view.w * sx), static_cast<int>(view.h * sy));
    UiSystem::SetViewLayout(static_cast<int>(view.x * sx), static_cast<int>(view.y * sy), static_cast<int>(view.w * sx),
                            static_cast<int>(view.h * sy));

    const auto now = clock::now();
    const double real_dt = std::chrono::duration<double>(now - last).count();
    last = now;
    World::Get().Frame(deterministic ? fixed_frame : real_dt);

    if (!o.screenshot.empty() && frame + 1 >= o.frames) {
      if (!render->SaveScreenshot(o.screenshot)) code = 1;
      break;
    }
    window.WaitForNextFrame();
  }
  InputRecorder::Stop();
  InputReplayer::Close();
  World::Reset();
  UiSystem::ReleaseRendererResources();
  World::Get().RemoveSystem(render.get());
  render.reset();
  AudioSystem::Shutdown();
  if (remember && folder_writable) {
    prefs.fullscreen = window.fullscreen();
    window.WindowedSize(prefs.width, prefs.height);
    SaveWindowPrefs(prefs_path, prefs);
  }
  DisplayMode::SetHandler({});
  window.Close();
  return code;
}

}  // namespace

int RunApp(int argc, const char* const* argv, const GameHooks& hooks) {
  std::string error;
  const auto parsed = ParseAppOptions(argc, argv, error);
  if (!parsed) {
    std::fprintf(stderr, "porcelain: %s\n%s", error.c_str(), AppUsage());
    return 2;
  }
  const AppOptions& o = *parsed;
  if (o.help) {
    std::printf("%s", AppUsage());
    return 0;
  }
  if (o.version) {
    std::printf("porcelain %s\n", Version::Text());
    return 0;
  }
  if (o.describe) {
    std::string text;
    const bool found = DescribeTypes(o.describe_type, text);
    std::fputs(text.c_str(), found ? stdout : stderr);
    return found ? 0 : 1;
  }
  if (!SetFolders(o, argc > 0 ? argv[0] : nullptr)) return 1;
  if (o.seed) Random::Seed(*o.seed);

  if (o.check_data) return CheckData(hooks);

  if (!PrefPath::Apply()) {
    std::fprintf(stderr, "porcelain: there is no folder to keep the saved game in; see the log above\n");
    return 1;
  }
  bool writable = true;
  if (!ClaimSaveFolder(o, writable)) return 1;

  RuntimePlatform platform = PlatformSetting::BuildDefault();
  if (!o.platform.empty() && !PlatformSetting::Parse(o.platform, platform)) {
    std::fprintf(stderr, "porcelain: unknown platform %s\n", o.platform.c_str());
    return 2;
  }
  PlatformSetting::Set(platform);
  if (hooks.on_platform) hooks.on_platform(PlatformSetting::Name(platform));
  if (hooks.on_folders_ready) hooks.on_folders_ready();
  if (!LoadBuildList()) return 1;

  const int code = o.headless ? RunHeadless(o) : RunWindowed(o, hooks, writable);
  Log::CloseFile();
  return code;
}

}  // namespace engine
