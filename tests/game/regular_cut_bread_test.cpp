// The bun cutting step: buns onto the board one at a time, twenty counted
// knife moves per cut, cut buns onto the right plate, refused drops, and the
// way on to the bun grilling. The bun picture is 240 x 100, the knife 240 x
// 200 with its working point at (20, 164).

#include <gtest/gtest.h>

#include "regular_test_support.h"
#include "scenes/CutBreadScene.h"
#include "scenes/GrillBreadScene.h"
#include "ui/DragNode.h"
#include "ui/GameUILayoutLayer.h"
#include "ui/GuideLayer.h"

using namespace engine;
using namespace regular_testing;
using testing_support::TestApp;

namespace {
const std::string kFolder = "content/make/normal/";

CutBreadScene* settled(TestApp& app) {
  CutBreadScene* scene = startScene<CutBreadScene>(app);
  if (scene) app.tickSeconds(1.1f);  // slid in, opening hint shown
  return scene;
}

void onTheBoard(TestApp& app, CutBreadScene* s, DragNode* bread) {
  app.drag(onScreen(bread), onScreen(s->board));
  app.tickSeconds(0.6f);
}

// Takes the knife and makes `moves` moves with its working point over `at`;
// the finger stays down.
void sawOver(TestApp& app, DragNode* knife, Vec2 at, int moves) {
  const Vec2 finger = onScreen(knife) + Vec2(-40, 0);
  const Vec2 pointFromFinger = knife->getWorldSpaceActionPoint() - finger;
  app.touchDown(finger);
  for (int i = 0; i < moves; ++i) app.touchMove(at - pointFromFinger + Vec2(i % 2 ? 4.0f : -4.0f, 0));
}

// Cuts the bun on the board and waits for the saw to pass (2 s) and the bun
// to take touches (0.5 s).
void cut(TestApp& app, CutBreadScene* s) {
  sawOver(app, s->knife, onScreen(s->currentBread), CutBreadScene::kMovesPerCut);
  app.touchUp(Vec2(300, 300));
  app.tickSeconds(2.6f);
}

void serve(TestApp& app, CutBreadScene* s, DragNode* bread) {
  app.drag(onScreen(bread), onScreen(s->rightPlate));
  app.tickSeconds(0.6f);
}
}  // namespace

TEST(CutBread, ThreeBunsAreCutAndServedAndTheStepLeadsOn) {
  TestApp app;
  CutBreadScene* s = startScene<CutBreadScene>(app);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sceneStep, 2);
  EXPECT_EQ(s->knife, nullptr);
  app.tickSeconds(1.1f);
  for (int i = 0; i < 3; ++i) {
    DragNode* bread = s->breads[static_cast<size_t>(i)];
    EXPECT_EQ(bread->getPosition(), adapted(170, 730 - 40.0f * i));
    EXPECT_EQ(bread->getName(), "bread");
    EXPECT_FLOAT_EQ(bread->getScale(), 0.5f);
  }
  EXPECT_EQ(plays("vo_cut_bread.mp3"), 1);
  EXPECT_NE(s->guideLayer->getGuideSprite(), nullptr);
  EXPECT_EQ(s->crumbs->getOpacity(), 0);

  for (int i = 0; i < 3; ++i) {
    DragNode* bread = s->breads[static_cast<size_t>(i)];
    onTheBoard(app, s, bread);
    EXPECT_EQ(bread->getPosition(), s->board->getPosition());
    EXPECT_EQ(bread->getLocalZOrder(), 5);
    EXPECT_FALSE(bread->getTouchEnabled());
    EXPECT_EQ(s->currentBread, bread);
    ASSERT_NE(s->knife, nullptr);
    EXPECT_TRUE(shows(s->guideLayer->getGuideSprite(), kFolder + "make2/bread_marking.png"));
    if (i == 0) {
      EXPECT_EQ(s->knife->getPosition(), adapted(600, 470));
      EXPECT_EQ(s->napkin->getPosition(), adapted(600, 470));
    }
    sawOver(app, s->knife, onScreen(bread), CutBreadScene::kMovesPerCut);
    EXPECT_EQ(bread->itemState, 1);
    EXPECT_FALSE(s->knife->getTouchEnabled());
    EXPECT_EQ(s->guideLayer->getGuideSprite(), nullptr);
    app.touchUp(Vec2(300, 300));
    app.tickSeconds(2.05f);
    EXPECT_TRUE(shows(bread->getDragSprite(), kFolder + "make2/bread_2.png"));
    ASSERT_NE(s->rightPlate, nullptr);
    EXPECT_FALSE(bread->getTouchEnabled());
    app.tickSeconds(0.55f);
    EXPECT_TRUE(bread->getTouchEnabled());
    EXPECT_EQ(s->guideLayer->getGuideSprite() != nullptr, i == 0) << "the serving hint for the first bun only";
    EXPECT_EQ(s->knife->getPosition(), adapted(600, 470)) << "the knife went home";
    EXPECT_FALSE(s->knife->getTouchEnabled()) << "until the bun is served";
    serve(app, s, bread);
    EXPECT_EQ(bread->getPosition(), adapted(480, 730 - 40.0f * i));
    EXPECT_FLOAT_EQ(bread->getScale(), 0.5f);
    EXPECT_EQ(s->currentBread, nullptr);
    EXPECT_TRUE(s->knife->getTouchEnabled());
  }
  EXPECT_EQ(s->crumbs->getOpacity(), 255);
  EXPECT_EQ(plays("cut.mp3"), 3);
  EXPECT_EQ(plays("done.mp3"), 1);
  app.tickSeconds(1.3f);
  EXPECT_EQ(runningLayer<CutBreadScene>(app), s);
  app.tickSeconds(1.2f);
  EXPECT_NE(runningLayer<GrillBreadScene>(app), nullptr);
}

