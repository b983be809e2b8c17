// The batter step: the four ingredients poured one at a time in two stages,
// the grown drop box of the bowl, an ingredient touched while it slides in,
// and the whisk's counted stirring (a picture every 60 moves, done at 420).

#include <gtest/gtest.h>

#include "app/GameUIEvent.h"
#include "japanese_test_support.h"
#include "scenes/FryPancakeScene.h"
#include "scenes/MixFlourScene.h"
#include "ui/DragNode.h"

using namespace engine;
using namespace japanese_testing;
using testing_support::TestApp;

namespace {
const std::string kFolder = "content/make/japanese/";

// The scene 2.1 s in: the bowl in place, flour and cabbage arrived.
MixFlourScene* mixReady(TestApp& app) {
  MixFlourScene* mix = startScene<MixFlourScene>(app);
  if (mix) app.tickSeconds(2.1f);
  return mix;
}

void dropAt(TestApp& app, DragNode* item, Vec2 at) { fingerTo(app, onScreen(item), at); }

// The cabbage plate `seconds` after the scene starts; null without a scene.
DragNode* cabbageOnItsWay(TestApp& app, MixFlourScene* mix, float seconds) {
  if (!mix) return nullptr;
  app.tickSeconds(seconds);
  return mix->cabbagePlate;
}

bool bowlShows(MixFlourScene* mix, const std::string& picture) {
  for (Node* c : mix->bowlContents->getChildren())
    if (shows(dynamic_cast<Sprite*>(c), kFolder + picture)) return true;
  return false;
}

// One stroke of `moves` accepted moves with the whisk, then the finger lifts.
void stroke(TestApp& app, MixFlourScene* mix, int moves) {
  const Vec2 p0 = onScreen(mix->whisk);
  app.touchDown(p0);
  app.tick();
  // Move events are handled as they come; no frame is needed between them.
  for (int i = 1; i <= moves; ++i) app.touchMove(p0 + Vec2(i % 2 ? 20.0f : 0.0f, 0));
  app.touchUp(p0 + Vec2(20, 0));
  app.tick();
}
}  // namespace

