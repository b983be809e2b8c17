// The circular move counted in frames at 1/60 s, and the blender that uses it:
// its pieces placed from the layout file, spinning and resting, one cut.

#include <gtest/gtest.h>

#include <cmath>

#include "TestApp.h"
#include "Unit/CircleMove.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "ui/KnifeNode.h"

using namespace engine;
using testing_support::TestApp;

namespace {

struct CircleMoveTest : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  Node* target = nullptr;
  void SetUp() override {
    scene = Scene::create();
    app.director()->runWithScene(scene);
    target = Node::create();
    scene->addChild(target);
    app.tick();
  }
};

void expectNear(const Vec2& got, const Vec2& want, float tolerance = 0.05f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
}

TEST_F(CircleMoveTest, SpiralOutInSixtyFrames) {
  target->setPosition(50, 0);
  CircleMove* move = CircleMove::create(1, Vec2::ZERO, 100, 360);
  ASSERT_NE(move, nullptr);
  EXPECT_FLOAT_EQ(move->getDegreesPerFrame(), 6);
  target->runAction(move);
  app.tick(15);
  EXPECT_NEAR(move->getRadiusPerFrame(), 50.0f / 60, 1e-4);
  // A quarter turn: straight up, a quarter of the way out.
  expectNear(target->getPosition(), Vec2(0, 50 + 12.5f));
  app.tick(45);
  EXPECT_EQ(move->getFrameCount(), 60);
  expectNear(target->getPosition(), Vec2(100, 0));
  // The remaining steps of the duration do not sweep past the end.
  app.tick(5);
  expectNear(target->getPosition(), Vec2(100, 0));
  EXPECT_TRUE(app.log().contains("=====angle=="));
}

TEST_F(CircleMoveTest, PlainCircleStartsOnTheXAxis) {
  target->setPosition(200, 280);  // 100 from the centre, above it
  target->runAction(CircleMove::create(0.5f, Vec2(200, 180), 100, -180));
  app.tick(1);
  // The first update jumps to the positive x axis (plus one step, clockwise here).
  Vec2 p = target->getPosition();
  EXPECT_NEAR(p.distance(Vec2(200, 180)), 100, 0.01);
  EXPECT_GT(p.x, 299);
  EXPECT_LT(p.y, 180);
  app.tick(29);
  expectNear(target->getPosition(), Vec2(100, 180));
}

TEST_F(CircleMoveTest, CloneReverseAndStop) {
  CircleMove* move = CircleMove::create(2, Vec2(5, 5), 30, 90);
  CircleMove* copy = move->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->getDuration(), 2);
  EXPECT_FLOAT_EQ(copy->getDegreesPerFrame(), move->getDegreesPerFrame());
  EXPECT_EQ(move->reverse(), nullptr);
  EXPECT_TRUE(app.log().contains("reverse() not supported in CircleMove"));
  target->setPosition(35, 5);
  target->runAction(move);
  app.tick(10);
  EXPECT_EQ(move->getFrameCount(), 10);
  target->stopAllActions();
  Vec2 stoppedAt = target->getPosition();
  app.tick(5);
  EXPECT_EQ(target->getPosition(), stoppedAt);
}

struct KnifeTest : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  KnifeNode* knife = nullptr;
  void SetUp() override {
    scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 246, 230, 255)));
    app.director()->runWithScene(scene);
    knife = KnifeNode::create();
    ASSERT_NE(knife, nullptr);
    knife->setPosition(320, 420);
    scene->addChild(knife);
    app.tick();
  }
};

TEST_F(KnifeTest, PiecesFromTheLayout) {
  EXPECT_EQ(knife->getBladeClip()->getPosition(), Vec2(0, -50));
  EXPECT_TRUE(knife->getBladeClip()->isInverted());
  EXPECT_FLOAT_EQ(knife->getBladeClip()->getAlphaThreshold(), 1.0f);
  EXPECT_EQ(knife->getBladeClip()->getLocalZOrder(), 1);
  // knife2 lies at (110, 105) from the mask's corner; the mask's anchor is at (110, 55).
  EXPECT_EQ(knife->getBlade()->getPosition(), Vec2(0, 50));
  EXPECT_EQ(knife->getBlade()->getParent(), knife->getBladeClip());
  // The resting copy shows at the same spot, unclipped, under everything.
  EXPECT_EQ(knife->getBladeCopy()->getPosition(), Vec2(0, 0));
  EXPECT_EQ(knife->getBladeCopy()->getLocalZOrder(), 0);
  EXPECT_EQ(knife->getBladeCopy()->convertToWorldSpaceAR(Vec2::ZERO),
            knife->getBlade()->convertToWorldSpaceAR(Vec2::ZERO));
  EXPECT_EQ(knife->getHandle()->getPosition(), Vec2(0, 170));
  EXPECT_FLOAT_EQ(knife->getHandle()->getRotation(), -90);
  EXPECT_EQ(knife->getHandle()->getLocalZOrder(), 5);
}

// A new knife at rest shows its whole blade, as a knife after a cut does.
TEST_F(KnifeTest, ANewKnifeShowsItsWholeRestingBlade) {
  EXPECT_TRUE(knife->getBladeCopy()->isVisible());
  const auto resting = app.screenBytes();
  knife->cut(knife->getPosition(), 0);
  app.tick(70);
  knife->setRotation(0);
  knife->setPosition(320, 420);
  knife->getBlade()->setRotation(0);
  app.tick();
  EXPECT_TRUE(knife->getBladeCopy()->isVisible());
  EXPECT_TRUE(resting == app.screenBytes()) << "the same picture before and after working";
}

TEST_F(KnifeTest, WorkingSpinsAndStoppingRests) {
  knife->startWork();
  EXPECT_TRUE(knife->getBladeCopy()->isVisible()) << "working does not hide the resting blade";
  app.tick(15);
  EXPECT_NEAR(knife->getBlade()->getRotation(), 90, 7);
  EXPECT_NEAR(knife->getRotation(), 90, 7);
  app.saveScreenshot("knife-working.png");
  app.tick(60);
  EXPECT_NEAR(knife->getRotation(), 360, 0.01);  // the knife turns once
  float spun = knife->getBlade()->getRotation();
  EXPECT_GT(spun, 360);  // the blade goes on
  knife->stopWork();
  EXPECT_TRUE(knife->getBladeCopy()->isVisible());
  app.tick(10);
  EXPECT_FLOAT_EQ(knife->getBlade()->getRotation(), spun);
}

TEST_F(KnifeTest, CutSweepsOnceRoundTheBowl) {
  knife->setPosition(370, 420);  // 50 right of the bowl's centre
  knife->cut(Vec2(320, 420), 120);
  app.tick(30);
  EXPECT_TRUE(knife->getBladeCopy()->isVisible());
  expectNear(knife->getPosition(), Vec2(320 - 85, 420), 0.1f);  // half way round, half way out
  app.tick(35);
  expectNear(knife->getPosition(), Vec2(440, 420), 0.1f);
  EXPECT_TRUE(knife->getBladeCopy()->isVisible());
}

}  // namespace
