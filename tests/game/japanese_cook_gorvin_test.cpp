// The sake step's timeline: the bottle arrives and takes touches at 2 s, a
// tap sends it home, a drop anywhere pours, the lid comes, the pan boils for
// 8 s with ten bubbles and the vapour, then the decoration. An open dialog
// does not hold the timeline.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/ClippingNode.h"
#include "japanese_test_support.h"
#include "scenes/CookGorvinScene.h"
#include "scenes/DecGorvinScene.h"
#include "ui/Dialog.h"
#include "ui/DragNode.h"

using namespace engine;
using namespace japanese_testing;
using testing_support::TestApp;

namespace {
const Vec2 kBottleHome(550, 750);

Dialog* openDialog(TestApp& app) {
  return dynamic_cast<Dialog*>(app.director()->getRunningScene()->getChildByTag(Dialog::kDialogTag));
}
}  // namespace

TEST(CookGorvin, PourLidBoilThenDecorate) {
  TestApp app({320, 480});
  CookGorvinScene* cook = startScene<CookGorvinScene>(app);
  ASSERT_NE(cook, nullptr);
  EXPECT_EQ(cook->sceneStep, kStepCookGorvin);
  EXPECT_EQ(SingleTon<GameUIEvent>::getInstance()->currentStep, kStepCookGorvin);
  EXPECT_EQ(cook->sakeBottle, nullptr) << "an empty kitchen for 0.5 s";
  app.tickSeconds(1.8f);
  ASSERT_NE(cook->sakeBottle, nullptr);
  EXPECT_EQ(plays("vo_pour_sake.mp3"), 1);
  ASSERT_EQ(cook->rolls.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cook->rolls[i]->getPosition(), Vec2(320, 450 - 75.0f * i));
  EXPECT_FALSE(cook->sakeBottle->getTouchEnabled()) << "not before it has arrived";
  app.tickSeconds(0.3f);
  ASSERT_EQ(cook->sakeBottle->getPosition(), kBottleHome);
  EXPECT_EQ(cook->sakeUnderlay->getPosition(), kBottleHome);

  // A tap: home again with the shadow, nothing poured.
  app.touchDown(kBottleHome);
  app.tick();
  EXPECT_FALSE(cook->sakeBottle->getChildByName("shadow")->isVisible());
  app.touchUp(kBottleHome);
  app.tickSeconds(0.6f);
  EXPECT_TRUE(cook->sakeBottle->getChildByName("shadow")->isVisible());
  EXPECT_EQ(cook->panSake, nullptr);

  // Let go far from the pan, at the edge of the limit: it pours all the same.
  fingerTo(app, kBottleHome, Vec2(20, 100), true, 40);
  ASSERT_NE(cook->panSake, nullptr);
  EXPECT_FALSE(cook->sakeBottle->isVisible());
  EXPECT_FALSE(cook->sakeBottle->getTouchEnabled());
  app.tickSeconds(1.35f);
  EXPECT_EQ(cook->panSake->getOpacity(), 255) << "fully in 1.3 s after the drop";
  app.tap(kBottleHome);   // the bottle never answers again
  app.tickSeconds(0.7f);  // 2.05 s: the pour has ended
  EXPECT_TRUE(cook->sakeBottle->isVisible());
  ASSERT_NE(cook->lid, nullptr);
  EXPECT_EQ(cook->bubbleClip, nullptr);
  app.tickSeconds(0.5f);  // 2.55 s: boiling
  EXPECT_EQ(cook->lid->getPosition(), cook->pan->getPosition() + Vec2(65, 15));
  ASSERT_NE(cook->bubbleClip, nullptr);
  EXPECT_GT(cook->panSake->getOpacity(), 250) << "full when the boil begins, its fade just started";
  EXPECT_TRUE(loopRunning());
  ASSERT_EQ(cook->bubbleClip->getChildrenCount(), 10u);
  for (Node* bubble : cook->bubbleClip->getChildren()) {
    const Vec2 p = bubble->getPosition();
    EXPECT_EQ(std::fmod(p.x + 190, 40.0f), 0.0f);
    EXPECT_EQ(std::fmod(p.y + 190, 40.0f), 0.0f);
    EXPECT_TRUE(p.x >= -190 && p.x <= 170 && p.y >= -190 && p.y <= 170);
  }
  EXPECT_GT(cook->rolls[0]->getNumberOfRunningActions(), 0u) << "the rolls jiggle";
  app.tickSeconds(4.4f);  // 4.35 s into the boil: every bubble shown
  for (Node* bubble : cook->bubbleClip->getChildren()) EXPECT_EQ(bubble->getOpacity(), 255);

  // Beneath an open dialog the timeline goes on.
  app.back();
  ASSERT_NE(openDialog(app), nullptr);
  app.saveScreenshot("japanese-sake-boiling.png");
  app.tickSeconds(3.7f);  // 8.05 s into the boil
  EXPECT_EQ(cook->panSake->getOpacity(), 0);
  EXPECT_FALSE(loopRunning());
  EXPECT_EQ(cook->rolls[0]->getNumberOfRunningActions(), 0u);
  app.tickSeconds(1.6f);  // 9.65 s
  EXPECT_GT(cook->lid->getPositionX(), visibleSize.width) << "the lid has left";
  EXPECT_EQ(plays("done.mp3"), 0);
  app.tickSeconds(0.5f);  // 10.15 s
  EXPECT_EQ(plays("done.mp3"), 1);
  app.tickSeconds(1.8f);
  EXPECT_EQ(runningLayer<DecGorvinScene>(app), nullptr);
  EXPECT_NE(waitForStep<DecGorvinScene>(app, 1.5f), nullptr);
  EXPECT_EQ(openDialog(app), nullptr) << "the dialog left with the scene";
}
