/*
 * Checks how actions change a node over time and how the tween curves behave. The Actions fixture
 * puts a prepared node into an entered scene; a test gives it an action and steps the Director's
 * scheduler with tick, so time passes in frames the test chooses, not by the clock. Other tests
 * skip the scheduler and call startWithTarget, then update with a progress value, then stop, which
 * pins an action at an exact point of its run. The Tween tests call the curve functions directly
 * and need no node. Many tests loop over a table of cases and call prepare again so that one case
 * does not leak into the next.
 */
#include "engine/actions/Actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {

constexpr float kFrame = 1 / 60.f;

// The tests expect the first tick after runAction to start the action at progress 0, without
// counting its dt. A 0.5 s action therefore needs that start tick plus about 30 more at 60 frames
// a second.
void tick(float dt = kFrame) { Director::getInstance()->getScheduler()->update(dt); }

void ticks(int n, float dt = kFrame) {
  for (int i = 0; i < n; ++i) tick(dt);
}

// The tolerance absorbs float rounding where a position is summed up over many frames. Cases that
// must land exactly on a given point compare with EXPECT_EQ instead.
void expectPos(const Node* n, float x, float y, float eps = 1e-3f) {
  EXPECT_NEAR(n->getPositionX(), x, eps);
  EXPECT_NEAR(n->getPositionY(), y, eps);
}

// Known starting state for the end-value cases.
void prepare(Node* n) {
  // Expected values across the tests are worked out from these numbers: MoveBy (5, 6) ends at (15,
  // 26), ScaleBy 0.8 at 1.6 and RotateBy 720 at 750. A change here means recomputing them.
  n->setPosition(10, 20);
  n->setScale(2);
  n->setRotation(30);
  n->setOpacity(200);
  n->setColor(Color3B(100, 100, 100));
  n->setVisible(true);
}

// A node that reports its destruction.
struct Probe : Node {
  // Points to a flag owned by the test, which has to outlive the node because the destructor
  // writes to it. Null means no report.
  bool* gone = nullptr;
  ~Probe() override {
    if (gone) *gone = true;
  }
};

class Actions : public ::testing::Test {
 protected:
  // The scene is entered before the node is added, and TearDown undoes this with onExit and then
  // cleanup.
  void SetUp() override {
    scene = Scene::create();
    scene->onEnter();
    node = addNode();
  }
  void TearDown() override {
    scene->onExit();
    scene->cleanup();
  }
  // The returned pointer is borrowed: the scene holds the node as its child, so the tests do not
  // release it.
  Node* addNode() {
    Node* n = Node::create();
    scene->addChild(n);
    prepare(n);
    return n;
  }
  // Steps frames until the node runs no action; false if it never ends.
  bool runToEnd(Node* n, int limit = 2000) {
    // The limit turns an action that never finishes into a failed check instead of a hang; 2000
    // frames are about 33 simulated seconds.
    for (int i = 0; i < limit && n->getNumberOfRunningActions() > 0; ++i) tick();
    return n->getNumberOfRunningActions() == 0;
  }

  RefPtr<Scene> scene;
  Node* node = nullptr;
};

}  // namespace

