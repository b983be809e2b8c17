// The rolling step: a pancake, then a sausage onto the pan, strokes over the
// roll counted in stages of ten (one stage per stroke), refused drops, taps,
// an item caught while it slides in, and the finish display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "japanese_test_support.h"
#include "scenes/CookGorvinScene.h"
#include "scenes/RollSausageScene.h"
#include "ui/DragNode.h"
#include "ui/TouchLayer.h"

using namespace engine;
using namespace japanese_testing;
using testing_support::TestApp;

namespace {
const std::string kFolder = "content/make/japanese/";
const Vec2 kPan(320, 350);

RollSausageScene* rollReady(TestApp& app) {
  RollSausageScene* roll = startScene<RollSausageScene>(app);
  if (roll) app.tickSeconds(1.1f);
  return roll;
}

void dropOn(TestApp& app, DragNode* item, Vec2 at) { fingerTo(app, onScreen(item), at); }

// One finger stroke over the roll with `moves` moves, `outside` of them off the roll first.
void stroke(TestApp& app, int moves, int outside = 0) {
  app.touchDown(kPan);
  app.tick();
  for (int i = 0; i < outside; ++i) app.touchMove(Vec2(600, 120 + i % 2));
  for (int i = 1; i <= moves; ++i) app.touchMove(kPan + Vec2(0, i % 2 ? 10.0f : -10.0f));
  app.touchUp(kPan);
  app.tick();
}

bool rollShows(RollSausageScene* roll, int picture) {
  return shows(roll->roll, kFolder + "make4/gorvin" + std::to_string(picture) + ".png");
}

// A pancake and a sausage onto the pan, then three strokes of ten.
void oneRoll(TestApp& app, RollSausageScene* roll) {
  dropOn(app, roll->pancakes.back(), kPan);
  dropOn(app, roll->sausages.back(), kPan);
  for (int s = 0; s < 3; ++s) stroke(app, 10);
  app.tickSeconds(1.9f);
}
}  // namespace

TEST(RollSausage, ThreeRollsStrokeByStrokeThenTheSake) {
  TestApp app({320, 480});
  RollSausageScene* roll = rollReady(app);
  ASSERT_NE(roll, nullptr);
  EXPECT_EQ(roll->sceneStep, kStepRollSausage);
  ASSERT_EQ(roll->pan->getPosition(), kPan);
  EXPECT_EQ(roll->sausages[2]->getPosition(), Vec2(170, 650));
  EXPECT_EQ(roll->pancakes[2]->getPosition(), Vec2(480, 680));
  EXPECT_NE(roll->guideLayer->getGuideSprite(), nullptr) << "pancakes to the pan";

  dropOn(app, roll->pancakes.back(), kPan);
  EXPECT_EQ(roll->onPan.size(), 1u);
  EXPECT_EQ(roll->pancakes.size(), 2u);
  EXPECT_TRUE(rollShows(roll, 1));
  EXPECT_EQ(plays("fall.mp3"), 1);
  EXPECT_NE(roll->guideLayer->getGuideSprite(), nullptr) << "sausages to the pan";

  dropOn(app, roll->sausages.back(), kPan);
  EXPECT_TRUE(rollShows(roll, 2));
  EXPECT_TRUE(roll->touchLayer->isTouchLayerEnabled());
  EXPECT_EQ(plays("vo_roll_gorvin.mp3"), 1);
  for (DragNode* item : roll->sausages) EXPECT_FALSE(item->getTouchEnabled()) << "no plate item while rolling";
  DragNode* waiting = roll->sausages.back();
  const Vec2 waitingAt = waiting->getPosition();
  fingerTo(app, onScreen(waiting), kPan + Vec2(0, 300));
  EXPECT_EQ(waiting->getPosition(), waitingAt);

  // Seven, then three: ten counted over two strokes make the first stage.
  stroke(app, 7);
  EXPECT_EQ(roll->moveCount, 7);
  EXPECT_TRUE(rollShows(roll, 2));
  stroke(app, 8);
  EXPECT_EQ(roll->moveCount, 10) << "one stage per stroke";
  EXPECT_TRUE(rollShows(roll, 3));
  EXPECT_EQ(roll->guideLayer->getGuideSprite(), nullptr);
  stroke(app, 10, 6);
  EXPECT_EQ(roll->moveCount, 20) << "moves off the roll do not count";
  EXPECT_TRUE(rollShows(roll, 4));
  stroke(app, 10);
  EXPECT_EQ(roll->moveCount, 30);
  EXPECT_TRUE(rollShows(roll, 5));
  EXPECT_FALSE(roll->touchLayer->isTouchLayerEnabled());
  EXPECT_TRUE(roll->onPan.empty());
  app.tickSeconds(1.9f);
  EXPECT_EQ(roll->rollCount, 1);
  for (DragNode* item : roll->sausages) EXPECT_TRUE(item->getTouchEnabled());

  oneRoll(app, roll);
  EXPECT_EQ(roll->rollCount, 2);
  EXPECT_EQ(plays("vo_roll_gorvin.mp3"), 1) << "the voice and the hints belong to the first roll";
  EXPECT_EQ(roll->guideLayer->getGuideSprite(), nullptr);
  oneRoll(app, roll);
  EXPECT_EQ(roll->rollCount, 3);
  EXPECT_TRUE(roll->sausages.empty());
  EXPECT_TRUE(roll->pancakes.empty());
  app.tickSeconds(1.1f);
  EXPECT_EQ(plays("done.mp3"), 1);
  app.saveScreenshot("japanese-rolls-finished.png");
  EXPECT_NE(waitForStep<CookGorvinScene>(app, 3.5f), nullptr);
}

