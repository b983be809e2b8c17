// The sausage grilling step and, through it, the timed cooking the three
// cooking-timer steps share: slots, staggered timers, golden, burnt and back,
// a held golden sausage that does not burn, serving, the loop sound and the
// way on to the bun cutting. The timer's fill picture is 130 points long, so
// with a duration of 40 a run is 1333 updates: golden (mark 4, 70 points) 718
// frames after the start, burning (mark 7, 104) after 1067, burnt (mark 10)
// after 1333.

#include <gtest/gtest.h>

#include <functional>

#include "regular_test_support.h"
#include "engine/scene/Label.h"
#include "scenes/CutBreadScene.h"
#include "scenes/GrillSausageScene.h"
#include "scenes/HomeScene.h"
#include "ui/Dialog.h"
#include "ui/GameUILayoutLayer.h"
#include "ui/GuideLayer.h"
#include "ui/ProgressBarNew.h"

using namespace engine;
using namespace regular_testing;
using testing_support::TestApp;

namespace {
constexpr int kGoldenFrames = 718;
constexpr int kBurningFrames = 1067;
constexpr int kBurntFrames = 1334;

GrillSausageScene* settled(TestApp& app) {
  GrillSausageScene* scene = startScene<GrillSausageScene>(app);
  if (scene) app.tickSeconds(0.6f);  // slid in
  return scene;
}

Vec2 grillCentre(GrillSausageScene* s) { return onScreen(s->grill); }

// The stacked sausages' touch areas overlap (the picture is drawn at half
// size, the touch area is the whole picture); the lower edge of each is its own.
Vec2 grab(DragNode* sausage) { return onScreen(sausage) - Vec2(0, 25); }

// Drags the sausage onto the grill and waits for it to land (0.5 s).
void grillIt(TestApp& app, GrillSausageScene* s, DragNode* sausage) {
  app.drag(grab(sausage), grillCentre(s));
  app.tickSeconds(0.55f);
}

// From landing alone on the grill to golden: the timer's wait of 1.6 s in
// frames, most of the cooking at once, the last frames before golden drawn.
void untilGolden(TestApp& app, DragNode* sausage) {
  app.tickSeconds(1.6f);
  cookFast(sausage, kGoldenFrames - 12);
  app.tick(14);
}

// Onto the right plate, once it has slid in.
void serveIt(TestApp& app, GrillSausageScene* s, DragNode* sausage) {
  if (s->rightPlate->getNumberOfRunningActions() > 0) app.tickSeconds(0.5f);
  app.drag(grab(sausage), onScreen(s->rightPlate));
  app.tick();
}

std::string sausagePicture(int n) { return "content/make/normal/make1/sausage" + std::to_string(n) + ".png"; }
}  // namespace

TEST(GrillSausage, SetsUpPlateSausagesGrillAndOpening) {
  TestApp app;
  GrillSausageScene* s = startScene<GrillSausageScene>(app);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sceneStep, 1);
  EXPECT_EQ(s->exPath, "content/make/normal/");
  ASSERT_EQ(s->items.size(), 3u);
  EXPECT_EQ(s->rightPlate, nullptr);
  app.tickSeconds(0.6f);
  EXPECT_EQ(s->leftPlate->getPosition(), adapted(170, 680));
  for (int k = 0; k < 3; ++k) {
    DragNode* sausage = s->items[static_cast<size_t>(k)];
    EXPECT_EQ(sausage->getTag(), k);
    EXPECT_EQ(sausage->getLocalZOrder(), k);
    EXPECT_EQ(sausage->getPosition(), adapted(170, 670 + 30.0f * k));
    EXPECT_EQ(sausage->getOrgPosition(), adapted(170, 670 + 30.0f * k));
    EXPECT_FLOAT_EQ(sausage->getDragSprite()->getScale(), 0.5f);
    EXPECT_TRUE(sausage->getTouchEnabled());
  }
  EXPECT_EQ(s->grill->getPosition(), adapted(320, 380));
  EXPECT_NE(s->uiLayout->getButton(kTagHome), nullptr);
  EXPECT_EQ(plays("vo_grill_sausages.mp3"), 1);
  EXPECT_NE(s->guideLayer->getGuideSprite(), nullptr) << "the plate-to-grill hint";
  EXPECT_EQ(plays("vo_not_burned.mp3"), 0);
  app.tickSeconds(3.0f);
  EXPECT_EQ(plays("vo_not_burned.mp3"), 1);
}