TEST(MixFlour, FourIngredientsThenSevenBatterPicturesThenFrying) {
  TestApp app({320, 480});
  MixFlourScene* mix = mixReady(app);
  ASSERT_NE(mix, nullptr);
  EXPECT_EQ(mix->sceneStep, kStepMixFlour);
  EXPECT_EQ(SingleTon<GameUIEvent>::getInstance()->currentStep, kStepMixFlour);
  EXPECT_EQ(mix->bowl->getPosition(), Vec2(210, 430));
  EXPECT_EQ(mix->flourBag->getPosition(), Vec2(530, 580));
  EXPECT_EQ(mix->cabbagePlate->getPosition(), Vec2(530, 300));
  EXPECT_EQ(plays("vo_add_ingredients.mp3"), 1);
  EXPECT_NE(mix->guideLayer->getGuideSprite(), nullptr) << "the hint points to the bowl";
  EXPECT_EQ(mix->egg, nullptr);

  dropAt(app, mix->flourBag, Vec2(300, 500));
  EXPECT_FALSE(mix->bowlReady);
  EXPECT_EQ(mix->guideLayer->getGuideSprite(), nullptr);
  app.tickSeconds(0.6f);
  EXPECT_EQ(mix->flourBag, nullptr) << "the bag gives way to its pour";
  EXPECT_EQ(plays("add_powder.mp3"), 1);

  // The cabbage must wait for the flour: it goes home, its shadow back.
  dropAt(app, mix->cabbagePlate, Vec2(300, 500));
  app.tickSeconds(0.6f);
  EXPECT_EQ(mix->cabbagePlate->getPosition(), Vec2(530, 300));
  EXPECT_TRUE(mix->cabbagePlate->getChildByName("shadow")->isVisible());
  EXPECT_TRUE(mix->cabbagePlate->getTouchEnabled());
  app.tickSeconds(3.7f);  // the flour's pour has ended
  EXPECT_TRUE(mix->bowlReady);
  EXPECT_EQ(mix->addedCount, 1);
  EXPECT_TRUE(bowlShows(mix, "make1/bowl_flour.png"));

  dropAt(app, mix->cabbagePlate, Vec2(250, 560));
  app.tickSeconds(3.7f);
  EXPECT_EQ(mix->egg, nullptr) << "stage two waits for the end of the second pour";
  app.tickSeconds(0.3f);
  ASSERT_NE(mix->egg, nullptr);
  ASSERT_NE(mix->waterJug, nullptr);
  EXPECT_EQ(mix->addedCount, 2);
  EXPECT_EQ(plays("pour.mp3"), 1);
  EXPECT_EQ(plays("ingredients_fly_in.mp3"), 2);
  app.tickSeconds(0.6f);

  dropAt(app, mix->egg, Vec2(260, 520));
  EXPECT_EQ(mix->egg, nullptr) << "the egg breaks at once";
  EXPECT_EQ(plays("add_egg.mp3"), 1);
  app.tickSeconds(2.0f);
  EXPECT_EQ(mix->addedCount, 3);
  bool eggAt2010 = false;
  for (Node* c : mix->bowlContents->getChildren())
    if (shows(dynamic_cast<Sprite*>(c), kFolder + "make1/bowl_egg3_2.png"))
      eggAt2010 = c->getPosition() == Vec2(20, 10);
  EXPECT_TRUE(eggAt2010) << "the egg lies off the middle of the bowl";

  dropAt(app, mix->waterJug, Vec2(320, 560));
  app.tickSeconds(1.0f);
  EXPECT_EQ(plays("add_water.mp3"), 1);
  EXPECT_NE(mix->contentLayer->getChildByName("waterstream"), nullptr);
  EXPECT_EQ(mix->whisk, nullptr);
  app.tickSeconds(3.5f);
  EXPECT_EQ(mix->waterJug, nullptr);
  ASSERT_NE(mix->whisk, nullptr);
  EXPECT_EQ(mix->addedCount, 4);
  EXPECT_TRUE(bowlShows(mix, "bowl_flour2.png"));
  EXPECT_EQ(plays("vo_mix_ingredients.mp3"), 1);
  EXPECT_FALSE(mix->whisk->getTouchEnabled()) << "still sliding in";
  app.tickSeconds(1.6f);
  ASSERT_TRUE(mix->whisk->getTouchEnabled());
  EXPECT_EQ(mix->whisk->getPosition(), Vec2(550, 360));

  // The first move over the bowl brings the whisk into place; it is not counted.
  fingerTo(app, Vec2(550, 360), Vec2(380, 360), false);
  EXPECT_TRUE(mix->whiskInBowl);
  EXPECT_EQ(mix->stirMoves, 0);
  EXPECT_TRUE(loopRunning());
  app.tickSeconds(0.6f);
  app.touchUp(Vec2(380, 360));
  app.tick();
  EXPECT_EQ(mix->bowl->getPosition(), Vec2(320, 430));
  EXPECT_EQ(mix->whisk->getPosition(), Vec2(320, 580));
  EXPECT_TRUE(mix->whisk->getTouchEnabled());

  // Strokes: the count survives a lifted finger, pictures come every 60.
  stroke(app, mix, 59);
  EXPECT_EQ(mix->stirMoves, 59);
  EXPECT_EQ(mix->bowlContents->getRotation(), 0) << "a lifted finger stops the turning";
  EXPECT_FALSE(loopRunning());
  for (int n = 1; n <= 6; ++n) {
    stroke(app, mix, n == 1 ? 1 : 60);
    EXPECT_EQ(mix->stirMoves, 60 * n);
    ASSERT_EQ(mix->bowlContents->getChildrenCount(), 1u);
    EXPECT_TRUE(bowlShows(mix, "make1/stir" + std::to_string(n) + ".png")) << n;
  }
  stroke(app, mix, 60);
  EXPECT_TRUE(bowlShows(mix, "make1/stir7.png"));
  EXPECT_EQ(mix->stirMoves, 0) << "done at 420";
  EXPECT_EQ(plays("done.mp3"), 1);
  EXPECT_FALSE(loopRunning());
  app.saveScreenshot("japanese-mix-batter-done.png");
  app.tickSeconds(1.8f);
  EXPECT_EQ(mix->whisk, nullptr) << "the whisk has left";
  EXPECT_NE(waitForStep<FryPancakeScene>(app, 1.5f), nullptr);
}

