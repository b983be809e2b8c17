#include <gtest/gtest.h>

#include <thread>

#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {
void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

struct Recorder : Node {
  std::vector<std::string>* log = nullptr;
  std::string id;
  static Recorder* make(std::vector<std::string>* l, const std::string& id) {
    auto* r = createObject<Recorder>();
    r->log = l;
    r->id = id;
    return r;
  }
  void onEnter() override { Node::onEnter(); log->push_back(id + ":enter"); }
  void onEnterTransitionDidFinish() override { Node::onEnterTransitionDidFinish(); log->push_back(id + ":didFinish"); }
  void onExitTransitionDidStart() override { log->push_back(id + ":willExit"); Node::onExitTransitionDidStart(); }
  void onExit() override { log->push_back(id + ":exit"); Node::onExit(); }
  void cleanup() override { log->push_back(id + ":cleanup"); Node::cleanup(); }
};
}  // namespace

TEST(Node, TransformsWithAnchorScaleAndClockwiseRotation) {
  RefPtr<Node> parent = Node::create();
  parent->setPosition(100, 50);
  parent->setScale(2);
  Node* child = Node::create();
  child->setContentSize(Size(20, 10));
  child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  child->setPosition(10, 10);
  parent->addChild(child);
  // The anchor lands on the position.
  expectNear(child->convertToWorldSpace(Vec2(10, 5)), Vec2(120, 70));
  expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), Vec2(120, 70));
  expectNear(child->convertToNodeSpace(Vec2(120, 70)), Vec2(10, 5));
  // 90 degrees clockwise turns +x into -y.
  child->setRotation(90);
  Vec2 w = child->convertToWorldSpaceAR(Vec2(5, 0));
  expectNear(w, Vec2(120, 60));
  Rect box = child->getBoundingBox();
  EXPECT_NEAR(box.size.width, 10, 1e-3);
  EXPECT_NEAR(box.size.height, 20, 1e-3);
  expectNear(box.origin, Vec2(5, 0));
  // Ignoring the anchor keeps the origin on the position.
  RefPtr<Node> layer = Layer::create();
  layer->setContentSize(Size(100, 100));
  layer->setPosition(5, 5);
  expectNear(layer->convertToWorldSpace(Vec2::ZERO), Vec2(5, 5));
}

TEST(Node, ChildrenOrderTagsNamesAndCascade) {
  RefPtr<Node> root = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  root->addChild(a, 1, 7);
  root->addChild(b, 0, "bee");
  root->addChild(c, 1);
  root->sortAllChildren();
  ASSERT_EQ(root->getChildrenCount(), 3u);
  EXPECT_EQ(root->getChildren()[0], b);
  EXPECT_EQ(root->getChildren()[1], a);  // equal z keeps insertion order
  EXPECT_EQ(root->getChildren()[2], c);
  EXPECT_EQ(root->getChildByTag(7), a);
  EXPECT_EQ(root->getChildByName("bee"), b);
  a->setLocalZOrder(-1);
  root->sortAllChildren();
  EXPECT_EQ(root->getChildren()[0], a);

  root->setCascadeOpacityEnabled(true);
  root->setOpacity(128);
  EXPECT_EQ(a->getDisplayedOpacity(), 128);
  a->setOpacity(128);
  EXPECT_EQ(a->getDisplayedOpacity(), 64);
  root->setCascadeColorEnabled(true);
  root->setColor(Color3B(255, 0, 128));
  EXPECT_EQ(b->getDisplayedColor(), Color3B(255, 0, 128));

  RefPtr<Node> userObject = Node::create();
  b->setUserObject(userObject);
  EXPECT_EQ(userObject->getReferenceCount(), 3u);  // pool, RefPtr, node
  b->removeFromParent();
  EXPECT_EQ(root->getChildByName("bee"), nullptr);
  EXPECT_EQ(b->getParent(), nullptr);
}