TEST(RollSausage, RefusedDropsAndTapsGoHome) {
  TestApp app({320, 480});
  RollSausageScene* roll = rollReady(app);
  ASSERT_NE(roll, nullptr);
  DragNode* sausage = roll->sausages.back();
  dropOn(app, sausage, kPan);
  app.tickSeconds(0.6f);
  EXPECT_EQ(sausage->getPosition(), Vec2(170, 650)) << "no sausage on an empty pan";
  EXPECT_EQ(sausage->getScale(), 1.0f);
  EXPECT_EQ(sausage->getLocalZOrder(), sausage->getTag());

  dropOn(app, roll->pancakes.back(), kPan);
  DragNode* second = roll->pancakes.back();
  dropOn(app, second, kPan);
  app.tickSeconds(0.6f);
  EXPECT_EQ(second->getPosition(), Vec2(480, 690)) << "one pancake at a time";
  EXPECT_NEAR(second->getScale(), 0.7f, 1e-4f);

  app.touchDown(onScreen(second));
  app.tick();
  EXPECT_EQ(second->getScale(), 1.0f) << "a touch lifts it";
  app.touchUp(onScreen(second));
  app.tickSeconds(0.6f);
  EXPECT_NEAR(second->getScale(), 0.7f, 1e-4f) << "a tap is a drop where it lies";
  EXPECT_EQ(second->getPosition(), Vec2(480, 690));
  EXPECT_TRUE(second->getTouchEnabled());
}

// A point of the item that no item above it covers: near its upper edge
// (its touch area is its picture at the square of its scale).
Vec2 ownPoint(const DragNode* item) {
  return onScreen(item) + Vec2(0, item->getContentSize().height * item->getScale() * item->getScale() / 2 - 4);
}

// With the pan in place, a tap on a plate item lands nothing, though a
// pancake lifted to scale 1 reaches over the pan's top edge: each goes home
// at its size on the plate, with the pan empty and with a pancake on it.
TEST(RollSausage, ATapOnAPlateItemNeverLandsIt) {
  TestApp app({320, 480});
  RollSausageScene* roll = rollReady(app);
  ASSERT_NE(roll, nullptr);
  auto tapEach = [&](size_t lying) {
    for (const std::vector<DragNode*>* items : {&roll->pancakes, &roll->sausages}) {
      for (DragNode* item : std::vector<DragNode*>(*items)) {
        SCOPED_TRACE(item->getName() + " " + std::to_string(item->getTag()));
        const Vec2 home = item->getPosition();
        const float scale = item->getScale();
        app.touchDown(ownPoint(item));
        app.tick();
        EXPECT_FLOAT_EQ(item->getScale(), 1.0f) << "the tap took this item";
        app.touchUp(ownPoint(item));
        app.tickSeconds(0.6f);
        EXPECT_EQ(roll->onPan.size(), lying);
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(item->getTouchEnabled());
        EXPECT_EQ(item->getPosition(), home);
        EXPECT_NEAR(item->getScale(), scale, 1e-4f);
      }
    }
  };
  tapEach(0);
  dropOn(app, roll->pancakes.back(), kPan);
  ASSERT_EQ(roll->onPan.size(), 1u);
  tapEach(1);
  EXPECT_EQ(plays("fall.mp3"), 1) << "only the dragged pancake landed";
}

// Caught while sliding in, before the pan is there: it still goes to its own place.
TEST(RollSausage, ItemCaughtDuringTheSlideGoesToItsPlace) {
  TestApp app({320, 480});
  RollSausageScene* roll = startScene<RollSausageScene>(app);
  ASSERT_NE(roll, nullptr);
  app.tickSeconds(0.35f);
  DragNode* sausage = roll->sausages.back();
  ASSERT_LT(sausage->getPositionX(), 0.0f) << "still on its way";
  fingerTo(app, Vec2(30, 650), Vec2(130, 550), true, 60);
  EXPECT_EQ(roll->pan, nullptr);
  app.tickSeconds(0.6f);
  EXPECT_EQ(sausage->getPosition(), Vec2(170, 650));
  EXPECT_NEAR(sausage->getScale(), 0.5f, 1e-4f) << "dropped before the pan came";
  dropOn(app, roll->pancakes.back(), kPan);
  dropOn(app, sausage, kPan);
  EXPECT_EQ(roll->onPan.size(), 2u) << "and it can be rolled";
}
