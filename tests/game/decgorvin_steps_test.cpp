// The Japanese decoration scene's four steps as a child plays them: the
// sauce bottle, the spoon and its zigzag, the seaweed and ginger dishes, the
// next and reset buttons, the guard that keeps taps out of the scripted
// moments, and the hand-over after each snack of the batch.

#include <gtest/gtest.h>

#include "app/GameUIEvent.h"
#include "decgorvin_player.h"
#include "engine/particles/ParticleSystem.h"
#include "scenes/ShareScene.h"
#include "ui/Dialog.h"
#include "ui/GuideLayer.h"
#include "ui/TouchLayer.h"
#include "v2.0/ScribbleNode.h"
#include "v2.0/ScribbleSauce.h"

using namespace engine;
using namespace decgorvin_testing;

namespace {
const Vec2 kSnackAt(320, 400);

bool dialogOpen(TestApp& app) { return app.director()->getRunningScene()->getChildByTag(Dialog::kDialogTag); }
}  // namespace

TEST(DecGorvinScene, FirstSnackTakesEveryToppingInOrder) {
  TestApp app;
  DecGorvinScene* scene = startScene(app, 0);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->exPath, "content/make/japanese/");
  EXPECT_EQ(scene->sceneStep, kStepDecGorvin);
  EXPECT_EQ(SingleTon<GameUIEvent>::getInstance()->currentStep, kStepDecGorvin);
  EXPECT_EQ(scene->snack->getPosition(), kSnackAt);
  EXPECT_EQ(scene->snackClip->getPosition(), kSnackAt);
  EXPECT_FALSE(scene->touchLayer->isTouchLayerEnabled());

  // Step 0: the bottle slides in; no next or reset before the first stroke.
  app.tickSeconds(kArrival);
  EXPECT_EQ(worldOf(scene->sauceBottle), Vec2(380, 750));
  EXPECT_NE(scene->guideLayer->getGuideSprite(), nullptr) << "the finger shows the way";
  EXPECT_FALSE(shown(scene, kTagNext));
  EXPECT_FALSE(shown(scene, kTagReset));
  // The first touch only lifts and tilts the bottle.
  app.touchDown(Vec2(380, 750));
  app.tickSeconds(0.6f);
  EXPECT_EQ(scene->sauceBottle->dragState, 1);
  EXPECT_EQ(scene->sauceBottle->getPositionY(), 850);
  EXPECT_FLOAT_EQ(scene->sauceBottle->getRotation(), -160);
  EXPECT_EQ(paintedPixels(scene->saucePainter->getCanvas()), 0);
  app.touchUp(Vec2(380, 750));
  app.tick();
  app.tickSeconds(0.6f);  // a tap: the bottle glides home, still tilted
  drawSauce(app, scene);
  EXPECT_GT(paintedPixels(scene->saucePainter->getCanvas()), 500);
  EXPECT_EQ(scene->guideLayer->getGuideSprite(), nullptr);
  EXPECT_TRUE(shown(scene, kTagNext));
  EXPECT_TRUE(shown(scene, kTagReset));

  // Step 1: plate and spoon; on the first snack no next button.
  press(app, scene, kTagNext);
  EXPECT_EQ(scene->step, 1);
  app.tickSeconds(kArrival);
  EXPECT_EQ(worldOf(scene->spoon), Vec2(200, 700));
  EXPECT_EQ(worldOf(scene->mayonnaisePlate), Vec2(200, 700));
  EXPECT_FALSE(shown(scene, kTagNext));
  EXPECT_TRUE(shown(scene, kTagReset));
  EXPECT_EQ(plays("vo_japanese_add_syrup.mp3"), 1);
  scoop(app, scene);
  EXPECT_EQ(scene->spoon->dragState, 1);
  ASSERT_NE(scene->spoonMayonnaise, nullptr) << "the spoon came up loaded";
  EXPECT_TRUE(scene->spoon->getTouchEnabled());
  deliver(app, scene);
  EXPECT_FALSE(scene->buttonsActive) << "the zigzag has begun";
  EXPECT_FALSE(scene->spoon->getTouchEnabled());

  // While the zigzag is laid no bar button counts, not even home.
  app.tickSeconds(2.0f);
  press(app, scene, kTagHome);
  EXPECT_FALSE(dialogOpen(app));
  const int halfway = paintedPixels(scene->mayonnaisePainter->getCanvas());
  EXPECT_GT(halfway, 200);
  // The finish: the whole mayonnaise picture, then on to the seaweed by itself.
  app.tickSeconds(kZigzagToNext - 2.0f);
  EXPECT_TRUE(scene->buttonsActive);
  EXPECT_EQ(scene->step, 2);
  EXPECT_EQ(scene->spoonMayonnaise, nullptr);
  EXPECT_EQ(scene->spoonSqueeze, nullptr);
  EXPECT_GT(paintedPixels(scene->mayonnaisePainter->getCanvas()), halfway);

  // Step 2: a dish dropped beside the plate glides back; on it, it pours.
  app.tickSeconds(kArrival);
  ASSERT_NE(scene->seaweedDish, nullptr);
  EXPECT_EQ(worldOf(scene->seaweedDish), Vec2(150, 650));
  EXPECT_FALSE(shown(scene, kTagNext));
  app.drag(Vec2(150, 650), Vec2(150, 880), 10);
  app.tickSeconds(0.6f);
  EXPECT_EQ(worldOf(scene->seaweedDish), Vec2(150, 650)) << "back where it arrived";
  dropOnPlate(app, scene, scene->seaweedDish);
  EXPECT_FALSE(scene->buttonsActive);
  EXPECT_EQ(worldOf(scene->seaweedDish), Vec2(370, 600)) << "over the plate to pour";
  app.tickSeconds(2.1f);  // the tilt, then the topping's 1.5 s fade
  ASSERT_NE(scene->seaweedTopping, nullptr);
  EXPECT_EQ(scene->seaweedTopping->getParent(), scene->snackClip);
  EXPECT_EQ(scene->seaweedTopping->getOpacity(), 255) << "faded in 1.5 s after the pour began";
  EXPECT_EQ(plays("pour.mp3"), 1);
  // The back key is not guarded: its dialog opens during a pour, and closes again.
  app.back();
  EXPECT_TRUE(dialogOpen(app));
  app.back();
  EXPECT_FALSE(dialogOpen(app));
  app.tickSeconds(kPourToNext - 2.1f);
  EXPECT_EQ(scene->step, 3) << "the dish has left: on to the ginger";

  // Step 3: the ginger finishes the snack.
  app.tickSeconds(kArrival);
  dropOnPlate(app, scene, scene->gingerDish);
  app.tickSeconds(kPourToNext);
  EXPECT_EQ(DecGorvinScene::ms_nSausageCount, 1);
  EXPECT_FALSE(scene->buttonsActive);
  EXPECT_EQ(plays("vo_make_another.mp3"), 1);
  EXPECT_EQ(scene->snack->getLocalZOrder(), 5);
  press(app, scene, kTagHome);
  EXPECT_FALSE(dialogOpen(app)) << "the finished snack takes no taps";
  // A fresh scene for snack 2 follows 2 s later.
  app.tickSeconds(2.1f + 1.0f);
  DecGorvinScene* second = runningLayer<DecGorvinScene>(app);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, scene);
  EXPECT_EQ(second->step, 0);
}

