#pragma once
// Helpers of the animator tests: controllers from inline JSON, an animated object with a renderer, frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::testing_anim {

inline const Sprite* SpriteAt(const std::string& key) {
  std::string error;
  const Sprite* s = Sprite::Load(key, error);
  EXPECT_NE(s, nullptr) << error;
  return s;
}

class AnimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    Log::SetCapture(200);
    Log::ClearCaptured();
    World::Reset();
    Paths::SetAssetsDir(std::string(PORCELAIN_SOURCE_DIR) + "/assets");
    Paths::SetDataDir(std::string(PORCELAIN_SOURCE_DIR) + "/data");
  }
  void TearDown() override {
    World::Reset();
    Log::SetCapture(0);
  }

  // Keeps the parsed controller alive for the test (assets outlive their users).
  const AnimatorController* Controller(const std::string& json) {
    std::vector<std::string> errors;
    auto c = AnimatorController::Parse("test.json", json, errors);
    EXPECT_NE(c, nullptr);
    for (const auto& e : errors) ADD_FAILURE() << e;
    owned_.push_back(std::move(c));
    return owned_.back().get();
  }
  const AnimatorController* FromData(const std::string& key) {
    std::string error;
    const AnimatorController* c = AnimatorController::Load(key, error);
    EXPECT_NE(c, nullptr) << error;
    return c;
  }

  // An object with a SpriteRenderer and an Animator playing c.
  Animator* Animated(const AnimatorController* c, const char* name = "animated") {
    GameObject* go = GameObject::Create(name);
    renderer = go->AddComponent<SpriteRenderer>();
    Animator* a = go->AddComponent<Animator>();
    a->controller = c;
    return a;
  }
  static GameObject* Child(GameObject* parent, const char* name, bool with_renderer = true) {
    GameObject* go = GameObject::Create(name, parent);
    if (with_renderer) go->AddComponent<SpriteRenderer>();
    return go;
  }
  // Frames of 0.02 s: one physics step, then Update, then the animation step.
  static void Frames(int n, double seconds = 0.02) {
    for (int i = 0; i < n; ++i) World::Get().Frame(seconds);
  }

  SpriteRenderer* renderer = nullptr;
  std::vector<std::unique_ptr<AnimatorController>> owned_;
};

}  // namespace engine::testing_anim
