#pragma once
// The main menu as the game reaches it: the real start scene, then, one second later, the real menu scene
// (data/scenes/menu.json) at build index 1. Rooms the menu loads are stand-ins, so a test sees where the
// menu sent the game without loading a room.
#include <SDL.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "game/audio/Audio_manager.h"
#include "tests/game/GameTestBase.h"

namespace game {

class MenuTest : public GameTestBase {
 protected:
  static constexpr const char* kStandIn = PORCELAIN_FIXTURES_DIR "/game/menu/stand_in_room.json";

  void SetUp() override {
    GameTestBase::SetUp();
    engine::Log::SetCapture(400);
    engine::Log::ClearCaptured();
    opened.clear();
    engine::UrlOpener::SetOpener([this](const std::string& url, std::string&) {
      opened.push_back(url);
      return true;
    });
    engine::Settings::Clear();
    auto list = engine::World::Get().buildList();
    // The stand-ins take the rooms' places in the real scene list.
    for (int index : {2, 4}) {
      std::erase_if(list, [index](const engine::SceneEntry& e) { return e.build_index == index; });
      list.push_back({index, kStandIn, "Room stand-in " + std::to_string(index)});
    }
    engine::World::Get().SetBuildList(list);
  }
  void TearDown() override {
    engine::UrlOpener::SetOpener({});
    engine::Settings::Clear();
    engine::Log::SetCapture(0);
    GameManager::SetPlatformOverride(std::nullopt);
    GameTestBase::TearDown();
  }

  /// Starts the game on platform p and waits for it to open the menu. before_menu runs once the game
  /// manager has read the save and before the menu scene is created (as a save from earlier play would).
  void BootToMenu(platform p, const std::function<void(GameManager&)>& before_menu = {}) {
    GameManager::SetPlatformOverride(p);
    ASSERT_TRUE(engine::Harness::LoadBuildIndex(0));
    ASSERT_NE(GameManager::instance.get(), nullptr);
    if (before_menu) before_menu(*GameManager::instance.get());
    ASSERT_TRUE(engine::Harness::StepUntil([] { return ActiveBuildIndex() == 1; }, 2.0));
    StepFrames(1);  // first frame of the menu: Start, then the first selection
  }

  static int ActiveBuildIndex() { return engine::SceneManager::GetActiveScene().build_index; }

  /// What a missing object or component ends the test with: gtest reports it as this test's failure and
  /// goes on with the next test, where a null pointer would take the whole program down.
  struct MissingObject : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  /// An object of the active scene by its path of names from a root ("MenuCanvas/Front/Buttons/NewGame");
  /// ends the test (MissingObject) when there is none.
  static engine::GameObject* Obj(const std::string& path) {
    size_t start = 0;
    engine::Transform* t = nullptr;
    while (start <= path.size()) {
      const size_t slash = path.find('/', start);
      const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      if (!t) {
        for (engine::GameObject* root : engine::World::Get().activeScene().roots)
          if (root->name() == part) t = &root->transform();
      } else {
        t = t->Find(part.c_str());
      }
      if (!t) throw MissingObject("no object " + path);
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return t->gameObject();
  }

  template <class T>
  static T* Get(const std::string& path) {
    engine::GameObject* go = Obj(path);
    T* c = go->GetComponent<T>();
    if (!c) throw MissingObject(path + " has no such component");
    return c;
  }

  /// A fresh game for the next case of a table: new save folder, no objects, nothing opened.
  void Restart() {
    TearDown();
    SetUp();
  }

  /// A left-mouse click at a point of the 1920x1080 picture, as SDL reports it (the headless window is
  /// taken to fill the picture): down in one frame, up in the next.
  static void Click(float x, float y) {
    MouseButton(true, x, y);
    engine::Harness::StepFrames(1);
    MouseButton(false, x, y);
    engine::Harness::StepFrames(1);
  }

  static void MouseButton(bool down, float x, float y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    engine::InputSystem::HandleEvent(e);
  }

  /// A finger tapping a point of the picture: down in one frame, up in the next.
  static void Tap(float x, float y) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x / 1920.0f;
    e.tfinger.y = y / 1080.0f;
    engine::InputSystem::HandleEvent(e);
    engine::Harness::StepFrames(1);
    e.type = SDL_FINGERUP;
    engine::InputSystem::HandleEvent(e);
    engine::Harness::StepFrames(1);
  }

  /// The error and warning lines of the log, leaving out the one about sounds not generated in this build
  /// folder (a build step, not data).
  static std::string Complaints() {
    std::string out, line;
    std::istringstream in(engine::Log::Captured());
    while (std::getline(in, line)) {
      if (line.find("no generated sounds") != std::string::npos) continue;
      if (line.find("rror") != std::string::npos || line.find("arning") != std::string::npos) out += line + "\n";
    }
    return out;
  }

  static bool Logged(const std::string& piece) {
    return engine::Log::Captured().find(piece) != std::string::npos;
  }

  std::vector<std::string> opened;  ///< every address handed to the system's browser
};

}  // namespace game
