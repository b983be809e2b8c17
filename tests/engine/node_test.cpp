/*
 * Checks nodes and the scheduler directly, without a window: transforms, child order, inherited
 * colour and opacity, lifecycle calls, actions, timers and the main-thread queue. Nothing advances
 * by itself, so the tests call the enter, exit and cleanup hooks and the scheduler's update by
 * hand, in the order a running scene would see them. Small recording types derived from nodes and
 * actions note each call, and the tests compare those notes with the expected order or count.
 * Roots are held by RefPtr, while children are mostly raw pointers kept alive by their parent or
 * the autorelease pool.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {
// The tolerance absorbs the rounding of sines, cosines and matrix products.
void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

// Logs the lifecycle calls so that their order in a tree can be compared. On entering it logs
// after the base call, on leaving before it. The base call passes the event on to the children, so
// children come first on the way in and parents first on the way out; moving a push_back to the
// other side would change the expected logs.
struct Recorder : Node {
  // Borrowed, and used without a null check, so `make` sets it before the node can enter. The
  // vector must outlive the node.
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

// The anchor of the 20 x 10 child is its point (10, 5), which sits at the child's position (10,
// 10). The parent doubles that to (20, 20) and adds (100, 50), giving (120, 70).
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
  // The AR variant measures from the anchor instead of the lower left corner, so zero here is the
  // same spot as (10, 5) above.
  expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), Vec2(120, 70));
  expectNear(child->convertToNodeSpace(Vec2(120, 70)), Vec2(10, 5));
  // 90 degrees clockwise turns +x into -y.
  child->setRotation(90);
  // Turned clockwise, (5, 0) becomes (0, -5). The parent's scale makes it (0, -10), which is added
  // to the anchor's place (120, 70).
  Vec2 w = child->convertToWorldSpaceAR(Vec2(5, 0));
  expectNear(w, Vec2(120, 60));
  // The box is in the parent's space, so the parent's scale of 2 does not count: 20 x 10 turned on
  // its side is 10 x 20, centred on (10, 10), with its origin at (5, 0).
  Rect box = child->getBoundingBox();
  EXPECT_NEAR(box.size.width, 10, 1e-3);
  EXPECT_NEAR(box.size.height, 20, 1e-3);
  expectNear(box.origin, Vec2(5, 0));
  // Ignoring the anchor keeps the origin on the position.
  RefPtr<Node> layer = Layer::create();
  layer->setContentSize(Size(100, 100));
  layer->setPosition(5, 5);
  // If a middle anchor counted, the origin of this 100 x 100 layer would be at (-45, -45) instead.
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
  // The order is read only after an explicit sort, here and again after the z change below.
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

  // Cascading is switched on at the root alone and reaches the children from there. A child shows
  // the product of both values: 128 * 128 / 255 is 64 after dropping the fraction.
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
  // The parent lets go of b here, but the autorelease pool still holds it, so the checks below may
  // keep using the pointer.
  b->removeFromParent();
  EXPECT_EQ(root->getChildByName("bee"), nullptr);
  EXPECT_EQ(b->getParent(), nullptr);
}

TEST(Node, LifecycleOrderAndCleanup) {
  // Declared before the scene and therefore destroyed after it, so that recorders can still write
  // to it while the scene goes away.
  std::vector<std::string> log;
  RefPtr<Scene> scene = Scene::create();
  Recorder* parent = Recorder::make(&log, "p");
  Recorder* child = Recorder::make(&log, "c");
  parent->addChild(child);
  scene->addChild(parent);
  // No director runs this scene, so the test plays that role: first enter, then the end of the
  // transition.
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
  EXPECT_EQ(log, (std::vector<std::string>{"c:enter", "p:enter", "c:didFinish", "p:didFinish"}));
  EXPECT_TRUE(child->isRunning());
  log.clear();
  // Removal goes over the whole subtree three times, once for each phase, so c gets its willExit
  // before p gets its exit.
  parent->removeFromParentAndCleanup(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p:willExit", "c:willExit", "p:exit", "c:exit", "p:cleanup", "c:cleanup"}));
  EXPECT_FALSE(child->isRunning());
  // Adding to a running parent enters at once.
  log.clear();
  Recorder* late = Recorder::make(&log, "late");
  scene->addChild(late);
  // The scene has already finished entering, so the late child receives both calls within
  // addChild.
  EXPECT_EQ(log, (std::vector<std::string>{"late:enter", "late:didFinish"}));
  scene->onExit();
  scene->cleanup();
}

namespace {
// An action that counts its updates and keeps the last progress value, which reaches 1 at the end
// of the duration. A `lastT` of -1 means it was never updated.
struct CountingAction : ActionInterval {
  int updates = 0;
  float lastT = -1;
  std::function<void()> onUpdate;
  static CountingAction* make(float d) {
    // The reference from `new` passes to the autorelease pool, so the caller gets a pointer it
    // does not own but can read during the test.
    auto* a = new CountingAction();
    a->initWithDuration(d);
    a->autorelease();
    return a;
  }
  // Takes over only the duration; the counters and the `onUpdate` hook start afresh.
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
  // The action is already attached, but its node has not entered, so these steps must not reach
  // it.
  for (int i = 0; i < 3; ++i) d->getScheduler()->update(1 / 60.f);
  EXPECT_EQ(action->updates, 0) << "paused until the node runs";
  scene->onEnter();
  // Ten steps of 1/60 make about 0.167 seconds, more than the 0.1 the action lasts. It must finish
  // with exactly 1 and then leave the node by itself.
  for (int i = 0; i < 10; ++i) d->getScheduler()->update(1 / 60.f);
  EXPECT_FLOAT_EQ(action->lastT, 1.0f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

  // A node removed by its own action stays alive until the step returns.
  RefPtr<Node> victim = Node::create();
  scene->addChild(victim);
  auto* killer = CountingAction::make(1.0f);
  // The callback captures plain pointers. A RefPtr in it would be one more owner and hide a node
  // that is let go too early.
  Node* raw = victim.get();
  killer->onUpdate = [raw, killer] {
    raw->removeFromParentAndCleanup(true);
    // The removal has just happened inside the action's own update, yet the action must still know
    // its target until that update returns.
    EXPECT_EQ(killer->getTarget(), raw);
  };
  victim->runAction(killer);
  victim = nullptr;  // only the parent and the action manager hold it now
  d->getScheduler()->update(1 / 60.f);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  scene->onExit();
  scene->cleanup();
}

// Uses a scheduler of its own, whose time moves only through the update calls below.
TEST(Scheduler, TimersRepeatDelayAndOnce) {
  Scheduler s;
  int every = 0, once = 0, limited = 0;
  // Any address will do as a target: a timer is found by this address together with its key.
  int target = 0;
  s.schedule([&](float) { ++every; }, &target, 0.0f, false, "every");
  // The numbers are interval, repeats and delay: one run with no repeats, after half a second.
  s.schedule([&](float) { ++once; }, &target, 0.0f, 0, 0.5f, false, "once");
  s.schedule([&](float) { ++limited; }, &target, 0.1f, 2, 0.0f, false, "limited");
  // Two seconds in all, enough for the delay of 0.5 and for three runs 0.1 apart.
  for (int i = 0; i < 120; ++i) s.update(1 / 60.f);
  // Leaves room for one step in which the timer does not fire.
  EXPECT_GE(every, 119);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(limited, 3);  // the first run and two repeats
  EXPECT_TRUE(s.isScheduled("every", &target));
  // A timer that has used up its runs takes itself off the scheduler.
  EXPECT_FALSE(s.isScheduled("once", &target));
  s.pauseTarget(&target);
  int before = every;
  s.update(1 / 60.f);
  EXPECT_EQ(every, before);
  s.resumeTarget(&target);
  // A timer that unschedules itself inside its callback.
  s.schedule([&](float) { s.unschedule("every", &target); }, &target, 0.0f, false, "stopper");
  // "stopper" takes "every" off the same target in the middle of an update. It stays scheduled
  // itself, so later updates ask again for a key that is already gone, which must do no harm.
  s.update(1 / 60.f);
  s.update(1 / 60.f);
  s.update(1 / 60.f);
  EXPECT_FALSE(s.isScheduled("every", &target));
}

// The other thread only queues the functions. They all run in the draining thread, which is why
// `ran` can be a plain int.
TEST(Scheduler, MainThreadQueueFromOtherThreads) {
  Scheduler s;
  int ran = 0;
  std::thread t([&] {
    for (int i = 0; i < 100; ++i) s.performFunctionInMainThread([&] { ++ran; });
  });
  // Joining first makes sure all 100 functions are queued, and that the zero below means queued
  // but not run.
  t.join();
  EXPECT_EQ(ran, 0);
  s.drainMainThreadQueue();
  EXPECT_EQ(ran, 100);
}

namespace {
// The world transform worked out from scratch, ancestor by ancestor.
Mat4 worldFromScratch(const Node* n) {
  // Each ancestor is multiplied on from the left, nearest first, so a point passes through the
  // node's own transform before its parent's. No kept world transform is used, which makes the
  // result a fair yardstick.
  Mat4 t = n->getNodeToParentTransform();
  for (const Node* p = n->getParent(); p; p = p->getParent()) t = p->getNodeToParentTransform() * t;
  return t;
}

void expectSameTransform(const Mat4& a, const Mat4& b) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-3f) << "element " << i;
}

// Keeps a copy of the transform of every draw, so later changes cannot alter earlier entries. It
// ignores the renderer, which lets a test pass null.
struct DrawRecorder : Node {
  std::vector<Mat4> drawnWith;
  void draw(Renderer*, const Mat4& transform, uint32_t) override { drawnWith.push_back(transform); }
};
}  // namespace

// Applies each change to the node, its parent and the root in turn, always asking the lowest node,
// so a change higher up has to invalidate what descendants have kept.
TEST(Node, WorldTransformFollowsEveryChangeOfTheNodeOrItsAncestors) {
  struct Case {
    const char* name;
    std::function<void(Node*)> change;
  } cases[] = {
      {"position", [](Node* n) { n->setPosition(33, -7); }},
      {"position x", [](Node* n) { n->setPositionX(12); }},
      {"position z", [](Node* n) { n->setPositionZ(4); }},
      {"rotation", [](Node* n) { n->setRotation(30); }},
      {"3D rotation", [](Node* n) { n->setRotation3D(Vec3(20, 40, 10)); }},
      {"scale", [](Node* n) { n->setScale(1.5f); }},
      {"scale x", [](Node* n) { n->setScaleX(-1); }},
      {"scale y", [](Node* n) { n->setScaleY(0.25f); }},
      {"skew x", [](Node* n) { n->setSkewX(15); }},
      {"skew y", [](Node* n) { n->setSkewY(-10); }},
      {"anchor", [](Node* n) { n->setAnchorPoint(Vec2(0.25f, 1)); }},
      {"content size", [](Node* n) { n->setContentSize(Size(80, 30)); }},
      {"ignore anchor", [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
  };
  for (const Case& c : cases) {
    for (int level = 0; level < 3; ++level) {
      SCOPED_TRACE(std::string(c.name) + " of " + (level == 0 ? "the node" : level == 1 ? "its parent" : "the root"));
      RefPtr<Node> root = Node::create();
      Node* parent = Node::create();
      Node* node = Node::create();
      root->addChild(parent);
      parent->addChild(node);
      // The size and the middle anchor matter: with a size of zero, a new anchor would move
      // nothing and the inequality check below would fail.
      for (Node* n : {root.get(), parent, node}) {
        n->setContentSize(Size(40, 20));
        n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        n->setPosition(10, 20);
        n->setRotation(15);
      }
      // This read fills the kept value. Without it the later read would be computed fresh and
      // could not show a missed invalidation. It is copied, so the change cannot alter it.
      const Mat4 before = node->getNodeToWorldTransform();  // now kept
      Node* changed = level == 0 ? node : level == 1 ? parent : root.get();
      c.change(changed);
      const Mat4 after = node->getNodeToWorldTransform();
      expectSameTransform(after, worldFromScratch(node));
      // Proves that the change had an effect at all; otherwise a stale transform would pass the
      // comparison above.
      EXPECT_NE(std::vector<float>(before.m, before.m + 16), std::vector<float>(after.m, after.m + 16));
      // Hit tests go the other way through the same transform (in the plane).
      if (std::string(c.name) != "3D rotation")
        expectNear(node->convertToNodeSpace(node->convertToWorldSpace(Vec2(3, 4))), Vec2(3, 4));
    }
  }
}

// Asks the child rather than the moved node, so each change of parent has to reach one level
// further down. The child's own (1, 1) is added to whatever the current parent contributes.
TEST(Node, WorldTransformFollowsANewParent) {
  RefPtr<Node> a = Node::create();
  RefPtr<Node> b = Node::create();
  a->setPosition(100, 0);
  b->setPosition(0, 200);
  RefPtr<Node> node = Node::create();
  Node* child = Node::create();
  node->addChild(child);
  child->setPosition(1, 1);
  a->addChild(node);
  expectNear(child->convertToWorldSpace(Vec2::ZERO), Vec2(101, 1));
  node->removeFromParent();
  // Removed: its own space.
  expectNear(child->convertToWorldSpace(Vec2::ZERO), Vec2(1, 1));
  b->addChild(node);
  expectNear(child->convertToWorldSpace(Vec2::ZERO), Vec2(1, 201));
  // A parent set directly (render textures hold their sprite that way).
  node->removeFromParent();
  // This does not enter the node in a's list of children, so the link is taken back with
  // setParent(nullptr) rather than by removal.
  node->setParent(a.get());
  expectNear(child->convertToWorldSpace(Vec2::ZERO), Vec2(101, 1));
  node->setParent(nullptr);
  expectNear(child->convertToWorldSpace(Vec2::ZERO), Vec2(1, 1));
  // A parent that goes away while the child lives on.
  auto* c = new Node();  // not autoreleased: its release below destroys it
  c->setPosition(0, 50);
  c->addChild(node);
  expectNear(child->convertToWorldSpace(Vec2::ZERO), Vec2(1, 51));
  // Drops the last reference to c. Its destruction has to clear the node's parent pointer, since
  // the node lives on through its RefPtr.
  c->release();
  EXPECT_EQ(node->getParent(), nullptr);
  expectNear(child->convertToWorldSpace(Vec2::ZERO), Vec2(1, 1));
}

TEST(Node, FlatTransformEqualsTheProductOfItsParts) {
  // The pictures must not change by a bit: the multiplied-out form gives
  // exactly what translation x rotation x scale x anchor offset gives.
  struct Case {
    float rotation, scaleX, scaleY;
    Vec2 anchor;
    bool ignoreAnchor;
  } cases[] = {{0, 1, 1, {0, 0}, false},     {37, 1, 1, {0.5f, 0.5f}, false}, {-123.4f, 0.7f, 1.3f, {0.5f, 0.5f}, false},
               {90, -1, 1, {0.2f, 0.9f}, false}, {0, 2.5f, 0.4f, {1, 0}, false},  {271, 1.1f, 1.1f, {0.5f, 0.5f}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    RefPtr<Node> n = Node::create();
    n->setContentSize(Size(61, 37));
    n->setAnchorPoint(c.anchor);
    n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    n->setPosition(123.25f, 456.75f);
    n->setRotation(c.rotation);
    n->setScale(c.scaleX, c.scaleY);
    Vec2 origin = n->getPosition();
    // Ignoring the anchor moves the origin by the anchor offset, and the last factor takes it
    // back, so the node still turns about its anchor. In the 271 degree case the offset is (30.5,
    // 18.5) and the origin (153.75, 475.25).
    if (c.ignoreAnchor) origin += n->getAnchorPointInPoints();
    Mat4 m = Mat4::translation(origin.x, origin.y, 0);
    // Negated because node rotation runs clockwise while the matrix turns counterclockwise.
    if (c.rotation != 0) m = m * Mat4::rotationZ(-degreesToRadians(c.rotation));
    if (c.scaleX != 1 || c.scaleY != 1) m = m * Mat4::scaling(c.scaleX, c.scaleY, 1);
    Vec2 ap = n->getAnchorPointInPoints();
    if (!ap.isZero()) m = m * Mat4::translation(-ap.x, -ap.y, 0);
    const Mat4& got = n->getNodeToParentTransform();
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(got.m[i] + 0.0f, m.m[i] + 0.0f) << "element " << i;
    // These six elements carry a flat transform: four for rotation and scale, two for the
    // translation. They must match exactly, not just within the float tolerance above.
    for (int i : {0, 1, 4, 5, 12, 13}) EXPECT_EQ(got.m[i] + 0.0f, m.m[i] + 0.0f) << "bit for bit, element " << i;
  }
}

TEST(Node, AVisitUsesTheTransformItIsGivenEachTime) {
  // The same node drawn in the scene and into a render texture's pass gets
  // each pass's own transform, kept only while pass and node stay the same.
  RefPtr<Node> parent = Node::create();
  auto* node = createObject<DrawRecorder>();
  parent->addChild(node);
  node->setPosition(5, 6);
  const Mat4 a = Mat4::translation(100, 0, 0), b = Mat4::scaling(2, 2, 1);
  // Passes a, b and a again must each get their own result. After that only the node moves, then
  // only the parent, while the pass stays a.
  parent->visit(nullptr, a, 0);
  parent->visit(nullptr, b, 0);
  parent->visit(nullptr, a, 0);
  node->setPosition(7, 8);
  parent->visit(nullptr, a, 0);
  parent->setPosition(1, 0);
  parent->visit(nullptr, a, 0);
  ASSERT_EQ(node->drawnWith.size(), 5u);
  // The node at (5, 6) is shifted by 100 in pass a and doubled to (10, 12) in pass b. Its move to
  // (7, 8) gives 107, and the parent's step of 1 gives 108.
  expectNear(node->drawnWith[0].transformPoint(Vec2::ZERO), Vec2(105, 6));
  expectNear(node->drawnWith[1].transformPoint(Vec2::ZERO), Vec2(10, 12));
  expectNear(node->drawnWith[2].transformPoint(Vec2::ZERO), Vec2(105, 6));
  expectNear(node->drawnWith[3].transformPoint(Vec2::ZERO), Vec2(107, 8));
  expectNear(node->drawnWith[4].transformPoint(Vec2::ZERO), Vec2(108, 8));
}