TEST_F(Actions, IntervalActionsEndOnTheirValues) {
  // The case lambdas capture value and other by reference, so both are declared ahead of the table
  // and shared by its rows.
  float value = -1;
  Node* other = addNode();
  struct Case {
    const char* name;
    // A factory rather than a finished action, so that the action is built just before its own
    // case runs.
    std::function<FiniteTimeAction*()> make;
    std::function<void(Node*)> expect;
  };
  // The end point comes first, followed by the two control points. BezierTo reads them as
  // positions and ends on (200, 100); BezierBy reads them as offsets from (10, 20) and ends on
  // (210, 120).
  const BezierConfig curve{Vec2(200, 100), Vec2(0, 300), Vec2(300, 300)};
  // Actions with an absolute goal are mostly compared exactly, those with a relative one within a
  // tolerance. TintBy shows the limits of a colour channel: from 100, the changes 10, -200 and 300
  // give 110, 0 and 255.
  const std::vector<Case> cases = {
      {"MoveTo", [] { return MoveTo::create(0.5f, Vec2(100, -50)); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, -50)); }},
      {"MoveBy", [] { return MoveBy::create(0.5f, Vec2(5, 6)); }, [](Node* n) { expectPos(n, 15, 26); }},
      {"JumpTo", [] { return JumpTo::create(0.5f, Vec2(70, 80), 30, 3); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(70, 80)); }},
      {"JumpBy", [] { return JumpBy::create(0.5f, Vec2(-10, 0), 30, 2); }, [](Node* n) { expectPos(n, 0, 20); }},
      {"BezierTo", [&] { return BezierTo::create(0.5f, curve); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(200, 100)); }},
      {"BezierBy", [&] { return BezierBy::create(0.5f, curve); }, [](Node* n) { expectPos(n, 210, 120); }},
      {"ScaleTo uniform", [] { return ScaleTo::create(0.5f, 3); },
       [](Node* n) {
         EXPECT_EQ(n->getScaleX(), 3);
         EXPECT_EQ(n->getScaleY(), 3);
       }},
      {"ScaleTo per axis (mirrored)", [] { return ScaleTo::create(0.5f, -1.1f, 1.1f); },
       [](Node* n) {
         // Exact comparison matters here: -1.1 has no exact float form, so interpolating from 2
         // could end a rounding step away. The action has to finish on the very value it was
         // given.
         EXPECT_EQ(n->getScaleX(), -1.1f);
         EXPECT_EQ(n->getScaleY(), 1.1f);
       }},
      {"ScaleBy", [] { return ScaleBy::create(0.5f, 0.8f); },
       [](Node* n) {
         EXPECT_FLOAT_EQ(n->getScaleX(), 1.6f);
         EXPECT_FLOAT_EQ(n->getScaleY(), 1.6f);
       }},
      {"ScaleBy per axis", [] { return ScaleBy::create(0.5f, 2, 0.5f); },
       [](Node* n) {
         EXPECT_FLOAT_EQ(n->getScaleX(), 4);
         EXPECT_FLOAT_EQ(n->getScaleY(), 1);
       }},
      {"RotateTo", [] { return RotateTo::create(0.5f, -10); }, [](Node* n) { EXPECT_EQ(n->getRotation(), -10); }},
      {"RotateBy", [] { return RotateBy::create(0.5f, 720); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 750); }},
      {"RotateBy3D about x", [] { return RotateBy3D::create(0.5f, Vec3(-40, 0, 0)); },
       [](Node* n) {
         // The 30 degrees set through setRotation show up as the z part, which a turn about x has
         // to leave alone.
         Vec3 r = n->getRotation3D();
         EXPECT_FLOAT_EQ(r.x, -40);
         EXPECT_FLOAT_EQ(r.y, 0);
         EXPECT_FLOAT_EQ(r.z, 30);
       }},
      {"RotateTo3D", [] { return RotateTo3D::create(0.5f, Vec3(10, 180, 0)); },
       [](Node* n) {
         Vec3 r = n->getRotation3D();
         EXPECT_EQ(r.x, 10);
         EXPECT_EQ(r.y, 180);
         EXPECT_EQ(r.z, 0);
       }},
      {"FadeIn", [] { return FadeIn::create(0.5f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
      {"FadeOut", [] { return FadeOut::create(0.5f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
      {"FadeTo", [] { return FadeTo::create(0.5f, 150); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 150); }},
      {"TintTo", [] { return TintTo::create(0.5f, 1, 2, 3); },
       [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(1, 2, 3)); }},
      {"TintBy clamps", [] { return TintBy::create(0.5f, 10, -200, 300); },
       [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(110, 0, 255)); }},
      {"Blink", [] { return Blink::create(0.5f, 3); }, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
      {"DelayTime", [] { return DelayTime::create(0.5f); }, [](Node* n) { expectPos(n, 10, 20); }},
      {"ActionFloat", [&] { return ActionFloat::create(0.5f, 3, -7, [&](float v) { value = v; }); },
       [&](Node*) { EXPECT_EQ(value, -7); }},
      {"Sequence", [] { return Sequence::create(MoveBy::create(0.2f, Vec2(1, 1)), ScaleTo::create(0.3f, 5)); },
       [](Node* n) {
         expectPos(n, 11, 21);
         EXPECT_EQ(n->getScale(), 5);
       }},
      {"Spawn", [] { return Spawn::create(MoveBy::create(0.2f, Vec2(1, 1)), RotateBy::create(0.5f, 10)); },
       [](Node* n) {
         // The move lasts 0.2 s and the turn 0.5 s, so this also shows that the shorter part keeps
         // its end value while the longer one finishes.
         expectPos(n, 11, 21);
         EXPECT_FLOAT_EQ(n->getRotation(), 40);
       }},
      {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(1, 0)), 3); },
       [](Node* n) { expectPos(n, 13, 20); }},
      {"ReverseTime ends where the inner action starts",
       [] { return ReverseTime::create(MoveBy::create(0.5f, Vec2(5, 0))); }, [](Node* n) { expectPos(n, 10, 20); }},
      {"TargetedAction", [&] { return TargetedAction::create(other, MoveBy::create(0.5f, Vec2(0, 9))); },
       [&](Node* n) {
         // The action runs on node but moves other from y 20 to 29; node itself must stay where
         // prepare put it.
         expectPos(n, 10, 20);
         expectPos(other, 10, 29);
       }},
      {"EaseBackOut", [] { return EaseBackOut::create(MoveBy::create(0.5f, Vec2(30, 0))); },
       [](Node* n) { expectPos(n, 40, 20); }},
      {"EaseElasticInOut", [] { return EaseElasticInOut::create(ScaleTo::create(0.5f, 4)); },
       [](Node* n) { EXPECT_EQ(n->getScale(), 4); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(node);
    prepare(other);
    // Neither the start value 3 nor the end value -7 of ActionFloat, so a callback that was not
    // called cannot pass.
    value = -1;
    node->runAction(c.make());
    // An action that did not end would run on into the next case and spoil its values, so the test
    // stops here.
    ASSERT_TRUE(runToEnd(node));
    c.expect(node);
  }
}

TEST_F(Actions, RotateToTakesTheShortWayAndEndsOnTheAngle) {
  struct Case {
    // The halfway angle reveals the direction of the turn, which the end angle alone would not.
    float from, to, halfway;
  };
  // From 350 to 10 the short way is +20, so halfway is 360 and not 180. A tie of 180 degrees turns
  // in the positive direction, as 0 to -180 passes 90. From 90 to -270 is the same heading, so the
  // node does not move until the end.
  const Case cases[] = {
      {350, 10, 360}, {10, 350, 0},   {0, 180, 90},      {0, -180, 90},
      {90, -270, 90}, {720, 10, 725}, {-170, 170, -180}, {45, 45, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    node->setRotation(c.from);
    RotateTo* turn = RotateTo::create(1, c.to);
    turn->startWithTarget(node);
    turn->update(0.5f);
    EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3);
    turn->update(1);
    // The end must be the angle as given, not an equal heading: 350 to 10 passes through 360 but
    // finishes on 10, not 370.
    EXPECT_EQ(node->getRotation(), c.to);
    turn->stop();
  }
}

TEST_F(Actions, SequenceRunsInstantPartsOnceAndInOrder) {
  struct Plan {
    const char* name;
    // The dt of each tick in turn. The first one starts the action and the rest carry its time.
    std::vector<float> frames;
  };
  // The sequence lasts 0.5 s in total. In the huge frame everything after the start falls into one
  // step. In the uneven plan the time after the start reaches 0.05, 0.35, 0.351 and 0.851 s, so b
  // comes with the 0.3 frame and c to g together with the 0.5 frame.
  const std::vector<Plan> plans = {
      {"sixty frames a second", std::vector<float>(90, kFrame)},
      {"one huge frame", {kFrame, 100}},
      {"uneven frames", {kFrame, 0.05f, 0.3f, 0.001f, 0.5f, 2}},
  };
  for (const Plan& plan : plans) {
    SCOPED_TRACE(plan.name);
    Node* n = addNode();
    // The callbacks keep a reference to this log, so the sequence has to finish within the same
    // round of the loop.
    std::vector<std::string> log;
    auto mark = [&log](const char* s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
    // Instant parts sit at the start, between moves, in a nested sequence, beside a zero-length
    // delay, inside a spawn and at the very end. These are the borders where a part could be
    // skipped or run twice.
    n->runAction(Sequence::create(
        mark("a"), DelayTime::create(0.2f), mark("b"), MoveBy::create(0.2f, Vec2(10, 0)), mark("c"),
        Sequence::create(mark("d"), mark("e")), DelayTime::create(0), Spawn::create(mark("f"), DelayTime::create(0.1f)),
        CallFuncN::create([&log, n](Node* who) { log.push_back(who == n ? "g" : "wrong node"); })));
    tick(plan.frames[0]);
    EXPECT_EQ(log, std::vector<std::string>{"a"}) << "the first frame is the start";
    for (size_t i = 1; i < plan.frames.size(); ++i) tick(plan.frames[i]);
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    expectPos(n, 20, 20);
  }
}

TEST_F(Actions, SequenceFollowsProgressBackAndForth) {
  int calls = 0;
  // The two moves share the progress evenly, so the border and the callback lie at 0.5. Below it
  // the x move runs, above it the y move.
  Sequence* seq = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&calls] { ++calls; }),
                                   MoveBy::create(0.5f, Vec2(0, 10)));
  seq->startWithTarget(node);
  struct Step {
    float t;
    Vec2 at;
  };
  // At 0.75 the first move is complete and the second half done, giving (20, 25). Going back to
  // 0.25 has to undo the second move and give (15, 20). Values outside 0 to 1 extend the nearest
  // move: -0.1 is -0.2 of the first, so x is 8, and 1.1 is 1.2 of the second, so y is 32.
  const Step steps[] = {{0.75f, Vec2(20, 25)}, {0.25f, Vec2(15, 20)}, {-0.1f, Vec2(8, 20)},
                        {1.1f, Vec2(20, 32)},  {0.5f, Vec2(20, 20)},  {1, Vec2(20, 30)}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.t);
    seq->update(s.t);
    expectPos(node, s.at.x, s.at.y);
  }
  seq->stop();
  // Progress crosses 0.5 several times in these steps, yet the callback belongs to one run and
  // fires once.
  EXPECT_EQ(calls, 1);
}