TEST(DecGorvinScene, LaterSnacksLetNextSkipEveryTopping) {
  TestApp app;
  DecGorvinScene* scene = startScene(app, 1);
  ASSERT_NE(scene, nullptr);
  app.tickSeconds(kArrival);
  EXPECT_TRUE(shown(scene, kTagNext)) << "offered before any sauce";
  EXPECT_FALSE(shown(scene, kTagReset));
  press(app, scene, kTagNext);
  app.tickSeconds(kArrival);
  EXPECT_TRUE(shown(scene, kTagNext)) << "offered when the spoon is in";
  press(app, scene, kTagNext);
  EXPECT_EQ(scene->step, 2);
  app.tickSeconds(kArrival);
  DragNode* seaweed = scene->seaweedDish;
  press(app, scene, kTagNext);
  app.tickSeconds(kArrival);
  EXPECT_LT(worldOf(seaweed).x, 0) << "the unused dish leaves to the left";
  EXPECT_EQ(scene->seaweedTopping, nullptr);
  press(app, scene, kTagNext);  // ginger
  EXPECT_EQ(DecGorvinScene::ms_nSausageCount, 2);
  EXPECT_FALSE(shown(scene, kTagNext));
  EXPECT_FALSE(shown(scene, kTagReset));
  // Next pressed again after the finish counts for nothing.
  scene->onButtonCallback(dynamic_cast<ui::Button*>(scene->uiLayout->getButton(kTagNext)));
  EXPECT_EQ(DecGorvinScene::ms_nSausageCount, 2);
  EXPECT_EQ(scene->step, 4);
}

