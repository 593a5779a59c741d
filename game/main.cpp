// Porcelain: the program. The engine runs the frame; the game tells it where its save lives, which
// platform it plays as, and what its data lint must know.
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/core/GameManager.h"
#include "game/core/save/SaveSystem.h"
#include "game/lint/GameLint.h"
#include "game/online/HttpGameServices.h"
#include "game/online/ServicesSettings.h"

int main(int argc, char** argv) {
  engine::GameHooks hooks;
  hooks.on_folders_ready = [] { game::SaveSystem::SetFolder(engine::Paths::PersistentDataPath()); };
  hooks.on_platform = [](const std::string& name) {
    game::platform p = game::platform::windows;
    if (name == "android") p = game::platform::android;
    else if (name == "ios") p = game::platform::ios;
    else if (name == "mac") p = game::platform::mac;
    game::GameManager::SetPlatformOverride(p);
    // The phone build's game services: porcelain-services on this machine stands in for the platform.
    if (p == game::platform::android) {
      game::ServicesSettings settings;
      std::vector<std::string> errors;
      if (!game::ServicesSettings::Load(game::ServicesSettings::DefaultPath(), settings, errors))
        for (const std::string& e : errors) engine::Log::Error(e);
      game::SetGameServices(std::make_unique<game::HttpGameServices>(settings));
    }
  };
  hooks.lint_limits = game::GameLintLimits;
  hooks.lint_extra = game::GameLintExtra;
  // Files only the game reads; GameLintExtra reads them.
  hooks.lint_files = {{"items.json", true, {}}, {"doll_clothes.json", true, {}}, {"settings/services.json", true, {}}};
  hooks.window_icon = "sprites/app/icon.svg";
  const int code = engine::RunApp(argc, argv, hooks);
  // Its worker thread ends before the program's statics go.
  game::SetGameServices(nullptr);
  return code;
}
