#pragma once
/// Installs the engine's frame services in their order: input first, then physics, animation, audio and the
/// interface (and, with a window, rendering last).
namespace engine {

/// Input, replies from worker threads, physics, animation, interface and the virtual audio backend: no
/// window, no sound device.
void InstallHeadlessSystems();
/// Removes every installed service (tests).
void RemoveSystems();

}  // namespace engine