// Caught while it still slides in and let go off the grill, a sausage goes
// to its place on the plate, not to the corner of the screen.
TEST(GrillSausage, ASausageCaughtDuringItsSlideGoesToItsPlace) {
  TestApp app;
  GrillSausageScene* s = startScene<GrillSausageScene>(app);
  ASSERT_NE(s, nullptr);
  app.tickSeconds(0.25f);
  DragNode* sausage = s->items[1];
  const Vec2 from = grab(sausage);
  app.drag(from, from + Vec2(0, 100));
  app.tickSeconds(0.6f);
  EXPECT_EQ(sausage->getPosition(), adapted(170, 700));
  EXPECT_EQ(s->cookingItems.size(), 0u);
}

TEST(GrillSausage, ThreeSausagesTakeTheSlotsAndTheirTimersStartStaggered) {
  TestApp app;
  GrillSausageScene* s = settled(app);
  ASSERT_NE(s, nullptr);
  // The n-th sausage on the grill waits n x 1.5 + 0.1 s after landing.
  const float starts[] = {1.6f, 3.1f, 4.6f};
  const Vec2 slots[] = {{270, 80}, {285, 160}, {300, 240}};
  for (int k = 0; k < 3; ++k) {
    DragNode* sausage = s->items[static_cast<size_t>(k)];
    app.drag(grab(sausage), grillCentre(s));
    app.tickSeconds(0.5f);
    EXPECT_EQ(sausage->dragIndex, k);
    EXPECT_EQ(sausage->getOrgPosition(), s->grill->convertToWorldSpace(slots[k])) << k;
    EXPECT_FALSE(sausage->getTouchEnabled());
    EXPECT_EQ(sausage->getLocalZOrder(), 1);
    ProgressBarNew* timer = TimedCookingScene::timerOf(sausage);
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isVisible());
    app.tickSeconds(starts[k] - 0.1f);
    EXPECT_FLOAT_EQ(timer->getFilledLength(), 0) << k;
    app.tickSeconds(0.2f);
    EXPECT_GT(timer->getFilledLength(), 0) << k;
  }
  EXPECT_TRUE(loopRunning());
  EXPECT_EQ(s->cookingItems.size(), 3u);
}

TEST(GrillSausage, GoldenSausagesAreServedAndTheThirdLeadsOn) {
  TestApp app;
  GrillSausageScene* s = settled(app);
  ASSERT_NE(s, nullptr);
  DragNode* first = s->items[0];
  grillIt(app, s, first);
  app.tickSeconds(1.6f);
  app.tick(3 + kGoldenFrames / 4);  // mark 1 at 17.5 points
  EXPECT_TRUE(shows(first->getDragSprite(), sausagePicture(2)));
  cookFast(first, kGoldenFrames - kGoldenFrames / 4 - 12);
  app.tick(12);
  EXPECT_EQ(first->dragState, 1);
  EXPECT_TRUE(first->getTouchEnabled());
  EXPECT_TRUE(shows(first->getDragSprite(), sausagePicture(5)));
  ASSERT_NE(s->rightPlate, nullptr);
  EXPECT_EQ(plays("fry_ok.mp3"), 1);
  app.tickSeconds(0.6f);
  EXPECT_EQ(s->rightPlate->getPosition(), adapted(480, 680));
  EXPECT_NE(s->guideLayer->getGuideSprite(), nullptr) << "the sausage-to-plate hint";

  serveIt(app, s, first);
  EXPECT_EQ(plays("fall.mp3"), 1);
  EXPECT_EQ(first->getPosition(), adapted(480, 670));
  EXPECT_FALSE(first->getTouchEnabled());
  EXPECT_EQ(s->servedItems.size(), 1u);
  EXPECT_EQ(s->cookingItems.size(), 0u);
  EXPECT_FALSE(loopRunning()) << "the grill is empty";
  EXPECT_EQ(s->guideLayer->getGuideSprite(), nullptr);

  // The two others, one after the other; the right plate stays the same one.
  Sprite* plate = s->rightPlate;
  for (int k = 1; k < 3; ++k) {
    DragNode* sausage = s->items[static_cast<size_t>(k)];
    grillIt(app, s, sausage);
    EXPECT_EQ(sausage->dragIndex, 0) << "the lowest free slot again";
    untilGolden(app, sausage);
    ASSERT_EQ(sausage->dragState, 1);
    serveIt(app, s, sausage);
    EXPECT_EQ(sausage->getPosition(), adapted(480, 670 + 30.0f * k));
  }
  EXPECT_EQ(s->rightPlate, plate);
  EXPECT_EQ(plays("done.mp3"), 1);
  app.tickSeconds(1.9f);
  EXPECT_EQ(runningLayer<GrillSausageScene>(app), s) << "2 s after the third";
  app.tickSeconds(1.3f);
  EXPECT_NE(runningLayer<CutBreadScene>(app), nullptr);
}

