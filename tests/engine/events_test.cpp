/*
 * Sends touches, keys, custom events and notifications and checks which listeners hear them and in
 * what order. Listeners append short strings to a shared list that the tests compare with the
 * expected calls. Scene graph listeners are ordered by their node and skipped while it is not
 * running, so the fixture enters its scene by hand before nodes are added. The dispatcher belongs
 * to the director and outlives the fixture.
 */
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
// A running scene with helpers to add touchable nodes.
struct EventsFixture : ::testing::Test {
  RefPtr<Scene> scene;
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  std::vector<std::string> calls;

  void SetUp() override {
    scene = Scene::create();
    scene->onEnter();
  }
  void TearDown() override {
    scene->onExit();
    scene->cleanup();
    // The callbacks hold the fixture's this pointer, so none may stay in the shared dispatcher.
    dispatcher->removeAllEventListeners();
  }
  EventListenerTouchOneByOne* listen(Node* node, const std::string& id, bool claim, bool swallow) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The return value claims the touch; a listener that declines hears nothing more of it. The
    // position is not compared with the node here, so a tap anywhere can be claimed.
    l->onTouchBegan = [this, id, claim](Touch*, Event*) { calls.push_back(id + ":began"); return claim; };
    l->onTouchMoved = [this, id](Touch*, Event*) { calls.push_back(id + ":moved"); };
    l->onTouchEnded = [this, id](Touch*, Event*) { calls.push_back(id + ":ended"); };
    l->onTouchCancelled = [this, id](Touch*, Event*) { calls.push_back(id + ":cancelled"); };
    dispatcher->addEventListenerWithSceneGraphPriority(l, node);
    return l;
  }
  void tap(Vec2 p) {
    dispatcher->dispatchTouch(EventTouch::EventCode::BEGAN, 0, p);
    dispatcher->dispatchTouch(EventTouch::EventCode::MOVED, 0, p + Vec2(3, 4));
    dispatcher->dispatchTouch(EventTouch::EventCode::ENDED, 0, p + Vec2(3, 4));
  }
};
}  // namespace

TEST_F(EventsFixture, FrontNodeFirstAndSwallowing) {
  Node* back = Node::create();
  Node* front = Node::create();
  scene->addChild(front, 2);
  scene->addChild(back, 1);
  // The back node is added last and listens first, so neither order can put the front node first;
  // only its higher z value of 2 does.
  listen(back, "back", true, false);
  listen(front, "front", true, true);
  tap(Vec2(1, 1));
  EXPECT_EQ(calls, (std::vector<std::string>{"front:began", "front:moved", "front:ended"}));
}

TEST_F(EventsFixture, OnlyClaimedTouchesGetTheRestAndFixedPrioritiesWrapTheGraph) {
  Node* a = Node::create();
  scene->addChild(a);
  listen(a, "graph", false, true);  // declines the touch
  auto* first = EventListenerTouchOneByOne::create();
  first->onTouchBegan = [this](Touch*, Event*) { calls.push_back("fixed-1"); return false; };
  dispatcher->addEventListenerWithFixedPriority(first, -1);
  auto* last = EventListenerTouchOneByOne::create();
  last->onTouchBegan = [this](Touch* t, Event*) {
    calls.push_back("fixed+1");
    return true;
  };
  last->onTouchMoved = [this](Touch* t, Event*) {
    // The move goes to (13, 14): the start stays at (10, 10) and the delta is (3, 4).
    EXPECT_EQ(t->getStartLocation(), Vec2(10, 10));
    EXPECT_EQ(t->getDelta(), Vec2(3, 4));
    calls.push_back("fixed+1:moved");
  };
  dispatcher->addEventListenerWithFixedPriority(last, 1);
  tap(Vec2(10, 10));
  // Negative priority comes before the graph and positive after it. The graph listener is set to
  // swallow but declines the touch, so the last one still gets it; that one has no end callback,
  // hence no entry for the end.
  EXPECT_EQ(calls, (std::vector<std::string>{"fixed-1", "graph:began", "fixed+1", "fixed+1:moved"}));
}