// Only moves with the knife's point over the uncut bun on the board count;
// they add up over strokes, and the twentieth starts the cut.
TEST(CutBread, TwentyCountedKnifeMovesMakeOneCut) {
  TestApp app;
  CutBreadScene* s = settled(app);
  ASSERT_NE(s, nullptr);
  onTheBoard(app, s, s->breads[0]);
  DragNode* bread = s->currentBread;
  ASSERT_NE(bread, nullptr);
  // Beside the bun: nothing counts.
  sawOver(app, s->knife, onScreen(bread) + Vec2(0, 150), 30);
  app.touchUp(Vec2(300, 300));
  EXPECT_EQ(s->cutMoveCount, 0);
  sawOver(app, s->knife, onScreen(bread), 12);
  app.touchUp(Vec2(300, 300));
  EXPECT_EQ(s->cutMoveCount, 12) << "not reset when the finger lifts";
  app.tickSeconds(0.2f);
  sawOver(app, s->knife, onScreen(bread), 7);
  EXPECT_EQ(bread->itemState, 0) << "19 moves";
  app.touchUp(Vec2(300, 300));
  sawOver(app, s->knife, onScreen(bread), 1);
  app.touchUp(Vec2(300, 300));
  EXPECT_EQ(bread->itemState, 1);
  EXPECT_EQ(s->cutMoveCount, 0);
  EXPECT_EQ(plays("cut.mp3"), 1);
  EXPECT_EQ(s->crumbs->getOpacity(), 90);
}

// A bun on the board keeps the board; a cut bun dropped off the right plate
// goes back to the board at full size; a tap on a resting bun sends it home.
TEST(CutBread, RefusedDropsSendTheBunBack) {
  TestApp app;
  CutBreadScene* s = settled(app);
  ASSERT_NE(s, nullptr);
  DragNode* first = s->breads[0];
  DragNode* second = s->breads[1];
  const Vec2 secondHome = second->getPosition();
  app.tap(onScreen(second));
  EXPECT_FLOAT_EQ(second->getScale(), 1.0f);
  EXPECT_TRUE(shows(second->getDragSprite(), kFolder + "make2/bread1_1.png")) << "the lifted look";
  app.tickSeconds(0.6f);
  EXPECT_FLOAT_EQ(second->getScale(), 0.5f);
  EXPECT_EQ(second->getPosition(), secondHome);
  EXPECT_TRUE(shows(second->getDragSprite(), kFolder + "make2/bread_1.png"));

  onTheBoard(app, s, first);
  app.drag(onScreen(second), onScreen(s->board) + Vec2(30, 0));
  app.tickSeconds(0.6f);
  EXPECT_EQ(second->getPosition(), secondHome) << "the board is taken";
  EXPECT_FLOAT_EQ(second->getScale(), 0.5f);
  EXPECT_TRUE(second->getTouchEnabled());
  EXPECT_EQ(s->boardBreads.size(), 1u);

  cut(app, s);
  app.drag(onScreen(first), Vec2(320, 700));
  app.tickSeconds(0.6f);
  EXPECT_EQ(first->getPosition(), s->board->getPosition());
  EXPECT_FLOAT_EQ(first->getScale(), 1.0f);
  EXPECT_TRUE(first->getTouchEnabled());
  EXPECT_TRUE(shows(first->getDragSprite(), kFolder + "make2/bread_2.png"));
  EXPECT_TRUE(s->servedBreads.empty());
}

// A bun caught while it slides in goes to its own place when let go.
TEST(CutBread, ABunCaughtDuringItsSlideGoesToItsPlace) {
  TestApp app;
  CutBreadScene* s = startScene<CutBreadScene>(app);
  ASSERT_NE(s, nullptr);
  app.tickSeconds(0.3f);
  DragNode* bread = s->breads[2];
  app.drag(onScreen(bread), onScreen(bread) + Vec2(0, 120));
  app.tickSeconds(0.6f);
  EXPECT_EQ(bread->getPosition(), adapted(170, 650));
}
