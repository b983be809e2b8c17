/*
 * Checks scene switching against a live director: which transition class an integer kind gives,
 * and what replace, push and pop to root do to the running scene and the stack. The kind of a
 * transition has to be read one frame after the call, while the transition is itself the running
 * scene. Waiting 1.1 seconds or more then passes its one-second duration and leaves the plain
 * scene.
 */
#include <gtest/gtest.h>

#include "TestApp.h"
#include "app/SceneManager.h"
#include "engine/actions/Transitions.h"

using namespace engine;

namespace {
struct PlainLayer : Layer {
  SCENE_FACTORIES(PlainLayer)
  static int made;
  bool init() override {
    ++made;
    return Layer::init();
  }
};
int PlainLayer::made = 0;

// Its init fails, so create has no layer to return, while scene still has to return a usable
// scene.
struct FailingLayer : Layer {
  SCENE_FACTORIES(FailingLayer)
  bool init() override { return false; }
};

// True while the running scene is a T, which makes it a test of the current transition's class.
template <class T>
bool runningIs(Director* d) {
  return dynamic_cast<T*>(d->getRunningScene()) != nullptr;
}
}  // namespace

TEST(SceneSwitching, TransitionKinds) {
  testing_support::TestApp app;
  // Kinds 1 and 2 share a class, so this table cannot tell them apart. 42 stands for a kind
  // outside 0 to 8, which falls back to the fade.
  struct Case {
    int type;
    bool (*check)(Scene*);
  } cases[] = {
      {0, [](Scene* s) { return dynamic_cast<TransitionFade*>(s) != nullptr; }},
      {1, [](Scene* s) { return dynamic_cast<TransitionPageTurn*>(s) != nullptr; }},
      {2, [](Scene* s) { return dynamic_cast<TransitionPageTurn*>(s) != nullptr; }},
      {3, [](Scene* s) { return dynamic_cast<TransitionSplitRows*>(s) != nullptr; }},
      {4, [](Scene* s) { return dynamic_cast<TransitionSplitCols*>(s) != nullptr; }},
      {5, [](Scene* s) { return dynamic_cast<TransitionTurnOffTiles*>(s) != nullptr; }},
      {6, [](Scene* s) { return dynamic_cast<TransitionMoveInR*>(s) != nullptr; }},
      {7, [](Scene* s) { return dynamic_cast<TransitionMoveInT*>(s) != nullptr; }},
      {8, [](Scene* s) { return dynamic_cast<TransitionMoveInB*>(s) != nullptr; }},
      {42, [](Scene* s) { return dynamic_cast<TransitionFade*>(s) != nullptr; }},
  };
  // A transition leads from the running scene to the new one, so a scene has to be running before
  // one is built.
  app.director()->runWithScene(Scene::create());
  app.tick();
  for (const auto& c : cases) {
    Scene* t = SceneManager::createTransitionScene(PlainLayer::scene(), c.type);
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_TRUE(c.check(t)) << "kind " << c.type;
    EXPECT_FLOAT_EQ(static_cast<TransitionScene*>(t)->getDuration(), 1.0f);
  }
}

TEST(SceneSwitching, ReplaceAlwaysFadesAndPushKeepsItsKind) {
  testing_support::TestApp app;
  Director* d = app.director();
  // The first call starts the stack, with the transition that was asked for.
  SceneManager::replaceTheScene<PlainLayer>(true, 5);
  app.tick();
  EXPECT_TRUE(runningIs<TransitionFade>(d)) << "kind 5 still fades through white";
  app.tickSeconds(1.1f);
  EXPECT_FALSE(d->getRunningScene()->isTransition());
  // Without a transition a replacement is immediate.
  Scene* before = d->getRunningScene();
  SceneManager::replaceTheScene<PlainLayer>(false, -1);
  app.tick();
  // The old scene may already be deleted here, so its pointer is compared and not followed.
  EXPECT_NE(d->getRunningScene(), before);
  EXPECT_FALSE(d->getRunningScene()->isTransition());
  SceneManager::pushTheScene<PlainLayer>(3);
  app.tick();
  EXPECT_TRUE(runningIs<TransitionSplitRows>(d));
  app.tickSeconds(1.1f);
  EXPECT_EQ(d->getSceneStackSize(), 2u);
  SceneManager::pushTheScene<PlainLayer>(42);
  app.tick();
  EXPECT_TRUE(runningIs<TransitionFade>(d));
  app.tickSeconds(1.1f);
  // Pop to the root then a replacement leaves exactly the new scene.
  SceneManager::popToRootScene();
  // No frame passes between the pop and the replacement. The stack is three deep before them, the
  // pop takes it to the root, and the replacement then swaps that root, leaving one scene.
  SceneManager::replaceTheScene<PlainLayer>(true, -1);
  app.tickSeconds(1.2f);
  EXPECT_EQ(d->getSceneStackSize(), 1u);
  EXPECT_FALSE(d->getRunningScene()->isTransition());
}

TEST(SceneSwitching, AFailedLayerGivesAnEmptyScene) {
  testing_support::TestApp app;
  Scene* s = FailingLayer::scene();
  ASSERT_NE(s, nullptr);
  // The failed layer is left out of the scene, so a caller that needs the layer has to look for it
  // and not rely on the scene being non-null.
  EXPECT_EQ(s->getChildrenCount(), 0u);
  EXPECT_EQ(FailingLayer::create(), nullptr);
}
