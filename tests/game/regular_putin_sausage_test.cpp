// Putting the sausages into the buns: three turns of a bun and then a
// sausage onto the empty plate, the refused drops, the hints of the first
// turn, the finish display and the way on to the decoration.

#include <gtest/gtest.h>

#include "regular_test_support.h"
#include "scenes/DecorateScene.h"
#include "scenes/PutinSausageScene.h"
#include "ui/DragNode.h"
#include "ui/GuideLayer.h"

using namespace engine;
using namespace regular_testing;
using testing_support::TestApp;

namespace {
PutinSausageScene* settled(TestApp& app) {
  PutinSausageScene* scene = startScene<PutinSausageScene>(app);
  if (scene) app.tickSeconds(0.6f);
  return scene;
}

// The side plates' items by name, in tag order.
std::vector<DragNode*> itemsNamed(PutinSausageScene* s, const std::string& name) {
  std::vector<DragNode*> found(3, nullptr);
  for (Node* n : s->contentLayer->getChildren())
    if (auto* item = dynamic_cast<DragNode*>(n); item && item->getName() == name)
      found[static_cast<size_t>(item->getTag())] = item;
  return found;
}

// The items overlap downwards, each drawn over the one above; the upper edge
// of each is its own.
Vec2 grab(DragNode* item) { return onScreen(item) + Vec2(0, 25); }

// Onto the target plate's resting place.
void dropOnTarget(TestApp& app, DragNode* item) {
  app.drag(grab(item), adapted(320, 350));
  app.tick();
}
}  // namespace

TEST(PutinSausage, ThreeSnacksAreMadeAndTheDecorationFollows) {
  TestApp app;
  PutinSausageScene* s = startScene<PutinSausageScene>(app);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sceneStep, 10);
  EXPECT_EQ(s->targetPlate, nullptr) << "until the plate is in place";
  app.tickSeconds(0.6f);
  ASSERT_NE(s->targetPlate, nullptr);
  EXPECT_EQ(s->targetPlate->getPosition(), adapted(320, 350));
  const auto sausages = itemsNamed(s, "sausage");
  const auto breads = itemsNamed(s, "bread");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sausages[static_cast<size_t>(i)]->getPosition(), adapted(170, 730 - 40.0f * i));
    EXPECT_EQ(breads[static_cast<size_t>(i)]->getPosition(), adapted(480, 730 - 40.0f * i));
  }
  app.tickSeconds(0.5f);
  EXPECT_EQ(plays("vo_drag_sausage_bread.mp3"), 1);
  EXPECT_NE(s->guideLayer->getGuideSprite(), nullptr);

  for (int turn = 0; turn < 3; ++turn) {
    Sprite* plate = s->targetPlate;
    ASSERT_NE(plate, nullptr) << turn;
    DragNode* bread = breads[static_cast<size_t>(turn)];
    DragNode* sausage = sausages[static_cast<size_t>(turn)];
    dropOnTarget(app, bread);
    EXPECT_EQ(bread->getPosition(), plate->getPosition());
    EXPECT_FLOAT_EQ(bread->getDragSprite()->getScale(), 1.0f);
    EXPECT_FALSE(bread->getTouchEnabled());
    EXPECT_EQ(s->guideLayer->getGuideSprite() != nullptr, turn == 0) << "the sausage hint in the first turn only";
    dropOnTarget(app, sausage);
    EXPECT_EQ(sausage->getPosition(), plate->getPosition() + Vec2(0, 20));
    EXPECT_FLOAT_EQ(sausage->getDragSprite()->getScale(), 1.3f);
    EXPECT_EQ(sausage->getLocalZOrder(), 20);
    EXPECT_EQ(s->targetPlate, nullptr) << "the snack is complete";
    app.tickSeconds(1.75f);
    EXPECT_GT(plate->getPositionX(), visibleSize.width) << "left with its snack";
    EXPECT_GT(bread->getPositionX(), visibleSize.width);
    EXPECT_EQ(s->finishedCount, turn + 1);
    EXPECT_EQ(s->guideLayer->getGuideSprite(), nullptr);
  }
  EXPECT_EQ(plays("vo_drag_sausage_bread.mp3"), 1);
  EXPECT_EQ(plays("fall.mp3"), 6);
  EXPECT_EQ(s->targetPlate, nullptr) << "no fourth plate";
  // The finish display began 0.55 s ago; the praise comes 1 s after its start.
  app.tickSeconds(0.5f);
  EXPECT_EQ(plays("done.mp3"), 1);
  EXPECT_EQ(s->leftPlate->getPositionX(), adapted(170, 0).x - visibleSize.width);
  app.tickSeconds(1.8f);
  EXPECT_EQ(runningLayer<PutinSausageScene>(app), s);
  app.tickSeconds(1.4f);
  EXPECT_NE(runningLayer<DecorateScene>(app), nullptr);
}

