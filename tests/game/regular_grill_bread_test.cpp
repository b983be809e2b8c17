// The bun grilling step: one bun at a time on the grill, its pictures mark by
// mark, golden buns served as grilled buns, a burnt bun back raw, and the way
// on to putting the sausages in. The timer's fill picture is 130 points long,
// so with a duration of 50 a run is 1667 frames: golden (mark 5, 70 points)
// 898 frames after the bun lands, burning (mark 8, 104) after 1334.

#include <gtest/gtest.h>

#include "regular_test_support.h"
#include "scenes/GrillBreadScene.h"
#include "scenes/PutinSausageScene.h"
#include "ui/DragNode.h"
#include "ui/GuideLayer.h"
#include "ui/ProgressBarNew.h"

using namespace engine;
using namespace regular_testing;
using testing_support::TestApp;

namespace {
const std::string kFolder = "content/make/normal/";
constexpr int kGoldenFrames = 898;
constexpr int kBurningFrames = 1334;
constexpr int kBurntFrames = 1667;

GrillBreadScene* settled(TestApp& app) {
  GrillBreadScene* scene = startScene<GrillBreadScene>(app);
  if (scene) app.tickSeconds(0.6f);
  return scene;
}

// The buns on the plate overlap downwards, each drawn over the one above;
// the upper edge of each is its own.
Vec2 grab(DragNode* bun) { return onScreen(bun) + Vec2(0, 25); }

void grillIt(TestApp& app, GrillBreadScene* s, DragNode* bun) {
  app.drag(grab(bun), onScreen(s->grill));
  app.tickSeconds(0.5f);
}

std::string bunPicture(int n) { return kFolder + "make3/bread" + std::to_string(n) + ".png"; }
}  // namespace

TEST(GrillBread, ThreeBunsAreGrilledAndServedAndTheStepLeadsOn) {
  TestApp app;
  GrillBreadScene* s = startScene<GrillBreadScene>(app);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sceneStep, 3);
  app.tickSeconds(1.1f);
  EXPECT_EQ(plays("vo_grill_bread.mp3"), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s->items[static_cast<size_t>(i)]->getPosition(), adapted(170, 730 - 40.0f * i));

  for (int i = 0; i < 3; ++i) {
    DragNode* bun = s->items[static_cast<size_t>(i)];
    grillIt(app, s, bun);
    EXPECT_EQ(bun->getOrgPosition(), s->grill->getPosition() + Vec2(0, 20));
    EXPECT_TRUE(shows(bun->getDragSprite(), bunPicture(1)));
    EXPECT_TRUE(loopRunning());
    EXPECT_EQ(plays("fry_Bread.mp3"), 0) << "one loop at a time: the grill's";
    if (i == 0) {
      app.tickSeconds(2.05f);
      EXPECT_NE(s->contentLayer->getChildByName("smoke"), nullptr);
      app.tick(kGoldenFrames / 2 - 123);
      EXPECT_TRUE(shows(bun->getDragSprite(), bunPicture(3)));
    }
    cookFastUntil(bun, [bun] { return bun->itemState == 1; });
    app.tick();
    ASSERT_EQ(bun->itemState, 1);
    EXPECT_TRUE(shows(bun->getDragSprite(), bunPicture(6)));
    ASSERT_NE(s->rightPlate, nullptr);
    app.tickSeconds(0.6f);
    app.drag(onScreen(bun), onScreen(s->rightPlate));
    EXPECT_TRUE(shows(bun->getDragSprite(), kFolder + "make4/gorvin_1.png"));
    EXPECT_FLOAT_EQ(bun->getDragSprite()->getScale(), 0.5f);
    EXPECT_EQ(bun->getPosition(), adapted(480, 670 + 30.0f * i));
    EXPECT_EQ(s->contentLayer->getChildByName("smoke"), nullptr);
    EXPECT_FALSE(loopRunning()) << "the grill is empty";
    app.tick();
  }
  EXPECT_EQ(plays("done.mp3"), 1);
  app.tickSeconds(3.2f);
  EXPECT_NE(runningLayer<PutinSausageScene>(app), nullptr);
}

