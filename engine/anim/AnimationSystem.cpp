/*
 * Holds one process-wide list of enabled animators and walks it after Update, giving each one
 * scaled or unscaled time. Advancing one animator can enable or disable others, so the list may
 * change during the walk. Additions go to the end and are reached in the same pass, while removals
 * leave null slots that are squeezed out once the walk is over.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

class Stepper final : public WorldSystem {
 public:
  std::vector<Animator*> animators;
  bool iterating = false;
  bool holes = false;

  void AfterUpdate() override {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    iterating = true;
    // By index: an animator's tracks may enable others (appended) or disable them (left as holes).
    for (size_t i = 0; i < animators.size(); ++i) {
      Animator* a = animators[i];
      if (a) a->Advance(a->unscaled_time ? unscaled : scaled);
    }
    iterating = false;
    if (holes) {
      animators.erase(std::remove(animators.begin(), animators.end(), nullptr), animators.end());
      holes = false;
    }
  }
  void OnWorldReset() override { animators.clear(); }
};

// Never destroyed: animators still alive at exit unregister from it in their destructors.
Stepper& Get() {
  static Stepper* s = new Stepper;
  return *s;
}

}  // namespace

void AnimationSystem::Install() { World::Get().AddSystem(&Get()); }

void AnimationSystem::Add(Animator* a) {
  Stepper& s = Get();
  if (s.animators.capacity() == 0) s.animators.reserve(256);
  // A second entry for the same animator would advance it twice per frame.
  if (std::find(s.animators.begin(), s.animators.end(), a) == s.animators.end()) s.animators.push_back(a);
}

void AnimationSystem::Remove(Animator* a) {
  Stepper& s = Get();
  auto it = std::find(s.animators.begin(), s.animators.end(), a);
  if (it == s.animators.end()) return;
  if (s.iterating) {
    *it = nullptr;
    // Erasing here would shift later entries down by one, and the walk's next index would skip an
    // animator.
    s.holes = true;
  } else {
    s.animators.erase(it);
  }
}

int AnimationSystem::activeCount() {
  const auto& v = Get().animators;
  // Null slots are left out, so the count holds during a walk too.
  return static_cast<int>(std::count_if(v.begin(), v.end(), [](Animator* a) { return a != nullptr; }));
}

}  // namespace engine