TEST_F(Actions, SequenceUnderOvershootingEasesStillCallsOnce) {
  struct Case {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
  };
  // These curves make progress turn back. Bounce out touches 1 at t = 1/2.75 and is down to
  // 0.765625 at t = 0.5; elastic curves also leave the range from 0 to 1. The sequence therefore
  // passes its borders more than once, or reaches its end early and then returns.
  const std::vector<Case> cases = {
      {"elastic out", [](ActionInterval* a) { return EaseElasticOut::create(a); }},
      {"elastic in", [](ActionInterval* a) { return EaseElasticIn::create(a); }},
      {"elastic in-out", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.2f); }},
      {"back in-out", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
      {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(node);
    std::vector<std::string> log;
    auto mark = [&log](const char* s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
    node->runAction(c.wrap(Sequence::create(mark("a"), MoveBy::create(0.5f, Vec2(10, 0)), mark("b"),
                                            MoveBy::create(0.5f, Vec2(10, 0)), mark("c"))));
    ASSERT_TRUE(runToEnd(node));
    // A repeated letter would mean that a callback fired again on a second crossing.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    expectPos(node, 30, 20);
  }
}

TEST_F(Actions, RepeatRunsTheInnerActionTheGivenNumberOfTimes) {
  int calls = 0;
  auto count = [&calls] { return CallFunc::create([&calls] { ++calls; }); };
  struct Case {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    // Expected callbacks over the whole run; dx is the expected shift in x. The nested case does 3
    // rounds of 2, so 6 of both.
    int calls;
    float dx;
  };
  const std::vector<Case> cases = {
      {"move and call", [&] { return Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), count()), 4); },
       4, 4},
      {"instant inner", [&] { return Repeat::create(count(), 3); }, 3, 0},
      {"call first", [&] { return Repeat::create(Sequence::create(count(), MoveBy::create(0.1f, Vec2(1, 0))), 2); }, 2,
       2},
      {"nested",
       [&] {
         return Repeat::create(Repeat::create(Sequence::create(MoveBy::create(0.05f, Vec2(1, 0)), count()), 2), 3);
       },
       6, 6},
      {"zero times", [&] { return Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), count()), 0); }, 0,
       0},
  };
  // The first plan spreads the rounds over many frames. The second has a start frame and one of 10
  // s, so the remaining rounds must be caught up within a single step without losing a call or a
  // move.
  const std::vector<std::vector<float>> plans = {std::vector<float>(100, kFrame), {kFrame, 10}};
  for (const Case& c : cases) {
    for (const auto& plan : plans) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << plan.size() << " frames");
      prepare(node);
      calls = 0;
      node->runAction(c.make());
      for (float dt : plan) tick(dt);
      EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
      EXPECT_EQ(calls, c.calls);
      expectPos(node, 10 + c.dx, 20);
    }
  }
  // Within a round the inner action sees its own progress.
  prepare(node);
  Repeat* thrice = Repeat::create(MoveBy::create(1, Vec2(4, 0)), 3);
  thrice->startWithTarget(node);
  // Progress 0.5 of three rounds is 1.5 rounds: one full move of 4 and half of the next, so 10 + 4
  // + 2 = 16. Likewise 0.9 is 2.7 rounds, giving 10 + 10.8 = 20.8.
  for (auto [t, x] : {std::pair{0.5f, 16.f}, {0.9f, 20.8f}, {1.f, 22.f}}) {
    SCOPED_TRACE(t);
    thrice->update(t);
    EXPECT_NEAR(node->getPositionX(), x, 1e-3);
  }
  thrice->stop();
}

