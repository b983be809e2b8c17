// The sausage step on the timed cooking with the pan's figures: three slots
// across the pan, timers staggered by 1.5 s, golden at mark 4 and takeable
// until mark 6, burning pictures by the mark's own number, burnt at mark 9
// and back raw on the plate, served sausages keeping their golden picture,
// the lowest free slot taken again, and the way on to the rolling.

#include <gtest/gtest.h>

#include "japanese_test_support.h"
#include "scenes/FrySausageScene.h"
#include "scenes/RollSausageScene.h"
#include "ui/DragNode.h"
#include "ui/ProgressBarNew.h"

using namespace engine;
using namespace japanese_testing;
using testing_support::TestApp;

namespace {
const std::string kFolder = "content/make/japanese/";
const Vec2 kPan(320, 350);

// The sausages overlap on the plate; the upper edge of each is its own or on top.
Vec2 grab(DragNode* sausage) { return onScreen(sausage) + Vec2(0, 20); }

bool showsSausage(DragNode* sausage, int picture) {
  return shows(sausage->getDragSprite(), kFolder + "make3/" + std::to_string(picture) + ".png");
}

void serve(TestApp& app, FrySausageScene* s, DragNode* sausage) {
  fingerTo(app, onScreen(sausage), onScreen(s->rightPlate), true, 20);
}
}  // namespace

TEST(FrySausage, SlotsTimersBurningAndServingThenRolling) {
  TestApp app({320, 480});
  FrySausageScene* s = startScene<FrySausageScene>(app);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sceneStep, kStepFrySausage);
  EXPECT_EQ(SingleTon<GameUIEvent>::getInstance()->currentStep, kStepFrySausage);
  app.tickSeconds(1.1f);
  EXPECT_EQ(plays("vo_fry_sausage.mp3"), 1);
  EXPECT_NE(s->guideLayer->getGuideSprite(), nullptr) << "plate to the oil";
  ASSERT_EQ(s->items.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(s->items[k]->getPosition(), Vec2(170, 720 - 40.0f * k));
  EXPECT_EQ(s->pan->getPosition(), Vec2(250, 350));
  EXPECT_EQ(s->panOil->getPosition(), Vec2(320, 370));

  // Three quickly: slots 0, 1, 2 at pan-local y 180, 260, 340.
  for (int k = 0; k < 3; ++k) {
    DragNode* sausage = s->items[k];
    fingerTo(app, grab(sausage), kPan, true, 30);
    app.tickSeconds(0.5f);
    EXPECT_EQ(sausage->itemSlot, k);
    EXPECT_EQ(sausage->getOrgPosition(), s->pan->convertToWorldSpace(Vec2(440, 180 + 80.0f * k)));
    EXPECT_TRUE(showsSausage(sausage, 1)) << "raw until the first mark";
  }
  EXPECT_TRUE(loopRunning());
  EXPECT_EQ(s->contentLayer->getChildByName("smoke"), nullptr) << "no smoke in the pan";

  DragNode* first = s->items[0];
  DragNode* second = s->items[1];
  DragNode* third = s->items[2];
  ASSERT_TRUE(tickUntil(app, 16, [first] { return first->itemState == 1; }));
  EXPECT_TRUE(showsSausage(first, 5));
  EXPECT_TRUE(first->getTouchEnabled());
  ASSERT_NE(s->rightPlate, nullptr);
  EXPECT_EQ(third->itemState, 0) << "they turn golden one after another";
  app.tickSeconds(0.6f);
  serve(app, s, first);
  EXPECT_EQ(first->getPosition(), Vec2(480, 650));
  EXPECT_TRUE(showsSausage(first, 5)) << "served, it keeps its golden picture";
  EXPECT_FLOAT_EQ(first->getDragSprite()->getScale(), 1.0f);
  EXPECT_FALSE(s->slotUsed[0]);

  ASSERT_TRUE(tickUntil(app, 6, [third] { return third->itemState == 1; }));
  EXPECT_EQ(second->itemState, 1) << "still golden at mark 5";
  serve(app, s, third);
  EXPECT_EQ(third->getPosition(), Vec2(480, 690));

  // The second one is left to burn: pictures 6 to 8, then back raw on its place.
  ASSERT_TRUE(tickUntil(app, 8, [second] { return second->itemState == 0; }));
  EXPECT_TRUE(showsSausage(second, 6));
  EXPECT_FALSE(second->getTouchEnabled());
  EXPECT_EQ(plays("vo_burned.mp3"), 1);
  ASSERT_TRUE(tickUntil(app, 4, [second] { return showsSausage(second, 8); }));
  EXPECT_TRUE(loopRunning()) << "the pan sizzles while it still holds a sausage";
  ASSERT_TRUE(tickUntil(app, 6, [second] { return second->getTouchEnabled(); }));
  EXPECT_EQ(second->getPosition(), Vec2(170, 680));
  EXPECT_TRUE(showsSausage(second, 1));
  EXPECT_EQ(TimedCookingScene::timerOf(second), nullptr) << "the finished timer is forgotten";
  EXPECT_TRUE(s->cookingItems.empty());
  EXPECT_FALSE(loopRunning());

  // Fried again it takes the lowest free slot.
  fingerTo(app, onScreen(second), kPan, true, 30);
  app.tickSeconds(0.5f);
  EXPECT_EQ(second->itemSlot, 0);
  ASSERT_TRUE(tickUntil(app, 16, [second] { return second->itemState == 1; }));
  serve(app, s, second);
  EXPECT_EQ(second->getPosition(), Vec2(480, 730));
  EXPECT_EQ(plays("done.mp3"), 1);
  EXPECT_NE(waitForStep<RollSausageScene>(app, 3.5f), nullptr);
}

// A drop with every slot taken is a failed drop: the sausage flies home.
TEST(FrySausage, NoFreeSlotSendsTheSausageHome) {
  TestApp app({320, 480});
  FrySausageScene* s = startScene<FrySausageScene>(app);
  ASSERT_NE(s, nullptr);
  app.tickSeconds(0.6f);
  s->slotUsed.assign(3, true);
  DragNode* sausage = s->items[2];
  fingerTo(app, grab(sausage), kPan, true, 30);
  app.tickSeconds(0.6f);
  EXPECT_EQ(sausage->getPosition(), Vec2(170, 640));
  EXPECT_TRUE(s->cookingItems.empty());
  EXPECT_TRUE(sausage->getTouchEnabled());
}
