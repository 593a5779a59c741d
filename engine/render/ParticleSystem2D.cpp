/*
 * Simulates particles in a fixed pool whose first alive_ slots are the live ones. Update calls
 * Simulate, which ages and moves the live particles, then walks the emission cycle and spawns new
 * ones through Emit. Slots hold positions in the chosen simulation space, and Particle turns a
 * slot into world values for drawing. Bursts must be sorted by time, because a single cursor,
 * next_burst_, steps through them once per cycle.
 */
#include "engine/render/ParticleSystem2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderLists.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"

namespace engine {

PORCELAIN_ENUM(ParticleSpace, {"Local", 0}, {"World", 1});

PORCELAIN_RECORD(ParticleBurst) {
  r.Field("time", &ParticleBurst::time, "seconds into each cycle");
  r.Field("count", &ParticleBurst::count, "particles emitted at once");
}

PORCELAIN_COMPONENT(ParticleSystem2D) {
  t.Field("sprite", &ParticleSystem2D::sprite, "each particle's picture (not owned); null draws soft squares");
  t.Field("duration", &ParticleSystem2D::duration, "length of one emission cycle, seconds");
  t.Field("looping", &ParticleSystem2D::looping, "start a new cycle when one ends");
  t.Field("play_on_enable", &ParticleSystem2D::play_on_enable, "start emitting when the component is enabled");
  t.Field("emission_rate", &ParticleSystem2D::emission_rate, "particles per second while emitting");
  t.Field("bursts", &ParticleSystem2D::bursts, "extra particles at set times of each cycle, in order of time");
  t.Field("lifetime", &ParticleSystem2D::lifetime, "seconds each particle lives");
  t.Field("start_speed", &ParticleSystem2D::start_speed, "world units per second at birth");
  t.Field("speed_variation", &ParticleSystem2D::speed_variation,
          "0..1: each speed is start_speed times 1 - variation .. 1");
  t.Field("direction", &ParticleSystem2D::direction,
          "degrees, counter-clockwise from +x, relative to the object's rotation");
  t.Field("spread_angle", &ParticleSystem2D::spread_angle, "whole width of the cone, degrees (360: every way)");
  t.Field("shape_radius", &ParticleSystem2D::shape_radius,
          "particles start anywhere within this distance of the object");
  t.Field("start_size", &ParticleSystem2D::start_size, "world units at birth");
  t.Field("size_over_life", &ParticleSystem2D::size_over_life, "size multiplier reached at the end of life (linear)");
  t.Field("start_color", &ParticleSystem2D::start_color, "colour of a particle when it is born");
  t.Field("end_color", &ParticleSystem2D::end_color, "colour it fades to by the end of its life");
  t.Field("gravity", &ParticleSystem2D::gravity,
          "pull on each particle, world units per second squared (negative: down)");
  t.Field("random_rotation", &ParticleSystem2D::random_rotation, "each particle starts turned at random");
  t.Field("max_particles", &ParticleSystem2D::max_particles,
          "the most particles alive at once (the pool is made once)");
  t.Field("sorting_layer_name", &ParticleSystem2D::sorting_layer_name, "the sorting layer the particles are drawn on");
  t.Field("sorting_order", &ParticleSystem2D::sorting_order, "order within the sorting layer; higher draws later");
  t.Field("simulation_space", &ParticleSystem2D::simulation_space,
          "Local: particles move with the object; World: they stay where they were born");
  t.Method("Play", &ParticleSystem2D::Play);
  // A pointer to Stop wouldn't carry its default argument, so the lambda offers the form without
  // arguments, which lets live particles finish.
  t.MethodFn<void>("Stop", [](ParticleSystem2D& p) { p.Stop(false); });
  t.Method("Clear", &ParticleSystem2D::Clear);
}

namespace {
// A pool far beyond any effect of the game is a data slip; keep it from eating memory.
constexpr int kMaxPool = 10000;

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

ParticleSystem2D::ParticleSystem2D() : creation_serial_(RenderLists::next_serial++) {}
ParticleSystem2D::~ParticleSystem2D() { RenderLists::particles.Remove(this); }

// Looks the layer up again only when the name has changed; a negative cached index counts as not
// looked up yet.
int ParticleSystem2D::SortingLayerIndex() const {
  if (cached_layer_ < 0 || cached_layer_name_ != sorting_layer_name) {
    cached_layer_name_ = sorting_layer_name;
    cached_layer_ = SortingLayers::Index(sorting_layer_name);
  }
  return cached_layer_;
}

// Returns at once when the size already fits, so Emit can call it every time without allocating.
// When the pool shrinks, alive_ is cut first so that it never counts slots that are gone.
void ParticleSystem2D::EnsurePool() {
  const size_t want = static_cast<size_t>(std::clamp(max_particles, 0, kMaxPool));
  if (pool_.size() == want) return;
  alive_ = std::min(alive_, static_cast<int>(want));
  pool_.resize(want);
  pool_.shrink_to_fit();
}

void ParticleSystem2D::Play() {
  EnsurePool();
  emitting_ = true;
  // The clock, the fraction carried over and the burst cursor are reset together, before the
  // bursts at time 0 are emitted. alive_ is left alone, so earlier particles live on.
  time_ = 0;
  emit_accumulator_ = 0;
  next_burst_ = 0;
  // Bursts at time 0 belong to the first frame of the cycle.
  while (next_burst_ < bursts.size() && bursts[next_burst_].time <= 0) Emit(bursts[next_burst_++].count);
}

void ParticleSystem2D::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem2D::Clear() { alive_ = 0; }

void ParticleSystem2D::Emit(int n) {
  EnsurePool();
  // Once the pool is full the rest of the request is dropped, not queued; a zero or negative n
  // emits nothing.
  for (int i = 0; i < n && alive_ < static_cast<int>(pool_.size()); ++i) Spawn();
}

// Fills the first free slot, so the caller must have checked that there is room, as Emit does. In
// World space the object's transform is applied here, once; in Local space the slot stays relative
// and Particle applies the transform at each call.
void ParticleSystem2D::Spawn() {
  const Transform& tr = transform();
  const bool world = simulation_space == ParticleSpace::World;
  // Half the cone lies on each side: direction 90 with a spread of 30 gives angles from 75 to 105.
  float angle = direction + Random::Range(-0.5f, 0.5f) * spread_angle;
  Vector2 offset{};
  if (shape_radius > 0) {
    const float a = Random::Range(0.0f, 360.0f) * kDegToRad;
    // The square root spreads particles evenly over the disc: a random 0.25 gives half the radius,
    // which encloses a quarter of the area. Without it they would crowd the centre.
    const float r = shape_radius * std::sqrt(Random::Value());
    offset = {std::cos(a) * r, std::sin(a) * r};
  }
  Vector2 origin{};
  if (world) {
    angle += tr.rotation();
    const Vector3 p = tr.TransformPoint(Vector3(offset));
    origin = p.xy();
  } else {
    origin = offset;
  }
  const float speed = start_speed * (1.0f - std::clamp(speed_variation, 0.0f, 1.0f) * Random::Value());
  Slot& s = pool_[static_cast<size_t>(alive_++)];
  s.pos = origin;
  s.vel = {std::cos(angle * kDegToRad) * speed, std::sin(angle * kDegToRad) * speed};
  s.age = 0;
  // Keeps life above zero, since Particle divides by it.
  s.life = lifetime > 0 ? lifetime : 0.001f;
  s.rotation = random_rotation ? Random::Range(0.0f, 360.0f) : 0.0f;
}

// Existing particles move before new ones are emitted, so slots freed by deaths can be reused in
// the same call and newborns don't age until the next one.
void ParticleSystem2D::Simulate(float dt) {
  if (dt <= 0) return;
  // Age and move the live particles; the dead are swapped out so the live ones stay packed.
  for (int i = 0; i < alive_;) {
    Slot& s = pool_[static_cast<size_t>(i)];
    s.age += dt;
    if (s.age >= s.life) {
      // i isn't advanced, because this slot now holds the former last particle, which hasn't been
      // aged yet. The swap means indices don't follow birth order.
      s = pool_[static_cast<size_t>(--alive_)];
      continue;
    }
    s.vel += gravity * dt;
    s.pos += s.vel * dt;
    ++i;
  }
  if (!emitting_) return;
  // A cycle of zero length would make every step below zero, and a looping system would never
  // leave the loop.
  const float cycle = duration > 0 ? duration : 0.001f;
  float left = dt;
  // Walks the cycle in pieces so a long frame still fires every burst and the loop restarts exactly.
  while (left > 0 && emitting_) {
    // Never runs past the end of the cycle. With duration 1, time_ 0.9 and dt 0.3, the first piece
    // is 0.1 and the remaining 0.2 goes to the next cycle if looping. A burst timed after the end
    // of the cycle is therefore not reached.
    const float step = std::min(left, cycle - time_);
    const float t_end = time_ + step;
    while (next_burst_ < bursts.size() && bursts[next_burst_].time <= t_end) Emit(bursts[next_burst_++].count);
    // Carries fractions between frames so that low rates still emit. At 10 per second and steps of
    // 0.016, each adds 0.16; the seventh reaches 1.12, emits one particle and keeps 0.12.
    emit_accumulator_ += emission_rate * step;
    if (emit_accumulator_ >= 1) {
      const int n = static_cast<int>(emit_accumulator_);
      emit_accumulator_ -= static_cast<float>(n);
      Emit(n);
    }
    time_ = t_end;
    left -= step;
    if (time_ >= cycle) {
      if (looping) {
        time_ = 0;
        next_burst_ = 0;
        while (next_burst_ < bursts.size() && bursts[next_burst_].time <= 0) Emit(bursts[next_burst_++].count);
      } else {
        // Ends emission only; live particles go on ageing, because that happens before the
        // emitting_ test.
        emitting_ = false;
      }
    }
  }
}

ParticleSystem2D::View ParticleSystem2D::Particle(int i) const {
  const Slot& s = pool_[static_cast<size_t>(i)];
  const float t = std::clamp(s.age / s.life, 0.0f, 1.0f);
  View v;
  // Runs from start_size to start_size times size_over_life: 0.2 with a multiplier of 3 is 0.4 at
  // half life. The object's scale isn't applied to it.
  v.size = start_size * (1.0f + (size_over_life - 1.0f) * t);
  v.color = Lerp(start_color, end_color, t);
  v.rotation = s.rotation;
  if (simulation_space == ParticleSpace::World) {
    v.position = s.pos;
  } else {
    // The transform is read at draw time, so local particles follow the object as it moves and
    // turns.
    const Transform& tr = transform();
    v.position = tr.TransformPoint(Vector3(s.pos)).xy();
    v.rotation += tr.rotation();
  }
  return v;
}

void ParticleSystem2D::OnEnable() {
  RenderLists::particles.Add(this);
  // A pooled effect shown again must play from the start, not resume a finished cycle.
  Clear();
  // Needed when play_on_enable is off: a system disabled while emitting would otherwise carry on
  // with its old cycle.
  emitting_ = false;
  if (play_on_enable) Play();
}

void ParticleSystem2D::OnDisable() { RenderLists::particles.Remove(this); }

void ParticleSystem2D::Update() { Simulate(Time::deltaTime()); }

}  // namespace engine