TEST_F(Actions, RepeatForeverKeepsGoingAcrossLongFrames) {
  int calls = 0;
  Action* loop = node->runAction(
      RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&calls] { ++calls; }))));
  tick();
  // The total sits half a round past the tenth call, so float rounding cannot tip the count to 9
  // or 11. The 0.5 s frame then leads to 1.55 s and 15 calls.
  ticks(63);  // 1.05 s
  EXPECT_EQ(calls, 10);
  tick(0.5f);  // one long frame covers five more rounds
  EXPECT_EQ(calls, 15);
  EXPECT_FALSE(loop->isDone());
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

  // A wobble stays around its base however the frames fall.
  node->stopAllActions();
  prepare(node);
  node->runAction(
      RepeatForever::create(Sequence::create(MoveBy::create(0.1f, Vec2(2, 2)), MoveBy::create(0.1f, Vec2(-2, -2)))));
  // Frames longer than the 0.2 s round force several rounds into one step. Time lost or moves cut
  // short at a round's end would let the node drift out of the 10 to 12 range.
  for (float dt : {kFrame, 0.013f, 0.37f, kFrame, 1.234f, 0.05f, 2.0f}) {
    tick(dt);
    EXPECT_GE(node->getPositionX(), 10 - 1e-3f);
    EXPECT_LE(node->getPositionX(), 12 + 1e-3f);
    // x and y change by equal amounts in both moves, so their offsets from the base must agree at
    // any moment.
    EXPECT_NEAR(node->getPositionX() - 10, node->getPositionY() - 20, 1e-3f);
  }

  // An inner action without duration runs once a frame.
  node->stopAllActions();
  calls = 0;
  // With no duration there is no time to divide into rounds, so the rule is one run per frame;
  // here the start frame counts as well, and five ticks give five calls.
  node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&calls] { ++calls; }))));
  ticks(5);
  EXPECT_EQ(calls, 5);
}

