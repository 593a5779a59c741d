// Particle emitters: bursts and rate, lifetime, the fixed pool, restart when the object is shown again,
// and drawing.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using ParticleDrawTest = render_test::OffscreenTest;

namespace {

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    Random::Seed(7);
  }
  void TearDown() override { World::Reset(); }
  // A template is configured before its object is active, as a scene or a pool does it.
  ParticleSystem2D* Make(bool active = true) {
    GameObject* go = GameObject::Create("fx");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem2D>();
    ps->emission_rate = 0;
    ps->bursts = {{0, 5}, {0.5f, 3}};
    ps->duration = 1;
    ps->looping = false;
    ps->lifetime = 0.3f;
    ps->max_particles = 20;
    if (active) go->SetActive(true);
    return ps;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Frame(0.02);
  }
};

}  // namespace

TEST_F(ParticleTest, BurstsLifetimeAndEndOfCycle) {
  ParticleSystem2D* ps = Make();
  EXPECT_EQ(ps->particleCount(), 5) << "the burst at time 0 fires on enable";
  EXPECT_TRUE(ps->isPlaying());
  Frames(16);  // 0.32 s: the first burst has died
  EXPECT_EQ(ps->particleCount(), 0);
  Frames(10);  // 0.52 s: second burst
  EXPECT_EQ(ps->particleCount(), 3);
  Frames(30);  // past the end of a one-second, non-looping cycle, and past the last lifetime
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, RestartsWhenItsObjectIsEnabledAgain) {
  ParticleSystem2D* ps = Make();
  Frames(60);
  ASSERT_FALSE(ps->isPlaying());
  ps->gameObject()->SetActive(false);
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying()) << "a pooled effect shown again plays again";
  EXPECT_EQ(ps->particleCount(), 5);
  // Re-enabling mid-cycle starts over: live particles are cleared, the cycle restarts at 0.
  Frames(26);
  ASSERT_EQ(ps->particleCount(), 3);
  ps->gameObject()->SetActive(false);
  ps->gameObject()->SetActive(true);
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleTest, PoolIsFixedAndRateRespectsMax) {
  ParticleSystem2D* ps = Make(false);
  ps->bursts.clear();
  ps->emission_rate = 1000;
  ps->looping = true;
  ps->lifetime = 5;
  ps->max_particles = 50;
  ps->gameObject()->SetActive(true);
  const size_t capacity = ps->poolCapacity();
  EXPECT_EQ(capacity, 50u);
  Frames(100);
  EXPECT_EQ(ps->particleCount(), 50) << "never more than max_particles";
  EXPECT_EQ(ps->poolCapacity(), capacity) << "the pool never grows while playing";
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying()) << "stopping lets live particles finish";
  Frames(300);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->poolCapacity(), capacity);
}

TEST_F(ParticleTest, EmissionRateAndLoopingBursts) {
  ParticleSystem2D* ps = Make(false);
  ps->bursts = {{0, 2}};
  ps->emission_rate = 50;  // one per 0.02 s frame
  ps->looping = true;
  ps->duration = 0.2f;
  ps->lifetime = 100;
  ps->max_particles = 1000;
  ps->gameObject()->SetActive(true);
  Frames(21);  // 0.42 s: cycles start at 0, 0.2 and 0.4, each with a burst of 2; 21 from the rate
  EXPECT_NEAR(ps->particleCount(), 3 * 2 + 21, 1) << "the burst repeats at each loop";
}

TEST_F(ParticleTest, MotionSizeAndColourOverLifeInWorldAndLocalSpace) {
  ParticleSystem2D* ps = Make(false);
  ps->bursts = {{0, 1}};
  ps->spread_angle = 0;
  ps->direction = 0;  // +x
  ps->start_speed = 2;
  ps->gravity = {0, -10};
  ps->lifetime = 1;
  ps->start_size = 1;
  ps->size_over_life = 3;
  ps->start_color = Color{1, 0, 0, 1};
  ps->end_color = Color{0, 0, 1, 0};
  ps->gameObject()->transform().SetPosition({5, 0, 0});
  ps->gameObject()->SetActive(true);
  Frames(25);  // 0.5 s
  ASSERT_EQ(ps->particleCount(), 1);
  ParticleSystem2D::View v = ps->Particle(0);
  EXPECT_NEAR(v.position.x, 6.0f, 0.05f);
  EXPECT_NEAR(v.position.y, -0.5f * 10 * 0.25f, 0.15f);  // semi-implicit Euler: close to the exact fall
  EXPECT_NEAR(v.size, 2.0f, 0.05f);
  EXPECT_NEAR(v.color.r, 0.5f, 0.03f);
  EXPECT_NEAR(v.color.a, 0.5f, 0.03f);
  // World space: moving the emitter leaves live particles behind. Local space: they move with it.
  ps->transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(ps->Particle(0).position.x, 6.0f, 0.05f);
  ps->simulation_space = ParticleSpace::Local;
  ps->gameObject()->SetActive(false);
  ps->gameObject()->SetActive(true);
  Frames(25);
  ps->transform().SetPosition({10, 0, 0});
  EXPECT_NEAR(ps->Particle(0).position.x, 11.0f, 0.05f);
}

TEST_F(ParticleDrawTest, ParticlesAreDrawnOnTheirLayer) {
  MakeCamera();
  GameObject* go = GameObject::Create("fx");
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem2D>();
  ps->emission_rate = 0;
  ps->bursts = {{0, 1}};
  ps->start_speed = 0;
  ps->start_size = 1;
  ps->start_color = ps->end_color = Color{1, 1, 0, 1};
  ps->lifetime = 10;
  ps->sorting_layer_name = "Foreground";
  go->SetActive(true);
  auto blue = render_test::SolidSprite("#0000ff", 2, 2);
  GameObject* wall = GameObject::Create("wall");
  auto* r = wall->AddComponent<SpriteRenderer>();
  r->sprite = blue.get();
  r->sorting_layer_name = "Objs_AbovePlayer";
  Frame();
  EXPECT_TRUE(render_test::Near(AtWorld(0, 0), 255, 255, 0)) << AtWorld(0, 0);
  EXPECT_TRUE(render_test::Near(AtWorld(0.8f, 0), 0, 0, 255));
  EXPECT_EQ(system_->lastStats().particles, 1);
  ps->sorting_layer_name = "Floor";
  Frame();
  EXPECT_TRUE(render_test::Near(AtWorld(0, 0), 0, 0, 255)) << "behind the wall on Floor";
}