// Left on the grill, the sausage burns, its timer goes and the sausage falls
// back raw onto its place; it can be grilled again, in the freed slot.
TEST(GrillSausage, ABurntSausageComesBackRawAndCooksAgain) {
  TestApp app;
  GrillSausageScene* s = settled(app);
  ASSERT_NE(s, nullptr);
  DragNode* sausage = s->items[2];
  grillIt(app, s, sausage);
  app.tickSeconds(1.6f);
  cookFast(sausage, kBurningFrames - 12);
  app.tick(14);
  EXPECT_EQ(sausage->dragState, 0);
  EXPECT_FALSE(sausage->getTouchEnabled()) << "a burning sausage cannot be taken";
  EXPECT_TRUE(shows(sausage->getDragSprite(), sausagePicture(6)));
  EXPECT_EQ(plays("vo_burned.mp3"), 1);
  cookFast(sausage, kBurntFrames - kBurningFrames - 20);
  app.tick(10);
  ASSERT_NE(TimedCookingScene::timerOf(sausage), nullptr);
  app.tick(10);
  EXPECT_EQ(sausage->getUserData(), nullptr) << "the finished timer is forgotten";
  EXPECT_EQ(plays("fry_failed.mp3"), 1);
  app.tickSeconds(1.05f);
  EXPECT_TRUE(shows(sausage->getDragSprite(), sausagePicture(1)));
  EXPECT_FALSE(loopRunning());
  EXPECT_EQ(s->cookingItems.size(), 0u);
  EXPECT_FALSE(s->slotUsed[0]);
  app.tickSeconds(1.0f);
  EXPECT_EQ(sausage->getPosition(), adapted(170, 730));
  EXPECT_TRUE(sausage->getTouchEnabled());
  EXPECT_EQ(sausage->getLocalZOrder(), 2);

  grillIt(app, s, sausage);
  EXPECT_EQ(sausage->dragIndex, 0);
  untilGolden(app, sausage);
  EXPECT_EQ(sausage->dragState, 1) << "golden again";
}

// Left within the 4 s the burned voice is held, the step lets it go: the
// next grilling of the session can say it again.
TEST(GrillSausage, LeavingWhileTheBurnedVoiceIsHeldLetsItBeHeardAgain) {
  struct Way {
    const char* name;
    std::function<void(TestApp&, GrillSausageScene*)> ask;
  } ways[] = {
      {"start over", [](TestApp& a, GrillSausageScene* s) { a.tap(onScreen(s->uiLayout->getButton(kTagHome))); }},
      {"leave the page", [](TestApp& a, GrillSausageScene*) { a.back(); }},
  };
  auto burnOne = [](TestApp& app, GrillSausageScene* s) {
    DragNode* sausage = s->items[2];
    grillIt(app, s, sausage);
    app.tickSeconds(1.6f);
    cookFast(sausage, kBurningFrames - 12);
    app.tick(14);
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    TestApp app;
    GrillSausageScene* s = settled(app);
    ASSERT_NE(s, nullptr);
    burnOne(app, s);
    ASSERT_EQ(plays("vo_burned.mp3"), 1);
    way.ask(app, s);
    app.tickSeconds(0.5f);
    auto* dialog = dynamic_cast<Dialog*>(app.director()->getRunningScene()->getChildByTag(Dialog::kDialogTag));
    ASSERT_NE(dialog, nullptr);
    dialog->onConfirm(nullptr);
    app.tickSeconds(1.2f);
    ASSERT_NE(runningLayer<HomeScene>(app), nullptr);

    app.director()->replaceScene(GrillSausageScene::scene());
    app.tickSeconds(0.6f);
    s = runningLayer<GrillSausageScene>(app);
    ASSERT_NE(s, nullptr);
    burnOne(app, s);
    EXPECT_EQ(plays("vo_burned.mp3"), 2);
  }
}

