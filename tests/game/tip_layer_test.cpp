// The tip layer over a running scene: the box still or sliding in from the
// left, the layer gone after its time, and every touch swallowed meanwhile.

#include <gtest/gtest.h>

#include "TestApp.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "ui/TipLayer.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// The tip lies at z 100 over a full-screen widget at z 10, which counts each tap that gets through
// to it.
struct TipLayerTest : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  ui::Widget* below = nullptr;
  int belowTaps = 0;
  TipLayer* tip = nullptr;
  RefPtr<TipLayer> held;

  void SetUp() override {
    RWVisibleRect::setupVisibleRect(640, 960);
    visibleSize = app.director()->getVisibleSize();
    scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(180, 230, 255, 255)));
    below = ui::Widget::create();
    below->setTouchEnabled(true);
    below->setContentSize(Size(640, 960));
    below->setPosition(Vec2(320, 480));
    below->addClickEventListener([this](Ref*) { ++belowTaps; });
    scene->addChild(below, 10);
    app.director()->runWithScene(scene);
    app.tick();
    tip = TipLayer::create();
    ASSERT_NE(tip, nullptr);
    // The tip takes itself off the scene when its time is up. This reference keeps the object
    // alive, so that getParent() can still be asked afterwards.
    held = tip;
    scene->addChild(tip, 100);
    app.tick();
  }
  float frameX() const { return tip->getTipFrame()->getPositionX(); }
};

TEST_F(TipLayerTest, BuiltOffScreenWithItsText) {
  EXPECT_EQ(tip->getTipFrame()->getAnchorPoint(), Vec2(0, 0.5f));
  // The box waits at x -160, with its left edge as the anchor.
  EXPECT_EQ(tip->getTipFrame()->getPosition(), Vec2(480 - 640, 200));
  EXPECT_EQ(tip->getTipLabel()->getParent(), tip->getTipFrame());
  EXPECT_EQ(tip->getTipLabel()->getPosition(), Vec2(480, 155));
  EXPECT_FLOAT_EQ(tip->getTipLabel()->getFontSize(), 30);
  EXPECT_TRUE(tip->getTipLabel()->hasFont());
}

// The checks at 3.4 s and 3.6 s bracket the removal time.
TEST_F(TipLayerTest, StillTipStaysThreeAndAHalfSeconds) {
  tip->showTip("Yum!", false);
  EXPECT_EQ(tip->getTipLabel()->getString(), "Yum!");
  EXPECT_EQ(tip->getTipFrame()->getPosition(), Vec2(110, 320));
  app.tickSeconds(1);
  app.saveScreenshot("tip-layer.png");
  // Touches stop at the tip.
  app.tap(Vec2(320, 480));
  // This point is left of the box, whose edge is at x 110: the whole layer swallows touches, not
  // just the box.
  app.tap(Vec2(20, 900));
  EXPECT_EQ(belowTaps, 0);
  app.tickSeconds(2.4f);
  EXPECT_EQ(tip->getParent(), scene);
  app.tickSeconds(0.2f);
  EXPECT_EQ(tip->getParent(), nullptr);
  // The same tap as before now reaches the widget, so the tip was what had stopped it.
  app.tap(Vec2(320, 480));
  EXPECT_EQ(belowTaps, 1);
}

// The box starts one screen width left of its resting place, at 110 - 640 = -530. The checks fall
// at 0.45, 1.95, 3.55, 4.35 and 4.55 s.
TEST_F(TipLayerTest, SlidingTipEntersFromTheLeft) {
  tip->showTip("Drag the sausage!", true);
  EXPECT_FLOAT_EQ(frameX(), 110 - 640);
  app.tickSeconds(0.45f);
  EXPECT_FLOAT_EQ(frameX(), 110 - 640);  // waits half a second first
  app.tickSeconds(1.5f);
  EXPECT_GT(frameX(), 110 - 640);
  app.tickSeconds(1.6f);
  EXPECT_NEAR(frameX(), 110, 0.01);  // settled after 3.5 s
  app.tickSeconds(0.8f);
  EXPECT_EQ(tip->getParent(), scene);
  app.tickSeconds(0.2f);
  EXPECT_EQ(tip->getParent(), nullptr);  // gone after 4.5 s
}

// The removal time runs from the first tip: at 2 + 1.6 = 3.6 s the layer is gone, though the
// second text has been up for only 1.6 s.
TEST_F(TipLayerTest, SecondTipDoesNotPutTheRemovalOff) {
  tip->showTip("one", false);
  app.tickSeconds(2);
  tip->showTip("two", false);
  EXPECT_EQ(tip->getTipLabel()->getString(), "two");
  app.tickSeconds(1.6f);
  EXPECT_EQ(tip->getParent(), nullptr);
}

TEST_F(TipLayerTest, BiggerTextForLargeResources) {
  resourceType = 1;
  TipLayer* large = TipLayer::create();
  // Put back before the ASSERT, which may leave the test early; the global would otherwise stay at
  // 1 for later tests.
  resourceType = 0;
  ASSERT_NE(large, nullptr);
  EXPECT_FLOAT_EQ(large->getTipLabel()->getFontSize(), 60);
}

}  // namespace
