// The ending choice's answer controls by platform and the death screen's random picture and retry.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/ui/menu/EndBoxes.h"
#include "game/ui/menu/RandomSpritePicker.h"
#include "tests/game/ui/menu/MenuTestBase.h"

namespace game {
namespace {

// Checks two small components, each in a scene or object built just for it. For EndBoxes a manager
// is given its platform and pause state first, then a fixture scene is loaded and stepped one
// frame. For RandomSpritePicker the fixture keeps an inactive template, and switched-on copies of
// it do the picking. The random engine is shared, so the picture tests seed it right before each
// copy is made.
class SmallComponentsTest : public MenuTest {};

TEST_F(SmallComponentsTest, EndBoxesShowTheAnswersOfThePlatformAndFreeThePlayer) {
  struct Case {
    platform p;
    bool touch, prompt, unpaused;
  };
  // The columns after the platform say whether End1 and End2 show, whether Xbox shows, and whether
  // the pause is lifted. The phones get the first two objects and the desktops the third.
  const Case cases[] = {{platform::android, true, false, true},
                        {platform::ios, true, false, true},
                        {platform::windows, false, true, true},
                        {platform::mac, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.p));
    Restart();
    GameManager* gm = MakeManagerOnly();
    // Platform and pause are set before the scene loads, so its components find them in place.
    // Starting paused is what makes the unpausing visible.
    gm->plataforma = c.p;
    gm->paused = true;
    ASSERT_TRUE(engine::Harness::LoadScene(PORCELAIN_FIXTURES_DIR "/game/menu/end_boxes.json"));
    EXPECT_FALSE(Obj("Choice/End1")->activeSelf()) << "nothing shows before the first frame";
    StepFrames(1);
    EXPECT_EQ(Obj("Choice/End1")->activeSelf(), c.touch);
    EXPECT_EQ(Obj("Choice/End2")->activeSelf(), c.touch);
    EXPECT_EQ(Obj("Choice/Xbox")->activeSelf(), c.prompt);
    EXPECT_EQ(gm->paused, !c.unpaused);
  }
}

class RandomSpritePickerTest : public MenuTest {
 protected:
  static const engine::Sprite* Load(const std::string& key) {
    std::string error;
    const engine::Sprite* s = engine::AssetLoader<engine::Sprite>::Load(key, error);
    // A non-fatal check is needed because googletest's ASSERT macros cannot be used in a function
    // that returns a value. A failed load is reported and null is returned.
    EXPECT_NE(s, nullptr) << error;
    return s;
  }
  void SetUp() override {
    MenuTest::SetUp();
    pictures = {Load("sprites/ui/death_broken_0.svg"), Load("sprites/ui/death_broken_1.svg"),
                Load("sprites/ui/death_broken_2.svg")};
    // This picture is not in the list above, so a copy still showing it was left untouched by the
    // picker.
    shown = Load("sprites/ui/panel.svg");
    tmpl = engine::GameObject::Create("Picture template");
    // Switched off before the tests add components, so that the template itself stays dormant and
    // only its copies run.
    tmpl->SetActive(false);
  }

  /// A picture object made from the template now (its pick runs at creation).
  engine::GameObject* Make() {
    engine::GameObject* go = engine::World::Get().Instantiate(*tmpl);
    // The copy comes from an inactive template, so it is switched on here.
    go->SetActive(true);
    return go;
  }

  std::vector<const engine::Sprite*> pictures;
  const engine::Sprite* shown = nullptr;
  engine::GameObject* tmpl = nullptr;
};

TEST_F(RandomSpritePickerTest, AnEmptyListLeavesThePictureAsItIs) {
  tmpl->AddComponent<engine::SpriteRenderer>()->sprite = shown;
  tmpl->AddComponent<RandomSpritePicker>();
  engine::GameObject* go = Make();
  EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->sprite, shown);
}

// Each copy shows one of its possible pictures, drawn when it is made: over a few seeds every picture is
// seen, and a seed gives the same picture again, on a sprite and on an interface image alike.
TEST_F(RandomSpritePickerTest, EachCopyShowsOneOfItsPicturesAndASeedShowsTheSameOneAgain) {
  tmpl->AddComponent<RandomSpritePicker>()->possible_sprites = pictures;
  engine::GameObject* image_tmpl = engine::GameObject::Create("Image template");
  image_tmpl->SetActive(false);
  image_tmpl->AddComponent<engine::Image>()->sprite = shown;
  image_tmpl->AddComponent<RandomSpritePicker>()->possible_sprites = pictures;
  // Here the renderer is added after the picker, while the image template has its Image first, so
  // both orders are covered.
  tmpl->AddComponent<engine::SpriteRenderer>()->sprite = shown;
  const auto index_of = [&](const engine::Sprite* s) {
    for (size_t i = 0; i < pictures.size(); ++i)
      if (pictures[i] == s) return static_cast<int>(i);
    // A sprite outside the list, such as the one in shown, gives -1 and stops the test at the
    // ASSERT_GE below, before the value is used as an index.
    return -1;
  };

  std::vector<int> seen(pictures.size(), 0);
  // The seeds are fixed, so each run draws the same twelve pictures and the final count does not
  // depend on luck.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::Seed(seed);
    const int drawn = index_of(Make()->GetComponent<engine::SpriteRenderer>()->sprite);
    ASSERT_GE(drawn, 0) << "the copy shows a picture that is not one of its own";
    ++seen[static_cast<size_t>(drawn)];
    // A draw moves the random sequence on, so without seeding again the second copy would get the
    // next value, not the same one.
    engine::Random::Seed(seed);
    EXPECT_EQ(index_of(Make()->GetComponent<engine::SpriteRenderer>()->sprite), drawn) << "the same seed";
    engine::Random::Seed(seed);
    engine::GameObject* img = engine::World::Get().Instantiate(*image_tmpl);
    img->SetActive(true);
    EXPECT_EQ(index_of(img->GetComponent<engine::Image>()->sprite), drawn) << "an image draws as a sprite does";
  }
  for (int n : seen) EXPECT_GT(n, 0) << "every picture can be drawn";
}

TEST_F(RandomSpritePickerTest, RetryReloadsTheLastRoom) {
  GameManager* gm = MakeManagerOnly();
  gm->last_scene = 4;
  // No pictures and no renderer are given, so the retry has to work without them.
  tmpl->AddComponent<RandomSpritePicker>();
  Make()->GetComponent<RandomSpritePicker>()->CallRestart();
  // The room is checked after one frame has been stepped, not straight after the call.
  StepFrames(1);
  EXPECT_EQ(ActiveBuildIndex(), 4);
}

}  // namespace
}  // namespace game
