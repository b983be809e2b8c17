// A scene that hands over by itself a while after its work is done, and a
// player who chooses to leave late in that while (the leave-page question of
// the back key, or the home button's start-over question): the player lands
// at home, and the queued hand-over never takes them on to the next scene.
// Each case is first played without the question to learn when the hand-over
// comes, and the question is then answered shortly before that moment, so
// that the queued change falls into the fade towards home.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "app/SceneManager.h"
#include "decgorvin_player.h"
#include "engine/actions/Transitions.h"
#include "engine/ui/Menu.h"
#include "japanese_test_support.h"
#include "scenes/CookingStep.h"
#include "scenes/Scenes.h"
#include "ui/Dialog.h"

using namespace engine;
using namespace japanese_testing;
using testing_support::TestApp;

namespace {

// How long before the hand-over the player taps YES: the dialog shrinks
// away for 0.3 s before its answer counts, so the way home begins 0.4 s
// before the hand-over would come, well inside its 1 s fade.
constexpr float kYesBeforeHandOver = 0.7f;
constexpr float kLongestWait = 8.0f;
constexpr float kSettle = 2.5f;
// After YES: the dialog has shrunk away and the fade home has begun.
constexpr float kIntoTheFade = 0.6f;
const Size kScreen{160, 240};

enum class Leave { BackKey, HomeButton };

struct Case {
  const char* name;
  engine::Scene* (*make)();
  // Brings the running scene to the point where its hand-over is queued.
  std::function<void(TestApp&, ExtensionScene*)> finish;
  Leave leave;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

ExtensionScene* runningScene(TestApp& app) { return runningLayer<ExtensionScene>(app); }

// A step's own finish, where a test can reach it.
template <class T, void (T::*Finish)()>
std::function<void(TestApp&, ExtensionScene*)> ownFinish() {
  return [](TestApp&, ExtensionScene* scene) { (static_cast<T*>(scene)->*Finish)(); };
}

// Elsewhere the shared finish of the cooking steps, as the step calls it:
// praise, then the next step 2 s later.
template <class Next>
std::function<void(TestApp&, ExtensionScene*)> cookingFinish() {
  return [](TestApp&, ExtensionScene* scene) {
    finishCookingStep(scene, [] { SceneManager::replaceTheScene<Next>(true, -1); });
  };
}

// A snack after the first of a batch (where next may skip a topping), every topping skipped.
std::function<void(TestApp&, ExtensionScene*)> skipEveryTopping() {
  return [](TestApp& app, ExtensionScene* layer) {
    auto* scene = static_cast<DecGorvinScene*>(layer);
    for (int step = 0; step < 4; ++step) {
      app.tickSeconds(decgorvin_testing::kArrival);
      decgorvin_testing::press(app, scene, kTagNext);
    }
  };
}

ExtensionScene* start(TestApp& app, const Case& c) {
  RWVisibleRect::setupVisibleRect(640, 960);
  visibleSize = app.director()->getVisibleSize();
  SingleTon<AudioHelp>::getInstance()->stopLoopEffect();
  app.director()->runWithScene(c.make());
  app.tickSeconds(1.2f);
  return runningScene(app);
}

bool handingOver(TestApp& app) {
  Scene* next = app.director()->getNextScene();
  Scene* running = app.director()->getRunningScene();
  return (next && next->isTransition()) || (running && running->isTransition());
}

Vec2 centreOf(Node* n) {
  Size s = n->getContentSize();
  return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

void sayYes(TestApp& app, const Case& c, ExtensionScene* scene) {
  if (c.leave == Leave::BackKey) {
    app.back();
  } else {
    Node* home = scene->uiLayout->getButton(kTagHome);
    ASSERT_NE(home, nullptr) << c.name;
    app.tap(centreOf(home));
  }
  auto* dialog = dynamic_cast<Dialog*>(app.director()->getRunningScene()->getChildByTag(Dialog::kDialogTag));
  ASSERT_NE(dialog, nullptr) << c.name;
  app.tap(centreOf(dialog->getMenu()->getChildren()[0]));  // YES
}

// The Japanese decoration for snack FinishedBefore + 1 of the batch.
template <int FinishedBefore>
engine::Scene* decorationOfSnack() {
  DecGorvinScene::ms_nSausageCount = FinishedBefore;
  return DecGorvinScene::scene();
}

const Case kCases[] = {
    {"GrillSausageScene", &GrillSausageScene::scene, cookingFinish<CutBreadScene>(), Leave::BackKey},
    {"CutBreadScene", &CutBreadScene::scene, cookingFinish<GrillBreadScene>(), Leave::HomeButton},
    {"GrillBreadScene", &GrillBreadScene::scene, cookingFinish<PutinSausageScene>(), Leave::BackKey},
    {"PutinSausageScene", &PutinSausageScene::scene, cookingFinish<DecorateScene>(), Leave::HomeButton},
    {"MixFlourScene", &MixFlourScene::scene, cookingFinish<FryPancakeScene>(), Leave::BackKey},
    {"FryPancakeScene", &FryPancakeScene::scene, ownFinish<FryPancakeScene, &FryPancakeScene::_finishAll>(), Leave::HomeButton},
    {"FrySausageScene", &FrySausageScene::scene, cookingFinish<RollSausageScene>(), Leave::BackKey},
    {"RollSausageScene", &RollSausageScene::scene, cookingFinish<CookGorvinScene>(), Leave::HomeButton},
    {"CookGorvinScene", &CookGorvinScene::scene, cookingFinish<DecGorvinScene>(), Leave::BackKey},
    {"DecGorvinScene_SecondSnack", &decorationOfSnack<1>, skipEveryTopping(), Leave::BackKey},
    {"DecGorvinScene_ThirdSnack", &decorationOfSnack<2>, skipEveryTopping(), Leave::BackKey},
};

class PlayersChoice : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { DecGorvinScene::ms_nSausageCount = 0; }
};

}  // namespace

TEST_P(PlayersChoice, LeavingLateInAQueuedHandOverEndsAtHome) {
  const Case& c = GetParam();
  float handOverAfter = 0;
  {
    TestApp app(kScreen);
    ExtensionScene* scene = start(app, c);
    ASSERT_NE(scene, nullptr);
    c.finish(app, scene);
    while (!handingOver(app) && handOverAfter < kLongestWait) {
      app.tick();
      handOverAfter += 1.0f / 60;
    }
    ASSERT_LT(handOverAfter, kLongestWait) << "the scene hands over by itself";
  }
  TestApp app(kScreen);
  ExtensionScene* scene = start(app, c);
  ASSERT_NE(scene, nullptr);
  c.finish(app, scene);
  app.tickSeconds(handOverAfter - kYesBeforeHandOver);
  ASSERT_FALSE(handingOver(app));
  sayYes(app, c, scene);
  app.tickSeconds(kSettle);
  EXPECT_NE(runningLayer<HomeScene>(app), nullptr) << "the player's choice wins";
  EXPECT_EQ(app.director()->getSceneStackSize(), 1u);
  EXPECT_FALSE(handingOver(app));
}

INSTANTIATE_TEST_SUITE_P(EveryDelayedHandOver, PlayersChoice, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A change asked for once the player's destination stands on its own goes through.
TEST(PlayersChoiceArrived, ChangesGoThroughOnceHomeHasArrived) {
  TestApp app(kScreen);
  Case c{"MixFlourScene", &MixFlourScene::scene, nullptr, Leave::BackKey};
  ExtensionScene* scene = start(app, c);
  ASSERT_NE(scene, nullptr);
  sayYes(app, c, scene);
  app.tickSeconds(kIntoTheFade);
  ASSERT_TRUE(handingOver(app));
  SceneManager::replaceTheScene<GrillSausageScene>(true, -1);
  app.tickSeconds(kSettle);
  ASSERT_NE(runningLayer<HomeScene>(app), nullptr) << "asked for during the fade: dropped";
  SceneManager::replaceTheScene<GrillSausageScene>(true, -1);
  app.tickSeconds(kSettle);
  EXPECT_NE(runningLayer<GrillSausageScene>(app), nullptr);
}

// Once home has arrived nothing keeps the scene that was left: it goes with
// the fade, not at some later change of scene.
TEST(PlayersChoiceArrived, TheSceneLeftGoesOnceHomeHasArrived) {
  // A node of the scene left that says when it is freed (the flag outlives it).
  struct Witness : Node {
    std::shared_ptr<bool> gone = std::make_shared<bool>(false);
    ~Witness() override { *gone = true; }
  };
  TestApp app(kScreen);
  Case c{"FrySausageScene", &FrySausageScene::scene, nullptr, Leave::HomeButton};
  ExtensionScene* scene = start(app, c);
  ASSERT_NE(scene, nullptr);
  auto* witness = engine::createObject<Witness>();
  ASSERT_NE(witness, nullptr);
  const std::shared_ptr<bool> gone = witness->gone;
  scene->addChildToContentLayer(witness);
  sayYes(app, c, scene);
  app.tickSeconds(kSettle);
  ASSERT_NE(runningLayer<HomeScene>(app), nullptr);
  EXPECT_TRUE(*gone);
}
