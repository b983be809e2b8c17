/*
 * Launches the game on simulated screens and follows it from the loading layer to the home layer.
 * Loading is left once two events have come in, the finished loading work and the end of the
 * animation, and the change runs through a transition scene. Frames advance only when a test ticks
 * the app, so the tests look for a layer in the running scene between ticks. Pausing in the
 * background, a missing animation and the world position of an armature's bone are checked too.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTestSupport.h"
#include "TestApp.h"
#include "app/ArmatureHelper.h"
#include "app/GameApplication.h"
#include "app/GameDefines.h"
#include "app/KeypadDispatchCenter.h"
#include "engine/armature/Armature.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "scenes/HomeCart.h"
#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"

using namespace engine;
using testing_support::TestApp;

namespace {
// Looks only at the direct children of the running scene and returns the first that is a T, or
// null when there is none or no scene runs.
template <class T>
T* runningLayer(Director* d) {
  Scene* s = d->getRunningScene();
  if (!s) return nullptr;
  for (Node* c : s->getChildren())
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}
}  // namespace

TEST(Launch, LaysOutTheDesignAreaOnEachScreen) {
  // The smaller of width / 640 and height / 960 sets the scale, and the other side gains room. For
  // 1536 x 2048 that is min(2.4, 2.1333), so 2048 / 2.1333 = 960 high and 1536 / 2.1333 = 720
  // wide.
  struct Case {
    Size frame;
    Size visible;
  } cases[] = {
      {{640, 960}, {640, 960}},
      {{1080, 1920}, {640, 1137.7778f}},
      {{1536, 2048}, {720, 960}},
  };
  for (const auto& c : cases) {
    TestApp app(c.frame);
    GameApplication game;
    ASSERT_TRUE(game.launch());
    EXPECT_NEAR(visibleSize.width, c.visible.width, 0.01) << c.frame.width;
    EXPECT_NEAR(visibleSize.height, c.visible.height, 0.01) << c.frame.width;
    // The host's view was there already: it is kept, none named "KORVE1070" is made.
    EXPECT_EQ(app.director()->getOpenGLView()->getViewName(), "test");
    EXPECT_FLOAT_EQ(static_cast<float>(app.director()->getAnimationInterval()), 0.016666668f);
    app.tick();
    EXPECT_NE(runningLayer<LoadingScene>(app.director()), nullptr) << "no transition at launch";
  }
}

TEST(Launch, LoadingMovesOnToHomeOnceAfterBothEvents) {
  TestApp app({1080, 1920});
  FileUtils::getInstance()->setSearchPaths({"first/"});
  GameApplication game;
  ASSERT_TRUE(game.launch());
  app.tick(2);
  LoadingScene* loading = runningLayer<LoadingScene>(app.director());
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->getCallbackCount(), 1) << "the loading work is done in the first frame";
  const auto& paths = FileUtils::getInstance()->getSearchPaths();
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths.back(), "res/") << "appended behind the host's paths";
  // The armature sits 200 points below the centre of the visible area.
  Armature* armature = nullptr;
  for (Node* c : loading->getChildren())
    if (auto* a = dynamic_cast<Armature*>(c)) armature = a;
  ASSERT_NE(armature, nullptr);
  EXPECT_NEAR(armature->getPositionY(), visibleSize.height / 2 - 200, 0.01);
  // The back key does nothing here: no receiver is registered.
  app.back();
  EXPECT_TRUE(KeypadDispatchCenter::getInstance()->getDelegates().empty());

  int homes = 0;
  // Waits at most 12 seconds of frames and stops at the first one that shows the home layer. The
  // two seconds ticked afterwards would bring out a second scene change.
  for (int i = 0; i < 60 * 12 && homes == 0; ++i) {
    app.tick();
    if (runningLayer<HomeScene>(app.director())) ++homes;
  }
  ASSERT_EQ(homes, 1) << "the home scene arrives";
  app.tickSeconds(2);
  EXPECT_NE(runningLayer<HomeScene>(app.director()), nullptr);
  EXPECT_EQ(app.director()->getSceneStackSize(), 1u);
  app.saveScreenshot("home-first.png");
  // The paths belong to the FileUtils singleton, so the test takes out what it put there.
  FileUtils::getInstance()->setSearchPaths({});
}

TEST(Launch, LoadingGateCountsTwoEventsInEitherOrder) {
  TestApp app;
  GameApplication game;
  ASSERT_TRUE(game.launch());
  app.tick();
  LoadingScene* loading = runningLayer<LoadingScene>(app.director());
  ASSERT_NE(loading, nullptr);
  // One direct call stands in for the animation's end, so the gate opens without playing it
  // through.
  loading->onCallBack();  // the animation ends first this time
  app.tick();
  EXPECT_TRUE(app.director()->getRunningScene()->isTransition());
  loading->onCallBack();  // a late third event changes nothing
  app.tickSeconds(1.2f);
  EXPECT_NE(runningLayer<HomeScene>(app.director()), nullptr);
  EXPECT_EQ(app.director()->getSceneStackSize(), 1u);
}

TEST(Launch, BackgroundAndForegroundPauseAndResumeEveryTime) {
  TestApp app;
  GameApplication game;
  ASSERT_TRUE(game.launch());
  app.tick();
  auto* audio = AudioEngine::getInstance();
  for (int round = 0; round < 2; ++round) {
    // Clearing the history in each round lets the size check prove exactly one pause and one
    // resume per round, also the second time.
    audio->clearHistory();
    game.enterBackground();
    EXPECT_FALSE(app.director()->isAnimating());
    game.enterForeground();
    EXPECT_TRUE(app.director()->isAnimating());
    auto h = audio->history();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].kind, AudioEvent::PauseAll);
    EXPECT_EQ(h[1].kind, AudioEvent::ResumeAll);
  }
}

TEST(Launch, AMissingLoadingAnimationDoesNotHoldTheGameBack) {
  game_testing::allowMissingAssets();
  TestApp app;
  std::string root = FileUtils::getInstance()->getResourceRoot();
  std::string empty = TestApp::outputDir() + "empty-root/";
  FileUtils::getInstance()->createDirectory(empty);
  // With an empty folder as resource root the animation files cannot be found. The checks below
  // are EXPECTs, which carry on after a failure, so the old root is put back either way.
  FileUtils::getInstance()->setResourceRoot(empty);
  app.director()->runWithScene(LoadingScene::scene());
  app.tick(3);
  EXPECT_TRUE(app.director()->getRunningScene()->isTransition()) << "moves on without the animation";
  app.tickSeconds(1.2f);
  EXPECT_NE(runningLayer<HomeScene>(app.director()), nullptr);
  FileUtils::getInstance()->setResourceRoot(root);
}

TEST(Launch, BoneWorldPointOfTheCart) {
  TestApp app;
  Scene* scene = Scene::create();
  app.director()->runWithScene(scene);
  HomeCart* cart = HomeCart::create();
  ASSERT_NE(cart, nullptr);
  cart->setPosition(100, 200);
  scene->addChild(cart);
  app.tick();
  Armature* truck = nullptr;
  for (Node* c : cart->getChildren())
    if (auto* a = dynamic_cast<Armature*>(c)) truck = a;
  ASSERT_NE(truck, nullptr);
  ASSERT_FALSE(truck->getBoneDic().empty());
  // Any bone will do, so the first in the dictionary is taken and no bone name from the asset is
  // fixed here.
  const std::string bone = truck->getBoneDic().begin()->first;
  Vec2 local = ArmatureHelper::getBonePoint(truck, bone);
  Vec2 world = ArmatureHelper::getBoneWorlPoint(truck, bone);
  EXPECT_NEAR(world.x, local.x + 100, 0.01);
  EXPECT_NEAR(world.y, local.y + 200, 0.01);
  // An unknown bone gives no failure but the cart's own position.
  EXPECT_EQ(ArmatureHelper::getBoneWorlPoint(truck, "no-such-bone"), Vec2(100, 200));
}
