#pragma once
/// A small particle emitter: a steady rate and/or timed bursts, particles with a lifetime, start speed in a
/// cone, gravity, and size and colour that change linearly over their life. The pool of max_particles is
/// allocated when playing starts, never per frame. It plays when enabled (when play_on_enable) and
/// restarts from nothing each time its object is enabled again, which pooled effects rely on.
/// Particles advance in Update (game time) and are drawn as one item of its sorting layer and order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Sprite;

enum class ParticleSpace { Local, World };

/// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0;
  int count = 10;
};

class ParticleSystem2D : public Component {
 public:
  ParticleSystem2D();
  ~ParticleSystem2D() override;

  // ---- scene data
  const Sprite* sprite = nullptr;  ///< each particle's picture (not owned); null draws soft squares
  float duration = 1;              ///< length of one emission cycle, seconds
  bool looping = true;
  bool play_on_enable = true;
  float emission_rate = 10;          ///< particles per second while emitting
  std::vector<ParticleBurst> bursts; ///< in order of time
  float lifetime = 1;                ///< seconds
  float start_speed = 1;             ///< world units per second
  float speed_variation = 0;         ///< 0..1: each speed is start_speed times 1 - variation .. 1
  float direction = 90;              ///< degrees, counter-clockwise from +x, relative to the object's rotation
  float spread_angle = 30;           ///< whole width of the cone, degrees (360: every way)
  float shape_radius = 0;            ///< particles start anywhere within this distance of the object
  float start_size = 0.2f;           ///< world units
  float size_over_life = 1;          ///< size multiplier reached at the end of life (linear)
  Color start_color = Color::White();
  Color end_color{1, 1, 1, 0};
  Vector2 gravity{};                 ///< world units per second squared
  bool random_rotation = false;
  int max_particles = 100;
  std::string sorting_layer_name = "Floor";
  int sorting_order = 0;
  ParticleSpace simulation_space = ParticleSpace::World;

  /// Starts (or restarts) a cycle from time 0; keeps particles already alive.
  void Play();
  /// Stops emitting; live particles finish their lives (clear also removes them).
  void Stop(bool clear = false);
  /// Removes every live particle.
  void Clear();
  /// Emits n particles now (up to the pool's room).
  void Emit(int n);
  /// Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || alive_ > 0; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return alive_; }
  /// The pool's capacity (allocated by Play, never grown per frame).
  size_t poolCapacity() const { return pool_.capacity(); }

  /// One live particle as drawn: world position, world size, colour, rotation in degrees.
  struct View {
    Vector2 position;
    float size;
    Color color;
    float rotation;
  };
  /// The i-th live particle, 0 <= i < particleCount().
  View Particle(int i) const;

  /// Advances the simulation by dt seconds (Update calls it with the frame's game time).
  void Simulate(float dt);

  int SortingLayerIndex() const;
  uint64_t creationSerial() const { return creation_serial_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Slot {
    Vector2 pos, vel;
    float age, life, rotation;
  };
  void EnsurePool();
  void Spawn();
  std::vector<Slot> pool_;
  int alive_ = 0;
  bool emitting_ = false;
  float time_ = 0;
  float emit_accumulator_ = 0;
  size_t next_burst_ = 0;
  uint64_t creation_serial_;
  mutable std::string cached_layer_name_;
  mutable int cached_layer_ = -1;
};

}  // namespace engine
