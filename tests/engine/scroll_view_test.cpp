/*
 * Drives a ScrollView with simulated fingers and frames and checks where its inner container ends
 * up, which events it sends and which touches its children get. World builds the app, scene and
 * view; a test then sends touches or scroll calls, lets frames pass and reads the container's
 * position. That position is relative to the view: a 900 high container in the 300 high view runs
 * from y -600 (top shown) to 0 (bottom shown), an 800 wide one from x 0 (left) to -600 (right).
 * Timed checks count on 60 frames a second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestApp.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "widget_test_nodes.h"

using namespace engine;
using namespace engine::ui;
using testing_support::TestApp;
using widget_test::Box;
using widget_test::Probe;
using Dir = ScrollView::Direction;
using EventType = ScrollView::EventType;

namespace {

// A 200 x 300 view with its bottom-left corner at (100, 100) of a 640 x 960
// screen (points are pixels): it covers x 100..300, y 100..400.
struct World {
  TestApp app{{640, 960}};
  Scene* scene = nullptr;
  ScrollView* view = nullptr;
  std::vector<EventType> events;

  World(Dir dir, Size inner) {
    scene = Scene::create();
    view = ScrollView::create();
    view->setContentSize(Size(200, 300));
    view->setPosition(100, 100);
    view->setDirection(dir);
    view->setInnerContainerSize(inner);
    // With inertia off a drag ends exactly where the finger leaves it; the test about coasting
    // turns it on again.
    view->setInertiaScrollEnabled(false);
    view->addEventListener([this](Ref*, EventType t) { events.push_back(t); });
    scene->addChild(view);
    app.director()->runWithScene(scene);
    app.tick();
    events.clear();
  }
  // The listener holds this, and events is destroyed before app, as members go in reverse order.
  // Taking the listener off keeps an event during the app's tear-down from writing into a dead
  // vector.
  ~World() { view->addEventListener(nullptr); }
  Vec2 pos() const { return view->getInnerContainerPosition(); }
  int count(EventType t) const { return static_cast<int>(std::count(events.begin(), events.end(), t)); }
  // A probe in the inner container at a point of the container.
  Probe* probeAt(Vec2 innerPoint, Size size = Size(100, 100)) {
    // The probe goes into the inner container, so its screen place follows the scroll: with the
    // top shown, a probe at (50, 700) has its corner at x 100 + 0 + 50 = 150, y 100 - 600 + 700 =
    // 200.
    Probe* p = Probe::make(size);
    p->setPosition(innerPoint);
    view->addChild(p);
    return p;
  }
};

void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

}  // namespace

TEST(ScrollView, InnerContainerStartsAtTheTopLeftAndNeverShrinksBelowTheView) {
  World w(Dir::VERTICAL, Size(200, 900));
  expectNear(w.pos(), Vec2(0, -600), "top shown");
  expectNear(w.view->getMinInnerContainerPosition(), Vec2(0, -600), "range");

  // Smaller than the view: each side grows to the view's.
  w.view->setInnerContainerSize(Size(50, 100));
  EXPECT_EQ(w.view->getInnerContainerSize(), Size(200, 300));
  expectNear(w.pos(), Vec2(0, 0), "no range");

  // The top edge stays where it was when the container grows or the view shrinks.
  w.view->setInnerContainerSize(Size(200, 600));
  // 300 - 600 = -300: y is worked out anew from the heights, since keeping the old 0 would show
  // the bottom.
  expectNear(w.pos(), Vec2(0, -300), "grown, top shown");
  w.view->setContentSize(Size(200, 200));
  expectNear(w.pos(), Vec2(0, -400), "view shrunk, top shown");
}

TEST(ScrollView, JumpsGoToEdgesAndPercentagesOfTheRange) {
  struct Case {
    const char* name;
    Dir dir;
    std::function<void(ScrollView*)> act;
    Vec2 expected;
  };
  const Size tall(200, 900), big(800, 900), wide(800, 300);
  // Vertical percentages count down from the top, horizontal ones from the left edge: 25 % down is
  // -600 + 150 = -450, 25 % across is -150. The top and left cases jump away first, because the
  // view starts there and would pass without moving.
  const std::vector<Case> cases = {
      {"bottom", Dir::VERTICAL, [](ScrollView* v) { v->jumpToBottom(); }, {0, 0}},
      {"bottom then top", Dir::VERTICAL, [](ScrollView* v) { v->jumpToBottom(); v->jumpToTop(); }, {0, -600}},
      {"50 % down", Dir::VERTICAL, [](ScrollView* v) { v->jumpToPercentVertical(50); }, {0, -300}},
      {"25 % down", Dir::VERTICAL, [](ScrollView* v) { v->jumpToPercentVertical(25); }, {0, -450}},
      {"past 100 % clamps", Dir::VERTICAL, [](ScrollView* v) { v->jumpToPercentVertical(150); }, {0, 0}},
      {"below 0 % clamps", Dir::VERTICAL, [](ScrollView* v) { v->jumpToPercentVertical(-20); }, {0, -600}},
      {"25 % across", Dir::HORIZONTAL, [](ScrollView* v) { v->jumpToPercentHorizontal(25); }, {-150, 0}},
      {"right", Dir::HORIZONTAL, [](ScrollView* v) { v->jumpToRight(); }, {-600, 0}},
      {"right then left", Dir::HORIZONTAL, [](ScrollView* v) { v->jumpToRight(); v->jumpToLeft(); }, {0, 0}},
      {"both 50 %", Dir::BOTH, [](ScrollView* v) { v->jumpToPercentBothDirection(Vec2(50, 50)); }, {-300, -300}},
      {"bottom right", Dir::BOTH, [](ScrollView* v) { v->jumpToBottomRight(); }, {-600, 0}},
      {"top right", Dir::BOTH, [](ScrollView* v) { v->jumpToTopRight(); }, {-600, -600}},
  };
  for (const Case& c : cases) {
    World w(c.dir, c.dir == Dir::VERTICAL ? tall : (c.dir == Dir::HORIZONTAL ? wide : big));
    c.act(w.view);
    expectNear(w.pos(), c.expected, c.name);
  }

  {
    World w(Dir::BOTH, big);
    // Both axes land on -180 (30 % of 600 from the left, -600 + 420 from the top), yet must read
    // back as 30 and 70, so swapped axes would show.
    w.view->jumpToPercentBothDirection(Vec2(30, 70));
    EXPECT_NEAR(w.view->getScrolledPercentHorizontal(), 30, 0.01f);
    EXPECT_NEAR(w.view->getScrolledPercentVertical(), 70, 0.01f);
  }
  // Nothing to scroll: 0 %, no division by zero.
  World flat(Dir::VERTICAL, Size(200, 300));
  // The exact compare also fails on NaN, which 0 / 0 would give.
  EXPECT_EQ(flat.view->getScrolledPercentVertical(), 0);
}

TEST(ScrollView, DragMovesTheContainerByTheFingerAndStopsAtTheEdges) {
  struct Case {
    const char* name;
    Dir dir;
    Size inner;
    Vec2 fingerDelta;
    Vec2 expected;
  };
  // The finger's move is added to the container's position and held within -600..0: up 100 gives
  // -500, while up 800 would give 200 and stops at 0. An axis outside the view's direction stays
  // put even where the container has room, as in the sideways case.
  const std::vector<Case> cases = {
      {"up 100", Dir::VERTICAL, {200, 900}, {0, 100}, {0, -500}},
      {"down at the top", Dir::VERTICAL, {200, 900}, {0, -100}, {0, -600}},
      {"up past the bottom", Dir::VERTICAL, {200, 900}, {0, 800}, {0, 0}},
      {"sideways in a vertical view", Dir::VERTICAL, {800, 900}, {-100, 0}, {0, -600}},
      {"left 150", Dir::HORIZONTAL, {800, 300}, {-150, 0}, {-150, 0}},
      {"right at the left edge", Dir::HORIZONTAL, {800, 300}, {50, 0}, {0, 0}},
      {"left past the right edge", Dir::HORIZONTAL, {800, 300}, {-900, 0}, {-600, 0}},
      {"diagonal", Dir::BOTH, {800, 900}, {-100, 100}, {-100, -500}},
      {"no direction", Dir::NONE, {800, 900}, {-100, 100}, {0, -600}},
  };
  for (const Case& c : cases) {
    World w(c.dir, c.inner);
    Vec2 start(200, 250);
    w.app.drag(start, start + c.fingerDelta, 10);
    w.app.tick(30);
    expectNear(w.pos(), c.expected, c.name);
  }
}

TEST(ScrollView, BouncePullsPastTheEdgeDampedAndSpringsBackAfterRelease) {
  World w(Dir::VERTICAL, Size(200, 900));
  w.view->setBounceEnabled(true);
  w.app.touchDown(Vec2(200, 250));
  // Ten moves of 10 points, each past the edge because the container starts at its top. The 100
  // points of pull are damped to 50, so y is -600 - 50 = -650.
  for (int y = 240; y >= 150; y -= 10) {
    w.app.touchMove(Vec2(200, static_cast<float>(y)));
    w.app.tick();
  }
  // 100 points past the top edge, half of it shows.
  EXPECT_NEAR(w.pos().y, -650, 0.01f);
  w.app.touchUp(Vec2(200, 150));
  w.app.tick(30);
  expectNear(w.pos(), Vec2(0, -600), "back at the top");
  EXPECT_EQ(w.count(EventType::BOUNCE_TOP), 1);
  EXPECT_EQ(w.count(EventType::BOUNCE_BOTTOM), 0);
  ASSERT_FALSE(w.events.empty());
  // The ending is the last event and the only one of its kind, so it comes after BOUNCE_TOP and
  // the spring back reports no second one.
  EXPECT_EQ(w.events.front(), EventType::SCROLLING_BEGAN);
  EXPECT_EQ(w.events.back(), EventType::SCROLLING_ENDED);
  EXPECT_EQ(w.count(EventType::SCROLLING_ENDED), 1);
}

TEST(ScrollView, InertiaCoastsAfterAFlickButNotAfterTheFingerRests) {
  struct Case {
    const char* name;
    float fingerUp;  // points
    int restFrames;  // frames the finger rests before lifting
    bool bounce;
  };
  // The finger covers its distance in five frames, so 100 points are 20 a frame and 550 are 110.
  // After 550 the container stands at -50, and even a short coast meets the bottom edge.
  const std::vector<Case> cases = {
      {"flick", 100, 0, false},
      {"flick, then rest", 100, 10, false},
      {"flick into the bottom edge", 550, 0, false},
      {"flick into the bottom edge with bounce", 550, 0, true},
  };
  for (const Case& c : cases) {
    World w(Dir::VERTICAL, Size(200, 900));
    w.view->setInertiaScrollEnabled(true);
    w.view->setBounceEnabled(c.bounce);
    w.app.touchDown(Vec2(200, 250));
    w.app.tick();
    for (int i = 1; i <= 5; ++i) {
      w.app.touchMove(Vec2(200, 250 + c.fingerUp * i / 5));
      w.app.tick();
    }
    w.app.tick(c.restFrames);
    float released = w.pos().y;
    EXPECT_NEAR(released, -600 + c.fingerUp, 0.01f) << c.name;
    w.app.touchUp(Vec2(200, 250 + c.fingerUp));
    bool passedBottom = false;
    // Three seconds, looked at frame by frame, because an overshoot has sprung back by the end.
    // Above y 0 the container is past its bottom edge.
    for (int i = 0; i < 180; ++i) {
      w.app.tick();
      passedBottom = passedBottom || w.pos().y > 0.01f;
    }
    float rest = w.pos().y;
    w.app.tick(10);
    EXPECT_EQ(w.pos().y, rest) << c.name << ": came to rest";
    // A rested finger has no speed to pass on, so the container stays exactly where it was. The
    // plain flick must coast from -500 to somewhere between -450 and 0, and the 550 point flicks
    // must end on the edge itself.
    if (c.restFrames > 0) {
      EXPECT_EQ(rest, released) << c.name;
    } else if (c.fingerUp < 500) {
      EXPECT_GT(rest, released + 50) << c.name << ": coasted on";
      EXPECT_LT(rest, 0) << c.name;
    } else {
      EXPECT_EQ(rest, 0) << c.name << ": ends at the edge";
      EXPECT_EQ(passedBottom, c.bounce) << c.name << ": runs past the edge only with bounce";
      EXPECT_GE(w.count(EventType::SCROLL_TO_BOTTOM), 1) << c.name;
    }
    EXPECT_EQ(w.count(EventType::SCROLLING_ENDED), 1) << c.name;
  }
}

TEST(ScrollView, TimedScrollsEndOnTheTargetEvenOrSlowingDown) {
  struct Case {
    bool attenuated;
    float halfway;  // y after half the time
  };
  // From -600 to -300 in one second: linear is half-way, the easing (cubic) 7/8 of the way.
  for (const Case& c : {Case{false, -450}, Case{true, -337.5f}}) {
    World w(Dir::VERTICAL, Size(200, 900));
    w.view->scrollToPercentVertical(50, 1.0f, c.attenuated);
    EXPECT_TRUE(w.view->isAutoScrolling());
    w.app.tick(30);
    // At half the time the cubic gives 1 - 0.5 * 0.5 * 0.5 = 0.875, so -600 + 262.5 = -337.5. A
    // frame moves the linear scroll by 5 points, so the 0.5 allowed here still shows a scroll one
    // frame early or late.
    EXPECT_NEAR(w.pos().y, c.halfway, 0.5f) << c.attenuated;
    EXPECT_EQ(w.count(EventType::AUTOSCROLL_ENDED), 0);
    w.app.tick(40);
    expectNear(w.pos(), Vec2(0, -300), "at the target");
    EXPECT_EQ(w.count(EventType::AUTOSCROLL_ENDED), 1);
    EXPECT_FALSE(w.view->isAutoScrolling());
  }

  struct EdgeCase {
    const char* name;
    Dir dir;
    std::function<void(ScrollView*)> act;
    Vec2 expected;
  };
  const std::vector<EdgeCase> edges = {
      {"bottom", Dir::VERTICAL, [](ScrollView* v) { v->scrollToBottom(0.5f, true); }, {0, 0}},
      {"right", Dir::HORIZONTAL, [](ScrollView* v) { v->scrollToRight(0.5f, false); }, {-600, 0}},
      {"80 % across", Dir::HORIZONTAL, [](ScrollView* v) { v->scrollToPercentHorizontal(80, 0.1f, false); }, {-480, 0}},
      {"right then left", Dir::HORIZONTAL,
       [](ScrollView* v) { v->jumpToRight(); v->scrollToLeft(2, true); }, {0, 0}},
      {"both", Dir::BOTH, [](ScrollView* v) { v->scrollToPercentBothDirection(Vec2(50, 100), 0.5f, true); },
       {-300, 0}},
      {"no time jumps", Dir::VERTICAL, [](ScrollView* v) { v->scrollToBottom(0, true); }, {0, 0}},
  };
  for (const EdgeCase& c : edges) {
    World w(c.dir, c.dir == Dir::VERTICAL ? Size(200, 900) : (c.dir == Dir::HORIZONTAL ? Size(800, 300) : Size(800, 900)));
    c.act(w.view);
    // The longest case takes 2 seconds, which is 120 frames; ten more are to spare.
    w.app.tick(130);
    expectNear(w.pos(), c.expected, c.name);
  }

  // A finger stops a timed scroll where it stands.
  World w(Dir::VERTICAL, Size(200, 900));
  w.view->scrollToBottom(1.0f, false);
  w.app.tick(30);
  w.app.touchDown(Vec2(200, 250));
  float held = w.pos().y;
  // The scroll had 30 frames to go, so 60 would bring it to the bottom if the touch had not
  // stopped it.
  w.app.tick(60);
  EXPECT_EQ(w.pos().y, held);
  EXPECT_GT(held, -600);
  EXPECT_LT(held, 0);
  w.app.touchUp(Vec2(200, 250));
}

TEST(ScrollView, AChildWidgetIsCancelledWhenItsTouchTurnsIntoAScroll) {
  struct Case {
    const char* name;
    Dir dir;
    // Along the view's direction 8 points still count as a tap and 40 as a scroll. Across it the
    // view leaves the touch alone and the end place decides: 40 to the right is x 240, on the
    // probe, and clicks; 100 is x 300, off it, and doesn't.
    Vec2 fingerDelta;
    // What the probe records, in order. A touch that stays with it ends in a click; one that the
    // view takes over, or that is lifted outside the probe, ends in C.
    const char* phases;
    bool scrolls;
  };
  // The probe covers x 150..250, y 200..300 of the screen.
  const std::vector<Case> cases = {
      {"tap", Dir::VERTICAL, {0, 0}, "B E click", false},
      {"small wobble", Dir::VERTICAL, {0, 8}, "B E click", false},
      {"drag along the list", Dir::VERTICAL, {0, 100}, "B C", true},
      {"drag down the list", Dir::VERTICAL, {0, -40}, "B C", true},
      {"drag across the list", Dir::VERTICAL, {40, 0}, "B E click", false},
      {"lifted off the widget", Dir::VERTICAL, {100, 0}, "B C", false},
      {"drag along a horizontal list", Dir::HORIZONTAL, {-60, 0}, "B C", true},
      {"drag across a horizontal list", Dir::HORIZONTAL, {0, 30}, "B E click", false},
  };
  for (const Case& c : cases) {
    World w(c.dir, c.dir == Dir::VERTICAL ? Size(200, 900) : Size(800, 300));
    // Half-way along the range, so that the list can go either way.
    Probe* probe = w.probeAt(c.dir == Dir::VERTICAL ? Vec2(50, 400) : Vec2(350, 100));
    // Both percentages suit either view, as an axis without range stays at 0. The probe's corner
    // comes to y 100 - 300 + 400 = 200 in the vertical view and to x 100 - 300 + 350 = 150 in the
    // horizontal one.
    w.view->jumpToPercentBothDirection(Vec2(50, 50));
    expectNear(probe->convertToWorldSpace(Vec2(50, 50)), Vec2(200, 250), c.name);
    Vec2 before = w.pos();
    w.app.drag(Vec2(200, 250), Vec2(200, 250) + c.fingerDelta, 10);
    EXPECT_EQ(probe->phases(), c.phases) << c.name;
    EXPECT_EQ(w.pos() != before, c.scrolls) << c.name;
    EXPECT_FALSE(probe->isHighlighted()) << c.name;
  }
}

TEST(ScrollView, HiddenDisabledOrClippedWidgetsTakeNoTouches) {
  struct Case {
    const char* name;
    std::function<void(Probe*, Node*)> setup;
    Vec2 touch;
    bool viewScrolls;  // the touch goes on to the view
  };
  const std::vector<Case> cases = {
      {"hidden", [](Probe* p, Node*) { p->setVisible(false); }, {200, 250}, true},
      {"parent hidden", [](Probe*, Node* holder) { holder->setVisible(false); }, {200, 250}, true},
      {"disabled", [](Probe* p, Node*) { p->setEnabled(false); }, {200, 250}, true},
      {"touch off", [](Probe* p, Node*) { p->setTouchEnabled(false); }, {200, 250}, true},
      // The probe reaches above the view's top edge (y 400): that part is clipped away.
      {"clipped part", [](Probe* p, Node*) { p->setPosition(50, 850); }, {200, 430}, false},
  };
  for (const Case& c : cases) {
    World w(Dir::VERTICAL, Size(200, 900));
    Node* holder = Node::create();
    w.view->addChild(holder);
    Probe* probe = Probe::make(Size(100, 100));
    probe->setPosition(50, 700);
    holder->addChild(probe);
    c.setup(probe, holder);
    // The 50 points are enough to scroll the view if the touch gets through to it. In the clipped
    // case the probe spans y 350..450, but the touch at 430 is above the view as well, so neither
    // reacts.
    w.app.drag(c.touch, c.touch + Vec2(0, 50), 5);
    EXPECT_TRUE(probe->events.empty()) << c.name;
    EXPECT_EQ(w.pos().y != -600, c.viewScrolls) << c.name;
  }

  {
    // The visible part of the same probe takes touches.
    World w(Dir::VERTICAL, Size(200, 900));
    Probe* probe = w.probeAt(Vec2(50, 850));
    w.app.tap(Vec2(200, 380));
    EXPECT_EQ(probe->phases(), "B E click");
  }

  // A hidden scroll view takes none either.
  World hidden(Dir::VERTICAL, Size(200, 900));
  hidden.view->setVisible(false);
  hidden.app.drag(Vec2(200, 250), Vec2(200, 350), 5);
  expectNear(hidden.pos(), Vec2(0, -600), "hidden view");
}

TEST(ScrollView, ChildrenDrawOnlyInsideTheViewAndNestedViewsIntersect) {
  World w(Dir::VERTICAL, Size(200, 900));
  // Half inside: x 200..500 on screen, the view ends at 300.
  Box* red = Box::make(Size(300, 100), Color4B(255, 0, 0, 255));
  red->setPosition(100, 650);  // y 150..250 on screen
  w.view->addChild(red);
  // Drawn after the view, outside it: the clip must be gone by then.
  Box* blue = Box::make(Size(50, 50), Color4B(0, 0, 255, 255));
  blue->setPosition(400, 500);
  w.scene->addChild(blue);

  // An inner view reaching past the outer one's right edge, filled green.
  ScrollView* inner = ScrollView::create();
  // Cut by both views: its own ends at x 450, the outer one at 300, so only x 250..300 may show.
  inner->setContentSize(Size(200, 50));
  inner->setPosition(150, 820);  // screen x 250..450, y 320..370
  Box* green = Box::make(Size(300, 50), Color4B(0, 255, 0, 255));  // x 250..550
  inner->addChild(green);
  w.view->addChild(inner);

  struct Probe {
    int x, y;
    Color4B expected;
  };
  const Color4B black(0, 0, 0, 255);
  // x 299 and 301 lie on either side of the outer view's edge. (320, 345) is inside the inner view
  // but outside the outer one: it would be green if the inner clip replaced the outer one instead
  // of being cut down to it.
  for (const Probe& p : std::vector<Probe>{{250, 200, Color4B(255, 0, 0, 255)},
                                           {299, 200, Color4B(255, 0, 0, 255)},
                                           {301, 200, black},
                                           {450, 200, black},
                                           {425, 525, Color4B(0, 0, 255, 255)},
                                           {270, 345, Color4B(0, 255, 0, 255)},
                                           {320, 345, black}}) {
    EXPECT_EQ(w.app.screenPixel(p.x, p.y), p.expected) << p.x << "," << p.y;
  }
  EXPECT_FALSE(w.app.view()->isScissorEnabled());

  // Without clipping the whole box shows.
  w.view->setClippingEnabled(false);
  EXPECT_EQ(w.app.screenPixel(450, 200), Color4B(255, 0, 0, 255));
  EXPECT_EQ(w.app.screenPixel(320, 345), Color4B(0, 255, 0, 255));
  EXPECT_EQ(w.app.screenPixel(500, 345), black);  // the inner view still clips
}

TEST(ScrollView, NestedViewsScrollTheOneWhoseDirectionTheFingerFollows) {
  World w(Dir::VERTICAL, Size(200, 900));
  ScrollView* strip = ScrollView::create();
  strip->setDirection(Dir::HORIZONTAL);
  strip->setContentSize(Size(200, 100));
  strip->setInnerContainerSize(Size(600, 100));
  strip->setInertiaScrollEnabled(false);
  strip->setPosition(0, 700);  // screen y 200..300
  w.view->addChild(strip);
  Probe* probe = Probe::make(Size(100, 100));
  probe->setPosition(50, 0);
  strip->addChild(probe);

  struct Case {
    const char* name;
    Vec2 from;
    Vec2 fingerDelta;
    float stripX, outerY;
    const char* probePhases;
  };
  // On the bare strip a sideways finger moves it by the full 100. Where the touch has to change
  // hands first, 10 points are used up on the way: -100 + 10 = -90 for the strip, -600 + 100 - 10
  // = -510 for the outer view.
  const std::vector<Case> cases = {
      {"sideways on the strip", {120, 250}, {-100, 0}, -100, -600, ""},
      // A touch the strip passed on moves the outer view once it has taken it (after 10 points).
      {"up on the strip", {120, 250}, {0, 100}, 0, -510, ""},
      {"sideways on the probe", {200, 250}, {-100, 0}, -90, -600, "B C"},
      {"up on the probe", {200, 250}, {0, 100}, 0, -510, "B C"},
      {"tap on the probe", {200, 250}, {0, 0}, 0, -600, "B E click"},
  };
  for (const Case& c : cases) {
    strip->jumpToLeft();
    w.view->jumpToTop();
    probe->events.clear();
    w.app.drag(c.from, c.from + c.fingerDelta, 10);
    w.app.tick(30);
    EXPECT_NEAR(strip->getInnerContainerPosition().x, c.stripX, 0.01f) << c.name;
    EXPECT_NEAR(w.pos().y, c.outerY, 0.01f) << c.name;
    EXPECT_EQ(probe->phases(), c.probePhases) << c.name;
  }
}

TEST(ScrollView, AChildLeavingMidTouchDoesNotLeaveTheViewStuck) {
  World w(Dir::VERTICAL, Size(200, 900));
  Probe* probe = w.probeAt(Vec2(50, 700));
  w.app.touchDown(Vec2(200, 250));
  w.app.touchMove(Vec2(200, 280));
  EXPECT_EQ(probe->phases(), "B C");
  probe->removeFromParent();
  w.app.touchMove(Vec2(200, 320));
  w.app.touchUp(Vec2(200, 320));
  w.app.tick();
  float afterFirst = w.pos().y;
  w.app.drag(Vec2(200, 250), Vec2(200, 300), 5);
  // The full 50 points: with the probe gone the touch starts on the view itself, and nothing of
  // the first touch is left to block or shift it.
  EXPECT_NEAR(w.pos().y, afterFirst + 50, 0.01f);
}

namespace {
// A subclass that reports the phases of its touches, as the game's lists do.
struct PhaseView : ScrollView {
  // Phases in the order they came. Each override notes its own before it calls ScrollView, so
  // whatever the base sets off inside a handler is listed after that handler.
  std::vector<std::string> phases;
  static PhaseView* create() { return createObject<PhaseView>(); }
  bool onTouchBegan(Touch* t, Event* e) override {
    phases.push_back("began");
    return ScrollView::onTouchBegan(t, e);
  }
  void onTouchMoved(Touch* t, Event* e) override {
    // A run of moves makes one entry, so the expected text doesn't depend on the steps of a drag.
    if (phases.empty() || phases.back() != "moved") phases.push_back("moved");
    ScrollView::onTouchMoved(t, e);
  }
  void onTouchEnded(Touch* t, Event* e) override {
    phases.push_back("ended");
    ScrollView::onTouchEnded(t, e);
  }
  void onTouchCancelled(Touch* t, Event* e) override {
    phases.push_back("cancelled");
    ScrollView::onTouchCancelled(t, e);
  }
  void handleReleaseLogic(Touch* t) override {
    phases.push_back("release");
    ScrollView::handleReleaseLogic(t);
  }
  std::string joined() const {
    std::string out;
    for (const auto& p : phases) out += (out.empty() ? "" : " ") + p;
    return out;
  }
};
}  // namespace

TEST(ScrollView, SubclassesSeeEveryPhaseOfEveryTouchOnce) {
  TestApp app({640, 960});
  Scene* scene = Scene::create();
  PhaseView* view = PhaseView::create();
  view->setContentSize(Size(200, 300));
  view->setPosition(100, 100);
  view->setInnerContainerSize(Size(200, 900));
  Probe* probe = Probe::make(Size(100, 100));
  probe->setPosition(50, 700);  // screen x 150..250, y 200..300
  // The touch can now reach the view in two ways, handed on by the probe and through its own
  // listener, yet each phase must be listed once.
  probe->setSwallowTouches(false);  // the view's own listener sees the touch as well
  view->addChild(probe);
  scene->addChild(view);
  app.director()->runWithScene(scene);
  app.tick();

  struct Case {
    const char* name;
    std::function<void()> act;
    const char* phases;
  };
  // (120, 150) is on the view but left of the probe. For the touch at x 400, outside the view,
  // only onTouchBegan runs: no ending and no release may follow a touch the view didn't take.
  const std::vector<Case> cases = {
      {"drag on the view", [&] { app.drag(Vec2(120, 150), Vec2(120, 170), 4); }, "began moved ended release"},
      {"cancelled", [&] { app.touchDown(Vec2(120, 150)); app.touchCancel(Vec2(120, 150)); },
       "began cancelled release"},
      {"drag from the probe", [&] { app.drag(Vec2(200, 250), Vec2(200, 290), 4); }, "began moved ended release"},
      {"tap on the probe", [&] { app.tap(Vec2(200, 250)); }, "began ended release"},
      {"outside", [&] { app.tap(Vec2(400, 250)); }, "began"},
  };
  for (const Case& c : cases) {
    view->phases.clear();
    c.act();
    app.tick(30);
    EXPECT_EQ(view->joined(), c.phases) << c.name;
  }
}

TEST(ScrollView, ChildrenGoIntoTheInnerContainer) {
  World w(Dir::VERTICAL, Size(200, 900));
  Node* a = Node::create();
  Node* b = Node::create();
  w.view->addChild(a, 0, 7);
  w.view->addChild(b, 0, "b");
  EXPECT_EQ(a->getParent(), w.view->getInnerContainer());
  EXPECT_EQ(w.view->getChildrenCount(), 2u);
  EXPECT_EQ(w.view->getChildByTag(7), a);
  EXPECT_EQ(w.view->getChildByName("b"), b);
  w.view->removeChildByTag(7);
  EXPECT_EQ(a->getParent(), nullptr);
  b->removeFromParent();
  EXPECT_EQ(w.view->getChildrenCount(), 0u);
  w.view->addChild(Node::create());
  w.view->removeAllChildren();
  EXPECT_EQ(w.view->getChildrenCount(), 0u);
  // The view's own node stays.
  EXPECT_EQ(static_cast<Node*>(w.view)->getChildren().size(), 1u);
  // Emptying the view must not take the container with it, as later children are put there. It is
  // the one child the view has as a plain Node.
  EXPECT_EQ(w.view->getInnerContainer()->getParent(), w.view);
}
