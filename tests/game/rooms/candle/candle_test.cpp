// The Wax Corridor's candle: once the candle is hers (flag 40) the room puts it, lit, into her hand as it
// places her, her own light out; without it she comes in with empty hands and no candle light.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

class CandleRoom : public RoomTest {
 protected:
  Player* Open() {
    LoadRoom("candle_room.json");
    if (HasFatalFailure()) return nullptr;
    StepFrames(1);
    return gm->current_player.get();
  }
};

TEST_F(CandleRoom, HerCandleIsPutBackLitInHerHandAndHerOwnLightGoesOut) {
  gm->SetFlag(ProgressFlag::candle_is_almas, true);
  Player* girl = Open();
  ASSERT_NE(girl, nullptr);
  ASSERT_NE(girl->item_handler_data, nullptr);
  EXPECT_EQ(girl->item_handler_data->key, "candle");
  EXPECT_TRUE(girl->item_handler->gameObject()->activeSelf()) << "the candle is not shown in her hand";
  EXPECT_TRUE(girl->mask_vela->activeSelf()) << "the candle's light and mask are not lit";
  EXPECT_FALSE(girl->light_obj->activeSelf()) << "her own light still shines here";
}

TEST_F(CandleRoom, WithoutTheCandleSheComesInEmptyHandedInTheDark) {
  Player* girl = Open();
  ASSERT_NE(girl, nullptr);
  EXPECT_EQ(girl->item_handler_data, nullptr);
  EXPECT_FALSE(girl->mask_vela->activeSelf());
  EXPECT_FALSE(girl->light_obj->activeSelf());
}

}  // namespace
}  // namespace game