// Held, a golden sausage does not cook on; let go off the plate it goes back
// to its slot and its timer goes on from where it stood, so it can burn.
TEST(GrillSausage, AHeldGoldenSausagePausesAndAFailedServeResumes) {
  TestApp app;
  GrillSausageScene* s = settled(app);
  ASSERT_NE(s, nullptr);
  DragNode* sausage = s->items[0];
  grillIt(app, s, sausage);
  const Vec2 slot = sausage->getOrgPosition();
  untilGolden(app, sausage);
  ProgressBarNew* timer = TimedCookingScene::timerOf(sausage);
  ASSERT_NE(timer, nullptr);
  app.touchDown(grab(sausage));
  app.touchMove(onScreen(sausage) + Vec2(-60, 120));
  const float held = timer->getFilledLength();
  app.tickSeconds(6.5f);  // longer than golden lasts (5.8 s)
  EXPECT_FLOAT_EQ(timer->getFilledLength(), held);
  EXPECT_EQ(sausage->dragState, 1);
  app.touchUp(onScreen(sausage));
  app.tickSeconds(0.55f);
  EXPECT_NEAR(sausage->getPositionX(), slot.x, 11);
  EXPECT_NEAR(sausage->getPositionY(), slot.y, 11);
  EXPECT_EQ(sausage->getLocalZOrder(), 0);
  EXPECT_GT(timer->getFilledLength(), held);
  EXPECT_FALSE(timer->isVisible()) << "the bar stays hidden after a resume";
  cookFast(sausage, kBurningFrames - kGoldenFrames - 20);
  app.tick(50);
  EXPECT_EQ(sausage->dragState, 0) << "burning after all";
}

// The grill sound runs while any sausage lies on the grill.
TEST(GrillSausage, TheLoopStopsOnlyWhenTheGrillIsEmpty) {
  TestApp app;
  GrillSausageScene* s = settled(app);
  ASSERT_NE(s, nullptr);
  DragNode* a = s->items[0];
  DragNode* b = s->items[1];
  grillIt(app, s, a);
  grillIt(app, s, b);
  untilGolden(app, a);
  ASSERT_EQ(a->dragState, 1);
  serveIt(app, s, a);
  EXPECT_TRUE(loopRunning()) << "b still grills";
  app.tickSeconds(1.5f);  // b's timer has begun (3.1 s after it landed)
  cookFast(b, kGoldenFrames);
  app.tick();
  ASSERT_EQ(b->dragState, 1);
  serveIt(app, s, b);
  EXPECT_EQ(s->servedItems.size(), 2u);
  EXPECT_FALSE(loopRunning());
}

// A miss sends a raw sausage home at half size; a tap on a resting one is a
// drop where it lies.
TEST(GrillSausage, MissesAndTapsSendARawSausageHome) {
  TestApp app;
  GrillSausageScene* s = settled(app);
  ASSERT_NE(s, nullptr);
  DragNode* sausage = s->items[0];
  const Vec2 home = sausage->getPosition();
  app.drag(grab(sausage), Vec2(600, 120));
  app.tickSeconds(0.55f);
  EXPECT_EQ(sausage->getPosition(), home);
  EXPECT_FLOAT_EQ(sausage->getDragSprite()->getScale(), 0.5f);
  EXPECT_EQ(sausage->getLocalZOrder(), 0);
  app.tap(grab(sausage));
  EXPECT_FLOAT_EQ(sausage->getDragSprite()->getScale(), 1.0f);
  app.tickSeconds(0.55f);
  EXPECT_FLOAT_EQ(sausage->getDragSprite()->getScale(), 0.5f);
  EXPECT_EQ(s->cookingItems.size(), 0u);
}