TEST(Node, LifecycleOrderAndCleanup) {
  std::vector<std::string> log;
  RefPtr<Scene> scene = Scene::create();
  Recorder* parent = Recorder::make(&log, "p");
  Recorder* child = Recorder::make(&log, "c");
  parent->addChild(child);
  scene->addChild(parent);
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
  EXPECT_EQ(log, (std::vector<std::string>{"c:enter", "p:enter", "c:didFinish", "p:didFinish"}));
  EXPECT_TRUE(child->isRunning());
  log.clear();
  parent->removeFromParentAndCleanup(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p:willExit", "c:willExit", "p:exit", "c:exit", "p:cleanup", "c:cleanup"}));
  EXPECT_FALSE(child->isRunning());
  // Adding to a running parent enters at once.
  log.clear();
  Recorder* late = Recorder::make(&log, "late");
  scene->addChild(late);
  EXPECT_EQ(log, (std::vector<std::string>{"late:enter", "late:didFinish"}));
  scene->onExit();
  scene->cleanup();
}

namespace {
struct CountingAction : ActionInterval {
  int updates = 0;
  float lastT = -1;
  std::function<void()> onUpdate;
  static CountingAction* make(float d) {
    auto* a = new CountingAction();
    a->initWithDuration(d);
    a->autorelease();
    return a;
  }
  CountingAction* clone() const override { return make(_duration); }
  void update(float t) override {
    ++updates;
    lastT = t;
    if (onUpdate) onUpdate();
  }
};
}  // namespace

TEST(Scheduler, ActionsRunOnlyWhileRunningAndSurviveSelfRemoval) {
  Director* d = Director::getInstance();
  RefPtr<Scene> scene = Scene::create();
  Node* node = Node::create();
  scene->addChild(node);
  auto* action = CountingAction::make(0.1f);
  node->runAction(action);
  for (int i = 0; i < 3; ++i) d->getScheduler()->update(1 / 60.f);
  EXPECT_EQ(action->updates, 0) << "paused until the node runs";
  scene->onEnter();
  for (int i = 0; i < 10; ++i) d->getScheduler()->update(1 / 60.f);
  EXPECT_FLOAT_EQ(action->lastT, 1.0f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

  // A node removed by its own action stays alive until the step returns.
  RefPtr<Node> victim = Node::create();
  scene->addChild(victim);
  auto* killer = CountingAction::make(1.0f);
  Node* raw = victim.get();
  killer->onUpdate = [raw, killer] {
    raw->removeFromParentAndCleanup(true);
    EXPECT_EQ(killer->getTarget(), raw);
  };
  victim->runAction(killer);
  victim = nullptr;  // only the parent and the action manager hold it now
  d->getScheduler()->update(1 / 60.f);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  scene->onExit();
  scene->cleanup();
}

TEST(Scheduler, TimersRepeatDelayAndOnce) {
  Scheduler s;
  int every = 0, once = 0, limited = 0;
  int target = 0;
  s.schedule([&](float) { ++every; }, &target, 0.0f, false, "every");
  s.schedule([&](float) { ++once; }, &target, 0.0f, 0, 0.5f, false, "once");
  s.schedule([&](float) { ++limited; }, &target, 0.1f, 2, 0.0f, false, "limited");
  for (int i = 0; i < 120; ++i) s.update(1 / 60.f);
  EXPECT_GE(every, 119);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(limited, 3);  // the first run and two repeats
  EXPECT_TRUE(s.isScheduled("every", &target));
  EXPECT_FALSE(s.isScheduled("once", &target));
  s.pauseTarget(&target);
  int before = every;
  s.update(1 / 60.f);
  EXPECT_EQ(every, before);
  s.resumeTarget(&target);
  // A timer that unschedules itself inside its callback.
  s.schedule([&](float) { s.unschedule("every", &target); }, &target, 0.0f, false, "stopper");
  s.update(1 / 60.f);
  s.update(1 / 60.f);
  s.update(1 / 60.f);
  EXPECT_FALSE(s.isScheduled("every", &target));
}

TEST(Scheduler, MainThreadQueueFromOtherThreads) {
  Scheduler s;
  int ran = 0;
  std::thread t([&] {
    for (int i = 0; i < 100; ++i) s.performFunctionInMainThread([&] { ++ran; });
  });
  t.join();
  EXPECT_EQ(ran, 0);
  s.drainMainThreadQueue();
  EXPECT_EQ(ran, 100);
}