// The bowl's box grows 100 points to the right and upwards only.
TEST(MixFlour, DropBoxGrowsRightAndUp) {
  struct Case {
    Vec2 at;
    bool accepted;
  } cases[] = {{{510, 500}, true}, {{300, 730}, true}, {{300, 210}, false}, {{530, 500}, false}};
  for (const auto& c : cases) {
    TestApp app({320, 480});
    MixFlourScene* mix = mixReady(app);
    ASSERT_NE(mix, nullptr);
    DragNode* flour = mix->flourBag;
    dropAt(app, flour, c.at);
    EXPECT_EQ(!mix->bowlReady, c.accepted) << c.at.x << "," << c.at.y;
    if (!c.accepted) {
      app.tickSeconds(0.6f);
      EXPECT_EQ(flour->getPosition(), Vec2(530, 580));
      EXPECT_EQ(flour->getLocalZOrder(), 0);
    }
  }
}

// An ingredient caught while it slides in still knows where it belongs.
TEST(MixFlour, TouchDuringTheSlideKeepsTheResting) {
  TestApp app({320, 480});
  MixFlourScene* mix = startScene<MixFlourScene>(app);
  DragNode* plate = cabbageOnItsWay(app, mix, 1.2f);
  ASSERT_NE(plate, nullptr);
  ASSERT_GT(plate->getPositionX(), 600.0f) << "still on its way";
  const Vec2 caught = onScreen(plate);
  fingerTo(app, caught, caught + Vec2(-40, 40));
  app.tickSeconds(0.6f);
  EXPECT_EQ(plate->getPosition(), Vec2(530, 300));
  EXPECT_TRUE(plate->getTouchEnabled());
  app.tickSeconds(0.5f);
  dropAt(app, plate, Vec2(250, 560));
  EXPECT_FALSE(mix->bowlReady) << "the pour still starts";
}

// Held from its slide until after the slide's end, it still goes home.
TEST(MixFlour, HeldPastTheSlideItStillGoesToTheResting) {
  TestApp app({320, 480});
  DragNode* plate = cabbageOnItsWay(app, startScene<MixFlourScene>(app), 1.47f);
  ASSERT_NE(plate, nullptr);
  ASSERT_GT(plate->getPositionX(), 540.0f) << "still on its way";
  ASSERT_LT(plate->getPositionX(), 640.0f) << "on screen, where the finger may move it";
  const Vec2 caught = onScreen(plate), held = caught + Vec2(0, -100);  // off the bowl
  app.touchDown(caught);
  app.tick();
  app.touchMove(held);
  app.tickSeconds(0.3f);  // the slide ends under the finger
  app.touchUp(held);
  app.tickSeconds(0.6f);
  EXPECT_EQ(plate->getPosition(), Vec2(530, 300));
  EXPECT_EQ(plate->getOrgPosition(), Vec2(530, 300));
  EXPECT_TRUE(plate->getTouchEnabled());
}

TEST(MixFlour, TapSendsHomeWithTheShadow) {
  TestApp app({320, 480});
  MixFlourScene* mix = mixReady(app);
  ASSERT_NE(mix, nullptr);
  DragNode* plate = mix->cabbagePlate;
  app.touchDown(onScreen(plate));
  app.tick();
  EXPECT_FALSE(plate->getChildByName("shadow")->isVisible()) << "lifted";
  EXPECT_EQ(plate->getLocalZOrder(), 50);
  app.touchUp(onScreen(plate));
  app.tickSeconds(0.6f);
  EXPECT_TRUE(plate->getChildByName("shadow")->isVisible());
  EXPECT_EQ(plate->getLocalZOrder(), 0);
  EXPECT_TRUE(mix->bowlReady) << "nothing poured";
  EXPECT_NE(mix->guideLayer->getGuideSprite(), nullptr) << "a tap leaves the hint";
}
