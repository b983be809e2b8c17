// The pancake step: the oil poured wherever the bottle is let go, three
// spoons of batter, pancakes that fry by themselves and a spatula that lifts
// them onto the plate. Pours run to their end whatever the finger does, and
// the tools' pointers go with their nodes.

#include <gtest/gtest.h>

#include <cmath>

#include "japanese_test_support.h"
#include "scenes/FryPancakeScene.h"
#include "scenes/FrySausageScene.h"
#include "ui/DragNode.h"

using namespace engine;
using namespace japanese_testing;
using testing_support::TestApp;

namespace {
const Vec2 kOilAt(320, 370);

// The scene with its oil poured and the first spoon ready to take.
FryPancakeScene* oiled(TestApp& app) {
  FryPancakeScene* fry = startScene<FryPancakeScene>(app);
  if (!fry) return nullptr;
  app.tickSeconds(2.1f);
  fingerTo(app, Vec2(240, 780), Vec2(200, 700));
  tickUntil(app, 4, [fry] { return fry->spoon && fry->spoon->getTouchEnabled(); });
  return fry;
}

// Moves the held tool so that its action point goes to `target`.
void pointTo(TestApp& app, Vec2& finger, DragNode* tool, Vec2 target) {
  const Vec2 to = finger + (target - tool->getWorldSpaceActionPoint());
  const Vec2 d = to - finger;
  const int n = std::max(1, static_cast<int>(d.length() / 8));
  const Vec2 from = finger;
  for (int i = 1; i <= n; ++i) {
    finger = from + d * (static_cast<float>(i) / n);
    app.touchMove(finger);
  }
  app.tick();
}

// One spoon of batter, fried, lifted and put on the plate.
void onePancake(TestApp& app, FryPancakeScene* fry) {
  ASSERT_TRUE(tickUntil(app, 4, [fry] { return fry->spoon && fry->spoon->getTouchEnabled(); }));
  DragNode* spoon = fry->spoon;
  Vec2 finger = onScreen(spoon);
  app.touchDown(finger);
  pointTo(app, finger, spoon, onScreen(fry->bowl));
  ASSERT_EQ(spoon->itemState, FryPancakeScene::kLoaded);
  pointTo(app, finger, spoon, kOilAt);
  ASSERT_EQ(spoon->itemState, FryPancakeScene::kUnloading);
  app.tickSeconds(1.0f);
  app.touchUp(finger);  // mid-pour: the pour goes on
  ASSERT_TRUE(tickUntil(app, 25, [fry] { return fry->spatula && fry->spatula->getTouchEnabled(); }));
  DragNode* spatula = fry->spatula;
  finger = onScreen(spatula);
  app.touchDown(finger);
  pointTo(app, finger, spatula, onScreen(fry->fryingPancake));
  ASSERT_EQ(spatula->itemState, FryPancakeScene::kLoaded);
  pointTo(app, finger, spatula, onScreen(fry->plate));
  ASSERT_EQ(spatula->itemState, FryPancakeScene::kUnloading);
  app.touchUp(finger);
  app.tickSeconds(0.9f);
}
}  // namespace