// The grill holds one bun, also while that bun is still on its way there: a
// second one goes home without touch on the way.
TEST(GrillBread, ASecondBunOnTheGrillGoesBack) {
  TestApp app;
  GrillBreadScene* s = settled(app);
  ASSERT_NE(s, nullptr);
  DragNode* second = s->items[1];
  const Vec2 home = second->getPosition();
  app.drag(grab(s->items[0]), onScreen(s->grill));
  for (const char* when : {"while the first flies", "while the first grills"}) {
    app.drag(grab(second), onScreen(s->grill) + Vec2(0, -60));
    EXPECT_FALSE(second->getTouchEnabled()) << when;
    app.tickSeconds(0.55f);
    EXPECT_EQ(second->getPosition(), home) << when;
    EXPECT_FLOAT_EQ(second->getDragSprite()->getScale(), 0.5f) << when;
    EXPECT_EQ(second->getLocalZOrder(), 1) << when;
    EXPECT_TRUE(second->getTouchEnabled()) << when;
    EXPECT_EQ(s->cookingItems.size(), 1u) << when;
  }
}

// A burnt bun falls back raw onto its place; only then does the grill take
// the next bun, and the burnt one can be grilled again.
TEST(GrillBread, ABurntBunComesBackRawAndTheGrillIsFreeAgain) {
  TestApp app;
  GrillBreadScene* s = settled(app);
  ASSERT_NE(s, nullptr);
  DragNode* bun = s->items[1];
  grillIt(app, s, bun);
  cookFast(bun, kBurningFrames - 10);
  app.tick(12);
  EXPECT_EQ(bun->itemState, 0);
  EXPECT_TRUE(shows(bun->getDragSprite(), bunPicture(7)));
  EXPECT_FALSE(bun->getTouchEnabled());
  cookFast(bun, kBurntFrames - kBurningFrames - 10);
  app.tick(12);
  EXPECT_EQ(bun->getUserData(), nullptr) << "the finished timer is forgotten";
  EXPECT_EQ(plays("fry_failed.mp3"), 1);
  // Within the second before it falls back, the grill still counts it.
  DragNode* other = s->items[2];
  app.drag(grab(other), onScreen(s->grill) + Vec2(0, -60));
  app.tickSeconds(0.6f);
  EXPECT_EQ(other->getPosition(), adapted(170, 650));
  app.tickSeconds(1.5f);
  EXPECT_TRUE(shows(bun->getDragSprite(), kFolder + "make2/bread_2.png"));
  EXPECT_EQ(bun->getPosition(), adapted(170, 690));
  EXPECT_TRUE(bun->getTouchEnabled());
  EXPECT_EQ(s->contentLayer->getChildByName("smoke"), nullptr);
  EXPECT_FALSE(loopRunning());
  grillIt(app, s, bun);
  EXPECT_EQ(s->cookingItems.size(), 1u);
  EXPECT_TRUE(loopRunning());
}

// A golden bun is served when its own position lies on the serving plate,
// not when its picture merely overlaps it; off the plate it grills on.
TEST(GrillBread, AGoldenBunIsServedByItsPosition) {
  TestApp app;
  GrillBreadScene* s = settled(app);
  ASSERT_NE(s, nullptr);
  DragNode* bun = s->items[0];
  grillIt(app, s, bun);
  cookFast(bun, kGoldenFrames - 10);
  app.tick(12);
  ASSERT_EQ(bun->itemState, 1);
  app.tickSeconds(0.6f);
  const Vec2 beside = onScreen(s->rightPlate) + Vec2(-s->rightPlate->getContentSize().width / 2 - 40, 0);
  app.drag(onScreen(bun), beside);
  app.tickSeconds(0.55f);
  EXPECT_TRUE(s->servedItems.empty());
  EXPECT_EQ(bun->getLocalZOrder(), 0);
  EXPECT_EQ(bun->itemState, 1);
  app.drag(onScreen(bun), onScreen(s->rightPlate));
  EXPECT_EQ(s->servedItems.size(), 1u);
}