TEST_F(Actions, SpawnLastsAsLongAsItsLongestPart) {
  int calls = 0;
  Spawn* both = Spawn::create(MoveBy::create(0.2f, Vec2(10, 0)), ScaleTo::create(0.5f, 3),
                              CallFunc::create([&calls] { ++calls; }));
  // The spawn takes the length of its longest part, so the 0.2 s move has to wait at its end for
  // the 0.5 s scale.
  EXPECT_FLOAT_EQ(both->getDuration(), 0.5f);
  node->runAction(both);
  tick();
  // The move is complete by now, while the scale is at 60 percent, about 2.6, so the spawn must
  // still count as running.
  ticks(18);  // 0.3 s
  expectPos(node, 20, 20);
  EXPECT_GT(node->getScale(), 2);
  EXPECT_LT(node->getScale(), 3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  ASSERT_TRUE(runToEnd(node));
  EXPECT_EQ(node->getScale(), 3);
  EXPECT_EQ(calls, 1);
}

TEST_F(Actions, SpeedScalesTheTimeOfItsAction) {
  struct Case {
    float speed;
    int stepsShort, stepsDone;  // frames after the start frame
  };
  // At speed 2 the 1 s move needs 30 frames, at 0.5 it needs 120. The two counts lie a few frames
  // before and one frame after that point, which leaves room for float rounding.
  const Case cases[] = {{2, 27, 31}, {0.5f, 117, 121}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    prepare(node);
    node->runAction(Speed::create(MoveBy::create(1, Vec2(100, 0)), c.speed));
    tick();
    ticks(c.stepsShort);
    // At speed 2, 27 frames give 27 / 60 * 2 = 0.9 of the way, so x is 100.
    EXPECT_NEAR(node->getPositionX(), 10 + 100 * c.stepsShort * kFrame * c.speed, 0.01);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    ticks(c.stepsDone - c.stepsShort);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    expectPos(node, 110, 20);
  }
}

TEST(Tween, CurvesStartAtZeroEndAtOneAndKeepTheirShape) {
  // The loop runs over the enumerators from 0 up to this one, so it relies on CubicInOut being the
  // last and on the values having no gaps.
  const EaseKind last = EaseKind::CubicInOut;
  for (int k = 0; k <= static_cast<int>(last); ++k) {
    auto kind = static_cast<EaseKind>(k);
    SCOPED_TRACE(k);
    // The third argument is a rate for some kinds and the elastic period for others. A rate of 2.5
    // bends the curve clearly.
    float param = tween::hasRate(kind) ? 2.5f : tween::kDefaultElasticPeriod;
    auto f = [&](float t) { return tween::ease(kind, t, param); };
    EXPECT_NEAR(f(0), 0, 1e-4);
    EXPECT_NEAR(f(1), 1, 1e-4);
    // Depends on the order of the enumerators. Bounce kinds have to lie in this range too, since
    // their curves fall on the way and would fail the monotonic check.
    bool wobbles = (kind >= EaseKind::ElasticIn && kind <= EaseKind::BackInOut);
    float lo = 0, hi = 1, prev = f(0);
    bool monotonic = true;
    for (int i = 1; i <= 200; ++i) {
      float t = i / 200.f, v = f(t);
      // The small margin keeps rounding on a flat stretch from counting as a fall.
      if (v < prev - 1e-6f) monotonic = false;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      prev = v;
      // The reversed kind is the same curve played backwards.
      if (!tween::hasRate(kind)) {
        // Kinds with a rate are left out because their reverse is not a mirror image. With rate 2,
        // Out at 0.25 is 0.5, while mirroring In gives 1 - 0.75 * 0.75 = 0.4375.
        EXPECT_NEAR(tween::ease(tween::reversed(kind), t, param), 1 - f(1 - t), 1e-4) << "t=" << t;
      }
    }
    if (!wobbles) {
      EXPECT_TRUE(monotonic);
    }
    // Bounce curves may turn back but must stay between 0 and 1, unlike the back and elastic ones
    // checked below.
    if (kind >= EaseKind::BounceIn && kind <= EaseKind::BounceInOut) {
      EXPECT_GE(lo, -1e-4f);
      EXPECT_LE(hi, 1 + 1e-4f);
    }
  }
  // Back and elastic curves leave [0, 1].
  EXPECT_LT(tween::backEaseIn(0.2f), 0);
  EXPECT_GT(tween::backEaseOut(0.8f), 1);
  EXPECT_GT(tween::elasticEaseOut(0.1f), 1);
  EXPECT_LT(tween::elasticEaseIn(0.9f), 0);
}

TEST(Tween, KnownValues) {
  struct Case {
    EaseKind kind;
    float t, param, expected;
  };
  // The third number is the rate for In, Out and InOut and the period for ElasticOut; the other
  // rows pass 0. With rate 2, In at 0.5 is 0.5 squared and Out at 0.25 is the square root of 0.25.
  const Case cases[] = {
      {EaseKind::In, 0.5f, 2, 0.25f},
      {EaseKind::Out, 0.25f, 2, 0.5f},
      {EaseKind::InOut, 0.25f, 2, 0.125f},
      {EaseKind::SineIn, 0.5f, 0, 0.292893f},
      {EaseKind::SineOut, 0.5f, 0, 0.707107f},
      {EaseKind::SineInOut, 0.25f, 0, 0.146447f},
      {EaseKind::ExponentialIn, 0.5f, 0, 0.03125f},
      {EaseKind::ExponentialOut, 0.5f, 0, 0.96875f},
      {EaseKind::QuadraticIn, 0.5f, 0, 0.25f},
      {EaseKind::QuadraticOut, 0.5f, 0, 0.75f},
      {EaseKind::CubicOut, 0.5f, 0, 0.875f},
      {EaseKind::BackIn, 0.5f, 0, -0.0876975f},
      {EaseKind::BounceOut, 0.5f, 0, 0.765625f},
      {EaseKind::BounceOut, 1 / 2.75f, 0, 1},
      {EaseKind::BounceInOut, 0.5f, 0, 0.5f},
      {EaseKind::ElasticOut, 0.3f, 0.3f, 1.0f + 0.125f * -1.0f},  // 2^-3 * sin(-pi/2) + 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " at " << c.t);
    EXPECT_NEAR(tween::ease(c.kind, c.t, c.param), c.expected, 1e-4);
  }
}

TEST_F(Actions, EaseActionsBendProgressReverseAndClone) {
  // Back-out overshoots its end, then settles on it.
  node->runAction(EaseBackOut::create(MoveBy::create(1, Vec2(100, 0))));
  // The end position alone cannot show an overshoot, so the furthest x is tracked over the frames.
  // The end is 110 and the curve's peak lies about 10 percent beyond the move of 100.
  float furthest = 0;
  for (int i = 0; i < 70; ++i) {
    tick();
    furthest = std::max(furthest, node->getPositionX());
  }
  EXPECT_GT(furthest, 115);
  expectPos(node, 110, 20);

  // Sine-out runs ahead of linear at half time.
  prepare(node);
  auto* sine = EaseSineOut::create(MoveBy::create(1, Vec2(100, 0)));
  sine->startWithTarget(node);
  sine->update(0.5f);
  // Sine-out at 0.5 is sin(pi / 4) = 0.707107, so the node has covered 70.7 of 100 where a linear
  // move would have 50.
  EXPECT_NEAR(node->getPositionX(), 10 + 70.7107f, 1e-2);
  sine->stop();

  // The reverse uses the opposite curve on the reversed inner action.
  prepare(node);
  auto* in = EaseSineIn::create(MoveBy::create(0.5f, Vec2(100, 0)));
  ActionEase* back = in->reverse();
  ASSERT_NE(back, nullptr);
  EXPECT_NE(dynamic_cast<EaseSineOut*>(back), nullptr);
  // The reverse is built before the forward action has run, so it has to follow from the given
  // offset and not from where the node ended.
  node->runAction(Sequence::create(in, back));
  ASSERT_TRUE(runToEnd(node));
  expectPos(node, 10, 20);

  // A clone must carry over a period set by the caller; without one the default of 0.3 applies.
  EXPECT_FLOAT_EQ(EaseElasticOut::create(DelayTime::create(1), 0.6f)->clone()->getPeriod(), 0.6f);
  EXPECT_FLOAT_EQ(EaseElasticIn::create(DelayTime::create(1))->getPeriod(), 0.3f);
  auto* rateBack = dynamic_cast<EaseOut*>(EaseIn::create(DelayTime::create(1), 3)->reverse());
  ASSERT_NE(rateBack, nullptr);
  // Reversing switches from In to Out but keeps the rate as it is, without turning 3 into 1/3.
  EXPECT_FLOAT_EQ(rateBack->getRate(), 3);
}

TEST_F(Actions, BlinkRestoresTheVisibilityItStartedWith) {
  // Starting hidden matters as much as starting visible: the blink must put back what it found and
  // not simply show the node.
  for (bool visible : {true, false}) {
    SCOPED_TRACE(visible);
    node->setVisible(visible);
    node->runAction(Blink::create(0.5f, 5));
    int changes = 0;
    bool was = visible;
    for (int i = 0; i < 40; ++i) {
      tick();
      if (node->isVisible() != was) ++changes;
      was = node->isVisible();
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Five blinks hide and show the node about ten times. One change fewer is accepted because
    // frames may not fall exactly on the switching points.
    EXPECT_GE(changes, 9);
    EXPECT_EQ(node->isVisible(), visible);
  }
  // Also as soon as it ends inside a longer sequence.
  node->setVisible(true);
  node->runAction(Sequence::create(Blink::create(0.5f, 4), DelayTime::create(1)));
  // After the start frame this is 44 / 60 = 0.73 s, past the 0.5 s blink but inside the delay. The
  // sequence is still running, so visibility must come back when the blink ends, not when the
  // whole sequence does.
  ticks(45);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  EXPECT_TRUE(node->isVisible());
}

TEST_F(Actions, RemoveSelfAtTheEndOfASequenceDropsTheNode) {
  struct Case {
    bool cleanup;
    std::vector<float> frames;
  };
  // Both cleanup settings have to free the node in the end, whether the removal comes in a frame
  // of its own or in the same long frame as the move and the callback.
  const Case cases[] = {
      {true, std::vector<float>(20, kFrame)},
      {true, {kFrame, 5}},
      {false, std::vector<float>(20, kFrame)},
      {false, {kFrame, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cleanup " << c.cleanup << ", " << c.frames.size() << " frames");
    bool gone = false;
    int calls = 0;
    // Created with new, so the test owns one reference until the release below. The probe must not
    // be touched after the ticks, as it is expected to be destroyed by then; the outcome is read
    // from the flag.
    auto* probe = new Probe();
    probe->init();
    probe->gone = &gone;
    // Taken before the probe is added, since the scene already holds the fixture's node.
    size_t children = scene->getChildrenCount();
    scene->addChild(probe);
    probe->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(5, 0)), CallFunc::create([&calls] { ++calls; }),
                                      RemoveSelf::create(c.cleanup)));
    probe->release();  // the scene and the action manager hold it now
    for (float dt : c.frames) tick(dt);
    EXPECT_TRUE(gone);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), children);
  }
}