TEST(FryPancake, OilThenThreePancakesOntoThePlate) {
  TestApp app({320, 480});
  FryPancakeScene* fry = startScene<FryPancakeScene>(app);
  ASSERT_NE(fry, nullptr);
  EXPECT_EQ(fry->sceneStep, kStepFryPancake);
  app.tickSeconds(2.1f);
  EXPECT_EQ(plays("vo_pour_oil.mp3"), 1);
  EXPECT_EQ(fry->pan->getPosition(), Vec2(250, 350));
  ASSERT_NE(fry->oilBottle, nullptr);
  EXPECT_EQ(fry->oilBottle->getPosition(), Vec2(240, 780));

  // Let go anywhere: the oil is poured and the bottle is gone for good.
  fingerTo(app, Vec2(240, 780), Vec2(600, 880));
  EXPECT_EQ(fry->oilBottle, nullptr);
  ASSERT_NE(fry->panOil, nullptr);
  app.tickSeconds(1.4f);
  EXPECT_EQ(fry->panOil->getOpacity(), 255);
  EXPECT_EQ(fry->spoon, nullptr);
  app.tickSeconds(0.7f);
  ASSERT_NE(fry->spoon, nullptr) << "the spoon comes when the oil is in";
  EXPECT_EQ(plays("vo_mix_ingredients.mp3"), 1);

  // The first spoon: the finger lifts while the batter pours; the pour ends all the same.
  ASSERT_TRUE(tickUntil(app, 2, [fry] { return fry->spoon->getTouchEnabled(); }));
  DragNode* spoon = fry->spoon;
  Vec2 finger = onScreen(spoon);
  app.touchDown(finger);
  pointTo(app, finger, spoon, onScreen(fry->bowl));
  EXPECT_EQ(spoon->itemState, FryPancakeScene::kLoaded);
  EXPECT_NE(spoon->getChildByName("mixture"), nullptr);
  pointTo(app, finger, spoon, kOilAt);
  EXPECT_EQ(spoon->itemState, FryPancakeScene::kUnloading);
  EXPECT_EQ(plays("buter.mp3"), 1);
  EXPECT_FALSE(spoon->getTouchEnabled());
  app.touchMove(finger + Vec2(-100, 0));
  app.tickSeconds(0.4f);
  app.touchUp(finger + Vec2(-100, 0));
  app.tickSeconds(0.2f);
  EXPECT_EQ(spoon->getPosition(), kOilAt + Vec2(50, 100)) << "the spoon went on to the pan";
  app.tickSeconds(0.3f);
  ASSERT_NE(fry->fryingPancake, nullptr) << "the batter is in";
  app.tickSeconds(1.8f);
  EXPECT_EQ(fry->spoon, nullptr) << "the spoon is gone, and so is its pointer";
  EXPECT_TRUE(loopRunning()) << "frying";
  app.tickSeconds(17.6f);
  ASSERT_NE(fry->spatula, nullptr);
  EXPECT_NE(fry->plate, nullptr);
  app.tickSeconds(2.1f);
  EXPECT_NE(fry->guideLayer->getGuideSprite(), nullptr) << "first pancake: spatula to pancake";
  app.saveScreenshot("japanese-fry-pancake-ready.png");
  DragNode* spatula = fry->spatula;
  finger = onScreen(spatula);
  app.touchDown(finger);
  pointTo(app, finger, spatula, onScreen(fry->fryingPancake));
  EXPECT_EQ(fry->fryingPancake, nullptr);
  EXPECT_NE(spatula->getChildByName("pancake"), nullptr);
  EXPECT_FALSE(loopRunning());
  EXPECT_NE(fry->guideLayer->getGuideSprite(), nullptr) << "first pancake: spatula to plate";
  pointTo(app, finger, spatula, onScreen(fry->plate));
  app.tickSeconds(0.3f);
  app.touchUp(finger);  // the put-down runs on
  app.tickSeconds(0.6f);
  EXPECT_EQ(fry->pancakeCount, 1);
  EXPECT_EQ(spatula->getChildByName("pancake"), nullptr);
  app.tickSeconds(1.3f);
  EXPECT_EQ(fry->spatula, nullptr) << "the spatula is gone, and so is its pointer";
  ASSERT_NE(fry->spoon, nullptr) << "a new spoon for the next pancake";

  onePancake(app, fry);
  EXPECT_EQ(fry->pancakeCount, 2);
  app.tickSeconds(4.0f);
  EXPECT_EQ(fry->guideLayer->getGuideSprite(), nullptr) << "no hints after the first pancake";
  onePancake(app, fry);
  EXPECT_EQ(fry->pancakeCount, 3);
  EXPECT_NEAR(fry->batter->getScale(), 0.6f * 0.8f * 0.8f * 0.8f, 1e-4f);
  EXPECT_NEAR(std::fmod(fry->batter->getRotation(), 360.0f), 180.0f, 1e-3f);
  EXPECT_EQ(plays("done.mp3"), 1);
  app.tickSeconds(1.5f);
  EXPECT_EQ(fry->spoon, nullptr) << "no fourth spoon";
  EXPECT_NE(waitForStep<FrySausageScene>(app, 2.0f), nullptr);
}

TEST(FryPancake, ToolsActOnlyOverTheirTargets) {
  TestApp app({320, 480});
  FryPancakeScene* fry = oiled(app);
  ASSERT_NE(fry, nullptr);
  DragNode* spoon = fry->spoon;
  Vec2 finger = onScreen(spoon);
  app.touchDown(finger);
  pointTo(app, finger, spoon, kOilAt);
  EXPECT_EQ(spoon->itemState, FryPancakeScene::kEmpty) << "an empty spoon over the pan";
  pointTo(app, finger, spoon, onScreen(fry->bowl));
  EXPECT_EQ(spoon->itemState, FryPancakeScene::kLoaded);
  const float scooped = fry->batter->getScale();
  pointTo(app, finger, spoon, onScreen(fry->bowl) + Vec2(20, 0));
  app.tickSeconds(0.6f);
  EXPECT_EQ(spoon->itemState, FryPancakeScene::kLoaded) << "a loaded spoon over the bowl";
  EXPECT_NEAR(fry->batter->getScale(), scooped * 0.8f, 1e-4f) << "the one scoop only";
  const Vec2 letGo = spoon->getPosition();
  app.touchUp(finger);
  app.tickSeconds(0.6f);
  EXPECT_EQ(spoon->getPosition(), letGo) << "let go, it stays";
  EXPECT_TRUE(spoon->getTouchEnabled());

  // A spatula brought in while no pancake fries lifts nothing.
  fry->_showSpatula();
  ASSERT_TRUE(tickUntil(app, 2, [fry] { return fry->spatula->getTouchEnabled(); }));
  DragNode* spatula = fry->spatula;
  finger = onScreen(spatula);
  app.touchDown(finger);
  pointTo(app, finger, spatula, kOilAt);
  EXPECT_EQ(spatula->itemState, FryPancakeScene::kEmpty);
  app.touchUp(finger);

  // A tap sends a tool home; the spoon's tap also sets the batter straight.
  app.tap(onScreen(spoon));
  app.tickSeconds(0.6f);
  EXPECT_EQ(spoon->getPosition(), Vec2(420, 670));
  EXPECT_EQ(fry->batter->getRotation(), 0);
}

TEST(FryPancake, TappedBottleGoesHomeAndPoursNothing) {
  TestApp app({320, 480});
  FryPancakeScene* fry = startScene<FryPancakeScene>(app);
  ASSERT_NE(fry, nullptr);
  app.tickSeconds(2.1f);
  DragNode* bottle = fry->oilBottle;
  app.touchDown(Vec2(240, 780));
  app.tick();
  EXPECT_FALSE(bottle->getChildByName("shadow")->isVisible());
  app.touchUp(Vec2(240, 780));
  app.tickSeconds(0.6f);
  EXPECT_TRUE(bottle->getChildByName("shadow")->isVisible());
  EXPECT_EQ(fry->oilBottle, bottle);
  EXPECT_EQ(fry->panOil, nullptr);
}
