#include "engine/app/Systems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InstallHeadlessSystems() {
  InputSystem::Install();
  InputSystem::LoadDefaultBindings();
  Physics2D::Install();
  AnimationSystem::Install();
  UiSystem::Install();
  AudioSystem::Install(/*headless=*/true);
}

void RemoveSystems() {
  InputSystem::Reset();
  InputSystem::Uninstall();
  Physics2D::Uninstall();
  UiSystem::Uninstall();
}

}  // namespace engine