TEST(DecGorvinScene, ResetInTheGingerStepStartsOverWithTheSameTools) {
  TestApp app;
  DecGorvinScene* scene = startScene(app, 1);
  ASSERT_NE(scene, nullptr);
  app.tickSeconds(kArrival);
  drawSauce(app, scene);
  ScribbleSauce* sauce = scene->saucePainter;
  DragNode* bottle = scene->sauceBottle;
  press(app, scene, kTagNext);
  app.tickSeconds(kArrival);
  scoop(app, scene);
  deliver(app, scene);
  app.tickSeconds(kZigzagToNext + kArrival);
  dropOnPlate(app, scene, scene->seaweedDish);
  app.tickSeconds(kPourToNext + kArrival);
  ASSERT_EQ(scene->step, 3);
  ASSERT_NE(scene->seaweedTopping, nullptr);
  ASSERT_NE(scene->gingerDish, nullptr);
  press(app, scene, kTagReset);
  EXPECT_EQ(scene->step, 0);
  EXPECT_EQ(scene->seaweedTopping, nullptr);
  EXPECT_EQ(scene->gingerTopping, nullptr);
  EXPECT_EQ(paintedPixels(sauce->getCanvas()), 0) << "the sauce is wiped";
  EXPECT_EQ(paintedPixels(scene->mayonnaisePainter->getCanvas()), 0) << "and the mayonnaise";
  EXPECT_EQ(scene->spoon->dragState, 0);
  EXPECT_EQ(scene->spoon->getChildrenCount(), 1u) << "only its own picture is left on the spoon";
  EXPECT_FALSE(shown(scene, kTagReset));
  app.tickSeconds(1.0f);
  EXPECT_LT(worldOf(scene->gingerDish).x, 0);
  EXPECT_LT(worldOf(scene->spoon).x, 0);
  // After 1 s the same bottle comes back and step 0 begins again.
  app.tickSeconds(kArrival);
  EXPECT_EQ(scene->sauceBottle, bottle);
  EXPECT_EQ(scene->saucePainter, sauce);
  EXPECT_LT(worldOf(bottle).distance(Vec2(380, 750)), 0.5f);
  EXPECT_EQ(bottle->dragState, 0);
  EXPECT_FLOAT_EQ(bottle->getRotation(), 0);
  drawSauce(app, scene);
  EXPECT_GT(paintedPixels(sauce->getCanvas()), 500) << "the same brush paints again";
}

TEST(DecGorvinScene, TheThirdSnackEndsTheBatchInTheShareScene) {
  TestApp app;
  DecGorvinScene* scene = startScene(app, 2);
  ASSERT_NE(scene, nullptr);
  skipEveryTopping(app, scene);
  EXPECT_EQ(DecGorvinScene::ms_nSausageCount, 0) << "the batch is over";
  EXPECT_EQ(plays("vo_make_another.mp3"), 0);
  EXPECT_EQ(plays("done.mp3"), 1);
  EXPECT_EQ(plays("vo_nice_work.mp3") + plays("vo_well_done.mp3"), 1);
  bool party = false;
  for (Node* n : scene->uiLayer->getChildren()) party = party || dynamic_cast<ParticleSystem*>(n);
  EXPECT_TRUE(party) << "the finish particles";
  app.tickSeconds(0.6f);
  EXPECT_EQ(scene->snack->getPosition(), kSnackAt - Vec2(0, 100)) << "the current snack moves down";
  app.tickSeconds(1.2f);
  EXPECT_EQ(runningLayer<DecGorvinScene>(app), scene) << "still here before 2 s";
  app.tickSeconds(1.5f);
  EXPECT_NE(runningLayer<ShareScene>(app), nullptr);
}

TEST(DecGorvinScene, OnTheFirstSnackTheToolsWaitForThePlayer) {
  TestApp app;
  DecGorvinScene* scene = startScene(app, 0);
  ASSERT_NE(scene, nullptr);
  app.tickSeconds(kArrival);
  drawSauce(app, scene);
  press(app, scene, kTagNext);
  // Seconds go by in the mayonnaise step without a next button or a move.
  app.tickSeconds(8);
  EXPECT_EQ(scene->step, 1);
  EXPECT_FALSE(shown(scene, kTagNext));
  // A spoon carried off the plate skips the scoop but still lays the zigzag.
  pushSpoon(app, scene, Vec2(0, 120));
  EXPECT_EQ(scene->spoon->dragState, 1);
  EXPECT_EQ(scene->spoonMayonnaise, nullptr);
  deliver(app, scene);
  EXPECT_FALSE(scene->buttonsActive);
  app.tickSeconds(kZigzagToNext);
  EXPECT_EQ(scene->step, 2);
  EXPECT_GT(paintedPixels(scene->mayonnaisePainter->getCanvas()), 1000);
  // The dish's own position decides the drop, not the finger's: held by its
  // lower rim, it ends with the finger over the plate and itself beside it.
  app.tickSeconds(kArrival);
  DragNode* dish = scene->seaweedDish;
  const Rect plate = scene->plate->getBoundingBox();
  const Vec2 rim = worldOf(dish) - Vec2(0, 45);
  ASSERT_TRUE(plate.containsPoint(rim + Vec2(15, 0)));
  app.drag(rim, rim + Vec2(15, 0), 5);
  EXPECT_FALSE(plate.containsPoint(dish->getPosition()));
  EXPECT_TRUE(scene->buttonsActive) << "no pour";
  app.tickSeconds(0.6f);
  EXPECT_EQ(worldOf(dish), Vec2(150, 650)) << "glided back";
}
