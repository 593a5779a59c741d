#include "engine/app/Systems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/net/MainLoopQueue.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InstallHeadlessSystems() {
  InputSystem::Install();
  InputSystem::LoadDefaultBindings();
  // Replies of requests made off the main thread are handed to the frame right after input.
  NetSystem::Install();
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
  NetSystem::Uninstall();
}

}  // namespace engine
