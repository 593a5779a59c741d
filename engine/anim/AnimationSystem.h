#pragma once
/// Advances every enabled Animator once per frame, after Update (the world's AfterUpdate). Animators join
/// when enabled and leave when disabled; the system joins the world with the first enabled animator.
namespace engine {

class Animator;

class AnimationSystem {
 public:
  /// Makes sure the world runs the animation step; idempotent (animators call it when enabled).
  static void Install();
  static void Add(Animator* a);
  /// Safe while the system is advancing animators (an animator's track may hide another animator).
  static void Remove(Animator* a);
  /// The number of animators that will advance this frame (tests).
  static int activeCount();
};

}  // namespace engine