// What does not fit the turn goes back to where it slid in to, without touch
// on the way and shrinking again.
TEST(PutinSausage, DropsThatDoNotFitTheTurnGoBack) {
  TestApp app;
  PutinSausageScene* s = settled(app);
  ASSERT_NE(s, nullptr);
  const auto sausages = itemsNamed(s, "sausage");
  const auto breads = itemsNamed(s, "bread");
  auto expectBack = [&](DragNode* item, const Vec2& home, const char* what) {
    EXPECT_FALSE(item->getTouchEnabled()) << what;
    app.tickSeconds(0.55f);
    EXPECT_EQ(item->getPosition(), home) << what;
    EXPECT_FLOAT_EQ(item->getDragSprite()->getScale(), 0.5f) << what;
    EXPECT_TRUE(item->getTouchEnabled()) << what;
    EXPECT_EQ(item->getLocalZOrder(), item->getTag()) << what;
  };
  // A sausage on the empty plate.
  Vec2 home = sausages[0]->getPosition();
  dropOnTarget(app, sausages[0]);
  expectBack(sausages[0], home, "sausage on an empty plate");
  // A tap on a side item is a drop where it lies.
  home = breads[2]->getPosition();
  app.tap(grab(breads[2]));
  EXPECT_FLOAT_EQ(breads[2]->getDragSprite()->getScale(), 1.0f);
  expectBack(breads[2], home, "tap");
  // A second bun on a plate that holds one.
  dropOnTarget(app, breads[0]);
  home = breads[1]->getPosition();
  dropOnTarget(app, breads[1]);
  expectBack(breads[1], home, "second bun");
  // Right after the sausage, the leaving plate takes nothing.
  dropOnTarget(app, sausages[1]);
  home = breads[1]->getPosition();
  dropOnTarget(app, breads[1]);
  expectBack(breads[1], home, "bun on the leaving plate");
  EXPECT_EQ(s->finishedCount, 0);
  app.tickSeconds(1.3f);
  EXPECT_EQ(s->finishedCount, 1);
  EXPECT_EQ(s->onPlate.size(), 0u);
}

// An item caught while it slides in goes to its own place when let go.
TEST(PutinSausage, AnItemCaughtDuringItsSlideGoesToItsPlace) {
  TestApp app;
  PutinSausageScene* s = startScene<PutinSausageScene>(app);
  ASSERT_NE(s, nullptr);
  app.tickSeconds(0.3f);
  DragNode* bread = itemsNamed(s, "bread")[1];
  app.drag(grab(bread), grab(bread) + Vec2(0, 150));
  app.tickSeconds(0.6f);
  EXPECT_EQ(bread->getPosition(), adapted(480, 690));
}

// Caught during its slide and held until the slide has ended, an item still
// goes to its own place after a refused drop, not to where the finger was.
TEST(PutinSausage, AnItemHeldPastTheEndOfItsSlideGoesToItsPlace) {
  struct Case {
    const char* name;
    Vec2 home;  // design point
  };
  for (const Case& c : {Case{"sausage", {170, 690}}, Case{"bread", {480, 690}}}) {
    SCOPED_TRACE(c.name);
    TestApp app;
    PutinSausageScene* s = startScene<PutinSausageScene>(app);
    ASSERT_NE(s, nullptr);
    app.tickSeconds(0.4f);  // on screen, where the finger may move it
    DragNode* item = itemsNamed(s, c.name)[1];
    const Vec2 from = grab(item), held = from + Vec2(0, 120);
    app.touchDown(from);
    app.tick();
    app.touchMove(held);
    EXPECT_EQ(item->getPositionY(), adapted(0, 690).y + 120) << "it follows the finger";
    app.tickSeconds(0.3f);  // the slide ends under the finger
    app.touchUp(held);
    app.tickSeconds(0.6f);
    EXPECT_EQ(item->getPosition(), adapted(c.home.x, c.home.y));
    EXPECT_EQ(item->getOrgPosition(), adapted(c.home.x, c.home.y));
    EXPECT_TRUE(item->getTouchEnabled());
  }
}