TEST_F(EventsFixture, ListenersOfNodesNotRunningGetNothing) {
  RefPtr<Node> detached = Node::create();
  listen(detached, "detached", true, true);
  Node* paused = Node::create();
  scene->addChild(paused);
  listen(paused, "paused", true, true);
  paused->pause();
  tap(Vec2::ZERO);
  EXPECT_TRUE(calls.empty());
  paused->resume();
  tap(Vec2::ZERO);
  EXPECT_EQ(calls.front(), "paused:began");
}

TEST_F(EventsFixture, RemovingListenersAndNodesDuringDispatchIsSafe) {
  Node* front = Node::create();
  Node* back = Node::create();
  scene->addChild(back, 0);
  scene->addChild(front, 1);
  EventListenerTouchOneByOne* backListener = listen(back, "back", true, true);
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&, front](Touch*, Event*) {
    calls.push_back("front:began");
    dispatcher->removeEventListener(backListener);
    front->removeFromParent();  // the node is kept alive for this call
    // The tree let go of the node one line up, so the one reference left is the dispatcher's own
    // for the length of this call.
    EXPECT_EQ(front->getReferenceCount(), 1u);
    return false;
  };
  dispatcher->addEventListenerWithSceneGraphPriority(l, front);
  // Otherwise the pool's reference would still be counted and the check for 1 in the callback
  // would fail.
  AutoreleasePool::getInstance()->clear();  // only the tree holds the nodes now
  tap(Vec2::ZERO);
  EXPECT_EQ(calls, (std::vector<std::string>{"front:began"}));
}

TEST_F(EventsFixture, RemovedClaimingListenerGetsNoEnd) {
  Node* n = Node::create();
  scene->addChild(n);
  EventListenerTouchOneByOne* l = listen(n, "n", true, true);
  dispatcher->dispatchTouch(EventTouch::EventCode::BEGAN, 0, Vec2::ZERO);
  dispatcher->removeEventListener(l);
  dispatcher->dispatchTouch(EventTouch::EventCode::ENDED, 0, Vec2::ZERO);
  EXPECT_EQ(calls, (std::vector<std::string>{"n:began"}));
}

TEST_F(EventsFixture, KeyboardCustomAndNotifications) {
  Node* n = Node::create();
  scene->addChild(n);
  auto* keys = EventListenerKeyboard::create();
  keys->onKeyReleased = [this](int code, Event*) { calls.push_back("released " + std::to_string(code)); };
  dispatcher->addEventListenerWithFixedPriority(keys, 1);
  auto* e = new EventKeyboard(kKeyCodeBack, false);
  dispatcher->dispatchEvent(e);
  // The event was made with new, so the test gives up its own reference.
  e->release();
  dispatcher->addCustomEventListener("ping", [this](EventCustom* ev) {
    calls.push_back("ping " + std::to_string(*static_cast<int*>(ev->getUserData())));
  });
  int payload = 3;
  // The listener reads the pointer during this call, so the address of a local variable will do.
  dispatcher->dispatchCustomEvent("ping", &payload);
  dispatcher->dispatchCustomEvent("other", &payload);

  auto* center = NotificationCenter::getInstance();
  // Only the address serves, as the observer's identity; the value is not read.
  int target = 0;
  center->addObserver(&target, [this](Ref* obj) { calls.push_back(obj ? "note+obj" : "note"); }, "n1");
  center->postNotification("n1");
  center->postNotification("n1", n);
  center->removeObserver(&target, "n1");
  center->postNotification("n1");
  center->addObserver(&target, [](Ref*) {}, "a");
  center->addObserver(&target, [](Ref*) {}, "b");
  // n1 was removed above, so only a and b are counted.
  EXPECT_EQ(center->removeAllObservers(&target), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"released 6", "ping 3", "note", "note+obj"}));
}