TEST_F(Actions, StopActionByTagWorksOnEveryKindOfAction) {
  bool calledAfterStop = false;
  // The callback in the sequence and the spawn is due after 0.5 s. The stop comes long before
  // that, so a call means that an inner part kept running.
  auto late = [&] { return CallFunc::create([&calledAfterStop] { calledAfterStop = true; }); };
  struct Case {
    const char* name;
    std::function<Action*()> make;
  };
  const std::vector<Case> cases = {
      {"MoveBy", [] { return MoveBy::create(1, Vec2(100, 0)); }},
      {"Sequence", [&] { return Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), late()); }},
      {"Spawn",
       [&] {
         return Spawn::create(MoveBy::create(1, Vec2(100, 0)), Sequence::create(DelayTime::create(0.5f), late()));
       }},
      {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 10); }},
      {"RepeatForever", [] { return RepeatForever::create(MoveBy::create(0.1f, Vec2(10, 0))); }},
      {"Speed", [] { return Speed::create(MoveBy::create(1, Vec2(100, 0)), 0.5f); }},
      {"Ease", [] { return EaseSineInOut::create(MoveBy::create(1, Vec2(100, 0))); }},
      {"TargetedAction", [this] { return TargetedAction::create(node, MoveBy::create(1, Vec2(100, 0))); }},
      {"JumpBy", [] { return JumpBy::create(1, Vec2(100, 0), 20, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(node);
    calledAfterStop = false;
    Action* a = c.make();
    a->setTag(7);
    node->runAction(a);
    // One start frame and three moving frames, enough for even the halved speed and the slow
    // beginning of the ease to shift x above 10.
    ticks(4);
    EXPECT_EQ(node->getActionByTag(7), a);
    Vec2 at = node->getPosition();
    EXPECT_GT(at.x, 10);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    // Long enough for the late callbacks to come due, so a part that survived the stop would show
    // up as a call or a changed position.
    ticks(60);
    EXPECT_EQ(node->getPosition(), at);
    EXPECT_FALSE(calledAfterStop);
  }

  // Other tags keep running.
  prepare(node);
  Action* move = MoveBy::create(1, Vec2(100, 0));
  Action* turn = RotateBy::create(1, 90);
  move->setTag(1);
  turn->setTag(2);
  node->runAction(move);
  node->runAction(turn);
  ticks(5);
  node->stopActionByTag(1);
  float x = node->getPositionX(), r = node->getRotation();
  // The stopped move must leave x alone while the turn goes on, which shows that the tag picks out
  // one action and not the whole node.
  ticks(5);
  EXPECT_EQ(node->getPositionX(), x);
  EXPECT_GT(node->getRotation(), r);
}

TEST_F(Actions, ClonesAreDeepAndIndependent) {
  int calls = 0;
  auto count = [&calls] { return CallFunc::create([&calls] { ++calls; }); };
  struct Case {
    const char* name;
    // The rows differ in structure but share this total, so one set of expected positions serves
    // them.
    std::function<Action*()> make;  // moves by (10, 0)
    int callsPerRun;
  };
  const std::vector<Case> cases = {
      {"Sequence",
       [&] { return Sequence::create(MoveBy::create(0.1f, Vec2(5, 0)), count(), MoveBy::create(0.1f, Vec2(5, 0))); },
       1},
      {"Spawn", [&] { return Spawn::create(MoveBy::create(0.2f, Vec2(10, 0)), count()); }, 1},
      {"Repeat", [&] { return Repeat::create(Spawn::create(MoveBy::create(0.1f, Vec2(5, 0)), count()), 2); }, 2},
      {"Ease", [&] { return Sequence::create(EaseBackInOut::create(MoveBy::create(0.2f, Vec2(10, 0))), count()); }, 1},
      {"Speed", [&] { return Speed::create(Sequence::create(MoveBy::create(0.4f, Vec2(10, 0)), count()), 2); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(node);
    calls = 0;
    Action* original = c.make();
    Action* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    // Both on the same node at once: shared parts would interfere.
    node->runAction(original);
    node->runAction(copy);
    ticks(3);
    // A clone of a running action starts afresh.
    Node* late = addNode();
    // Cloned after three frames of the original, yet late must still travel the full 10 and end on
    // 20. Copied progress would leave it short.
    late->runAction(original->clone());
    ASSERT_TRUE(runToEnd(node));
    ASSERT_TRUE(runToEnd(late));
    // Three runs count here: the original, its copy and the late clone.
    EXPECT_EQ(calls, 3 * c.callsPerRun);
    expectPos(node, 30, 20);
    expectPos(late, 20, 20);
  }
}

TEST_F(Actions, JumpByTouchesItsLineBetweenHops) {
  struct Case {
    Vec2 delta;
    float height;
    int jumps;
    float t;
    Vec2 offset;
  };
  // Each hop is a parabola over its share of the progress, 4 * height * f * (1 - f). At t = 0.25 /
  // 3 the first of three hops is a quarter done: 4 * 40 * 0.25 * 0.75 = 30 up and 90 / 12 = 7.5
  // along. Where a hop ends the height is 0 and the node is back on the line.
  const Case cases[] = {
      {Vec2(90, 0), 40, 3, 1 / 3.f, Vec2(30, 0)},   {Vec2(90, 0), 40, 3, 2 / 3.f, Vec2(60, 0)},
      {Vec2(90, 0), 40, 3, 0.5f / 3, Vec2(15, 40)}, {Vec2(90, 0), 40, 3, 1.5f / 3, Vec2(45, 40)},
      {Vec2(90, 0), 40, 3, 2.5f / 3, Vec2(75, 40)}, {Vec2(90, 0), 40, 3, 0.25f / 3, Vec2(7.5f, 30)},
      {Vec2(0, 30), 40, 2, 0.5f, Vec2(0, 15)},      {Vec2(0, 30), 40, 2, 0.25f, Vec2(0, 47.5f)},
      {Vec2(-20, 0), 10, 1, 1, Vec2(-20, 0)},       {Vec2(0, 0), 10, 1, 0.5f, Vec2(0, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jumps << " hops, t=" << c.t);
    prepare(node);
    JumpBy* jump = JumpBy::create(1, c.delta, c.height, c.jumps);
    jump->startWithTarget(node);
    jump->update(c.t);
    expectPos(node, 10 + c.offset.x, 20 + c.offset.y);
    jump->stop();
  }
}

TEST_F(Actions, BezierFollowsItsCurve) {
  const BezierConfig curve{Vec2(200, 100), Vec2(0, 300), Vec2(300, 300)};
  // Absolute points: the middle is (start + 3 c1 + 3 c2 + end) / 8.
  BezierTo* to = BezierTo::create(1, curve);
  to->startWithTarget(node);
  to->update(0.5f);
  expectPos(node, (10 + 0 + 900 + 200) / 8.f, (20 + 900 + 900 + 100) / 8.f);
  to->update(1);
  EXPECT_EQ(node->getPosition(), Vec2(200, 100));
  to->stop();

  // Relative points, and the reverse walks the same curve back.
  prepare(node);
  BezierBy* by = BezierBy::create(1, curve);
  by->startWithTarget(node);
  by->update(0.5f);
  // The same formula with a start of 0: the offset is 1100 / 8 = 137.5 across and 1900 / 8 = 237.5
  // up, added to the start position.
  expectPos(node, 10 + (900 + 200) / 8.f, 20 + (1800 + 100) / 8.f);
  by->update(1);
  by->stop();
  // The reverse starts from (210, 120), where the forward run ended, and is meant to pass the same
  // middle point before it returns to (10, 20). Swapped or unshifted control points would miss
  // that middle.
  BezierBy* back = by->reverse();
  back->startWithTarget(node);
  back->update(0.5f);
  expectPos(node, 10 + (900 + 200) / 8.f, 20 + (1800 + 100) / 8.f);
  back->update(1);
  expectPos(node, 10, 20);
  back->stop();
}

TEST_F(Actions, ActionsStartFromTheStateTheyFindAndKeepOtherMoves) {
  // Each part must read the node when its turn comes. The move starts from the placed (50, 50) and
  // ends on (60, 50); a start taken at the beginning of the sequence would give (20, 20). The
  // toggle in turn sees the node hidden and shows it again.
  node->runAction(Sequence::create(Place::create(Vec2(50, 50)), MoveBy::create(0.2f, Vec2(10, 0)),
                                   ScaleBy::create(0.1f, 2), Hide::create(), ToggleVisibility::create()));
  ASSERT_TRUE(runToEnd(node));
  expectPos(node, 60, 50);
  EXPECT_FLOAT_EQ(node->getScale(), 4);
  EXPECT_TRUE(node->isVisible());

  // Two moves at once add up, and so does a move made by hand meanwhile.
  prepare(node);
  node->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
  node->runAction(JumpBy::create(0.5f, Vec2(0, 100), 30, 2));
  ticks(10);
  // Changes the position between frames. An action that wrote start plus progress would wipe out
  // these 7, so moves have to add to the current position: y ends on 20 + 100 + 7 = 127, as the
  // jump height is back to 0.
  node->setPosition(node->getPosition() + Vec2(0, 7));
  ASSERT_TRUE(runToEnd(node));
  expectPos(node, 110, 127);
}

TEST_F(Actions, ReversedActionsComeBack) {
  struct Case {
    const char* name;
    std::function<FiniteTimeAction*()> make;
  };
  // The tint stays within a channel's range, reaching 150, 40 and 170 from 100, so the way back
  // does not have to deal with clamping.
  const std::vector<Case> cases = {
      {"MoveBy", [] { return MoveBy::create(0.2f, Vec2(30, -40)); }},
      {"JumpBy", [] { return JumpBy::create(0.2f, Vec2(30, 5), 50, 2); }},
      {"BezierBy",
       [] {
         return BezierBy::create(0.2f, BezierConfig{Vec2(30, 0), Vec2(0, 40), Vec2(30, 40)});
       }},
      {"RotateBy", [] { return RotateBy::create(0.2f, 120); }},
      {"RotateBy3D", [] { return RotateBy3D::create(0.2f, Vec3(-40, 20, 10)); }},
      {"ScaleBy", [] { return ScaleBy::create(0.2f, 0.5f, 4); }},
      {"TintBy", [] { return TintBy::create(0.2f, 50, -60, 70); }},
      {"Sequence",
       [] { return Sequence::create(MoveBy::create(0.1f, Vec2(5, 0)), RotateBy::create(0.1f, 10), Show::create()); }},
      {"Spawn", [] { return Spawn::create(MoveBy::create(0.1f, Vec2(5, 0)), ScaleBy::create(0.2f, 3)); }},
      {"Repeat", [] { return Repeat::create(MoveBy::create(0.05f, Vec2(5, 1)), 3); }},
      {"Ease", [] { return EaseBounceIn::create(MoveBy::create(0.2f, Vec2(0, 25))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(node);
    FiniteTimeAction* there = c.make();
    FiniteTimeAction* back = there->reverse();
    ASSERT_NE(back, nullptr);
    // The reverse is made up front and runs right after the original, so the node must be back in
    // its prepared state. Visibility is not checked, because the reverse of Show is Hide and
    // leaves the node hidden.
    node->runAction(Sequence::create(there, back));
    ASSERT_TRUE(runToEnd(node));
    expectPos(node, 10, 20);
    Vec3 r = node->getRotation3D();
    EXPECT_NEAR(r.x, 0, 1e-3);
    EXPECT_NEAR(r.y, 0, 1e-3);
    EXPECT_NEAR(r.z, 30, 1e-3);
    EXPECT_NEAR(node->getScaleX(), 2, 1e-4);
    EXPECT_NEAR(node->getScaleY(), 2, 1e-4);
    EXPECT_EQ(node->getColor(), Color3B(100, 100, 100));
  }

  testing_support::LogCapture logs;
  // Actions with an absolute goal do not know where they came from, so they have no reverse. The
  // sequence is refused as a whole because one of its parts is.
  const std::vector<FiniteTimeAction*> oneWay = {
      MoveTo::create(1, Vec2()),
      JumpTo::create(1, Vec2(), 1, 1),
      BezierTo::create(1, BezierConfig{}),
      ScaleTo::create(1, 2),
      RotateTo::create(1, 2),
      RotateTo3D::create(1, Vec3()),
      FadeTo::create(1, 2),
      TintTo::create(1, Color3B::RED),
      Sequence::create(MoveBy::create(1, Vec2()), MoveTo::create(1, Vec2()))};
  for (FiniteTimeAction* a : oneWay) EXPECT_EQ(a->reverse(), nullptr);
  EXPECT_EQ(logs.count("cannot be reversed"), static_cast<int>(oneWay.size()) + 1);  // the sequence logs twice
  EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
  EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
}

TEST_F(Actions, MissingPartsAreLeftOutOrRefused) {
  int calls = 0;
  // Null parts are dropped and the remaining ones still run, so the callback is expected once.
  auto* seq = Sequence::create(nullptr, CallFunc::create([&calls] { ++calls; }), nullptr);
  ASSERT_NE(seq, nullptr);
  node->runAction(seq);
  // A sequence without parts is a valid action of length 0 and has to finish instead of staying on
  // the node.
  auto* empty = Sequence::create(std::vector<FiniteTimeAction*>{});
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getDuration(), 0);
  node->runAction(empty);
  node->runAction(Spawn::create({nullptr, nullptr}));
  ASSERT_TRUE(runToEnd(node));
  EXPECT_EQ(calls, 1);

  // Wrappers that need an inner action or a target return null instead of leaving it out. The
  // seven calls below have to log one line each and nothing else.
  testing_support::LogCapture logs;
  EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
  EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
  EXPECT_EQ(Speed::create(nullptr, 2), nullptr);
  EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
  EXPECT_EQ(ReverseTime::create(nullptr), nullptr);
  EXPECT_EQ(TargetedAction::create(nullptr, DelayTime::create(1)), nullptr);
  EXPECT_EQ(TargetedAction::create(node, nullptr), nullptr);
  EXPECT_EQ(logs.lines().size(), 7u);
}

TEST_F(Actions, TargetedActionDrivesTheOtherNode) {
  Node* other = addNode();
  Node* seen = nullptr;
  node->runAction(Sequence::create(TargetedAction::create(other, MoveBy::create(0.2f, Vec2(0, 10))),
                                   CallFuncN::create([&seen](Node* n) { seen = n; })));
  ASSERT_TRUE(runToEnd(node));
  expectPos(node, 10, 20);
  expectPos(other, 10, 30);
  // The callback receives node, the target of the sequence: TargetedAction redirects its own inner
  // action and not the parts that follow it.
  EXPECT_EQ(seen, node);
}
