#include "engine/app/Systems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"

namespace engine {

void InstallHeadlessSystems() {
  InputSystem::Install();
  InputSystem::LoadDefaultBindings();
  Physics2D::Install();
  AudioSystem::Install(/*headless=*/true);
}

void RemoveSystems() {
  InputSystem::Reset();
  InputSystem::Uninstall();
  Physics2D::Uninstall();
}

}  // namespace engine
