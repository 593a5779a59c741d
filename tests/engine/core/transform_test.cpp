// World and local poses through a chain of turned, scaled and moved parents: a world position set on a
// child reads back as set, and a point taken into a transform's space and back is where it was.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

class TransformChain : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    root = GameObject::Create("Root");
    middle = GameObject::Create("Middle", root);
    leaf = GameObject::Create("Leaf", middle);
    root->transform().SetLocalPosition({3, -2, 1});
    root->transform().SetLocalRotation(30);
    root->transform().SetLocalScale({2, 0.5f});
    middle->transform().SetLocalPosition({-1.5f, 4, 0});
    middle->transform().SetLocalRotation(-75);
    middle->transform().SetLocalScale({0.8f, 1.25f});
    leaf->transform().SetLocalPosition({0.4f, 0.2f, 0});
  }
  void TearDown() override { World::Reset(); }

  GameObject *root = nullptr, *middle = nullptr, *leaf = nullptr;
};

TEST_F(TransformChain, AWorldPositionSetOnAChildReadsBackAsSet) {
  for (const Vector3 world : {Vector3{0, 0, 0}, Vector3{5.25f, -3.5f, 1}, Vector3{-12, 7.75f, 1}}) {
    leaf->transform().SetPosition(world);
    const Vector3 back = leaf->transform().position();
    EXPECT_NEAR(back.x, world.x, 1e-4f);
    EXPECT_NEAR(back.y, world.y, 1e-4f);
    EXPECT_NEAR(back.z, world.z, 1e-4f);
  }
}

TEST_F(TransformChain, APointTakenIntoATransformsSpaceAndBackIsWhereItWas) {
  for (const Transform* t : {&root->transform(), &middle->transform(), &leaf->transform()}) {
    const Vector3 p{1.5f, -2.25f, 1};
    const Vector3 back = t->TransformPoint(t->InverseTransformPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f) << t->gameObject()->name();
    EXPECT_NEAR(back.y, p.y, 1e-4f) << t->gameObject()->name();
    EXPECT_NEAR(back.z, p.z, 1e-4f) << t->gameObject()->name();
  }
  // A root takes a point into its space by its own pose alone: moved, then unturned, then unscaled.
  const Vector3 local = root->transform().InverseTransformPoint({3, 0, 1});
  EXPECT_NEAR(local.x, 2 * 0.5f / 2, 1e-4f);  // (0, 2) turned back by 30 degrees: (sin 30 * 2, cos 30 * 2)
  EXPECT_NEAR(local.y, 2 * 0.8660254f / 0.5f, 1e-4f);
  EXPECT_NEAR(local.z, 0, 1e-6f);
}

}  // namespace
}  // namespace engine
