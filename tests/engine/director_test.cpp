/*
 * Steps the shared director through scene changes one frame at a time and checks the order of
 * scene callbacks. Logging scenes append their id and a mark to the fixture's log: + for enter, -
 * for exit, ~ for cleanup. Tests ask for a change, call frame() and then look at the log, the
 * stack size or their counters. TearDown resets the director while the log member still exists.
 */
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {
struct LoggingScene : Scene {
  std::vector<std::string>* log = nullptr;
  std::string id;
  static LoggingScene* make(std::vector<std::string>* l, const std::string& id) {
    auto* s = createObject<LoggingScene>();
    s->log = l;
    s->id = id;
    return s;
  }
  void onEnter() override { Scene::onEnter(); log->push_back(id + "+"); }
  void onExit() override { log->push_back(id + "-"); Scene::onExit(); }
  void cleanup() override { log->push_back(id + "~"); Scene::cleanup(); }
};

struct DirectorFixture : ::testing::Test {
  Director* d = Director::getInstance();
  std::vector<std::string> log;
  void TearDown() override { d->reset(); }
  void frame() { d->mainLoop(1 / 60.f); }
};
}  // namespace

TEST_F(DirectorFixture, ReplacePushPopAndPopToRoot) {
  d->runWithScene(LoggingScene::make(&log, "A"));
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"A+"}));
  d->pushScene(LoggingScene::make(&log, "B"));
  frame();
  EXPECT_EQ(d->getSceneStackSize(), 2u);
  d->replaceScene(LoggingScene::make(&log, "C"));
  frame();
  d->pushScene(LoggingScene::make(&log, "D"));
  frame();
  d->popScene();
  frame();
  // Replacing B gives B~ since it leaves the stack; pushing D only stops C, so C has no ~ and
  // enters again when D is popped.
  EXPECT_EQ(log, (std::vector<std::string>{"A+", "A-", "B+", "B-", "B~", "C+", "C-", "D+", "D-", "D~", "C+"}));
  log.clear();
  d->pushScene(LoggingScene::make(&log, "E"));
  frame();
  d->popToRootScene();
  frame();
  EXPECT_EQ(d->getSceneStackSize(), 1u);
  // The stack is A, C, E. C was already stopped by the push, so it only gets ~, before E stops and
  // A enters.
  EXPECT_EQ(log, (std::vector<std::string>{"C-", "E+", "C~", "E-", "E~", "A+"}));
  EXPECT_EQ(static_cast<LoggingScene*>(d->getRunningScene())->id, "A");
}

TEST_F(DirectorFixture, StoppedLoopStillDrainsTheMainThreadQueue) {
  d->runWithScene(Scene::create());
  frame();
  int ticks = 0, queued = 0;
  d->getRunningScene()->schedule([&](float) { ++ticks; }, "tick");
  d->stopAnimation();
  d->getScheduler()->performFunctionInMainThread([&] { ++queued; });
  frame();
  frame();
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(queued, 1);
  d->startAnimation();
  frame();
  frame();
  EXPECT_GT(ticks, 0);
}

TEST_F(DirectorFixture, EndCleansUpAtTheNextFrame) {
  bool ended = false;
  d->onEnd = [&] { ended = true; };
  d->runWithScene(LoggingScene::make(&log, "A"));
  frame();
  d->end();
  EXPECT_FALSE(ended);
  frame();
  EXPECT_TRUE(ended);
  EXPECT_EQ(d->getRunningScene(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"A+", "A-", "A~"}));
  // The callback refers to a local variable and the director outlives the test, so it must be
  // cleared here.
  d->onEnd = nullptr;
}
