/*
 * Runs scene transitions frame by frame and checks the lifecycle order, the blocking of touches
 * and the pixels on screen. A ColorScene fills the screen with one colour and logs its calls, so a
 * picture tells which scene shows where, and the log tells who entered or left when. The fixture
 * starts scene A and keeps B ready; start() replaces the running scene, lets the swap happen at
 * the end of a frame and then moves time on. allKinds() supplies the factories, and some tests
 * pick them by position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ColorBox.h"
#include "TestApp.h"
#include "engine/actions/ActionsEase.h"
#include "engine/actions/Transitions.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "engine/scene/Grid.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// The size of the window in points. The tests use the same coordinates as pixel positions, so one
// point has to be one pixel.
constexpr int W = 320, H = 480;
const Color4B kOld(220, 30, 30, 255);   // the scene we leave
const Color4B kNew(30, 40, 220, 255);   // the scene we go to
const Color4B kThird(30, 200, 40, 255);

// A scene filled with one colour that writes its lifecycle calls into a shared
// log and counts the touches it is given.
struct ColorScene : Scene {
  Color4B color;
  std::string id;
  std::vector<std::string>* log = nullptr;
  int touches = 0, cancels = 0;

  static ColorScene* make(Color4B c, const std::string& id, std::vector<std::string>* log) {
    auto* s = createObject<ColorScene>();
    s->color = c;
    s->id = id;
    s->log = log;
    // The listener is tied to the scene's node and holds the scene by plain pointer, so the scene
    // must outlive its last call. Returning true claims the touch, and only a claimed touch gets
    // the later cancel that is counted here.
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [s](Touch*, Event*) {
      ++s->touches;
      return true;
    };
    l->onTouchCancelled = [s](Touch*, Event*) { ++s->cancels; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, s);
    return s;
  }
  void note(const char* what) {
    if (log) log->push_back(id + ":" + what);
  }
  // On the way in the note follows the base call, on the way out it comes before it, so both are
  // written while the scene is still entered.
  void onEnter() override {
    Scene::onEnter();
    note("enter");
  }
  void onEnterTransitionDidFinish() override {
    Scene::onEnterTransitionDidFinish();
    note("didFinish");
  }
  void onExitTransitionDidStart() override {
    note("willExit");
    Scene::onExitTransitionDidStart();
  }
  void onExit() override {
    note("exit");
    Scene::onExit();
  }
  void cleanup() override {
    note("cleanup");
    Scene::cleanup();
  }
  void draw(Renderer* r, const Mat4& t, uint32_t) override {
    testing_support::drawSolidQuad(r, t, _contentSize, color);
  }
};

using Factory = std::function<TransitionScene*(float, Scene*)>;
struct Kind {
  const char* name;
  Factory make;
};

const std::vector<Kind>& allKinds() {
  // The order matters: the picture and slide tests take entries by index, such as 0 for the white
  // fade and 9 for the black one. A new kind belongs at the end.
  static const std::vector<Kind> kinds = {
      {"fade_white", [](float d, Scene* s) { return TransitionFade::create(d, s, Color3B::WHITE); }},
      {"page_forward", [](float d, Scene* s) { return TransitionPageTurn::create(d, s, false); }},
      {"page_backward", [](float d, Scene* s) { return TransitionPageTurn::create(d, s, true); }},
      {"split_rows", [](float d, Scene* s) { return TransitionSplitRows::create(d, s); }},
      {"split_cols", [](float d, Scene* s) { return TransitionSplitCols::create(d, s); }},
      {"turn_off_tiles", [](float d, Scene* s) { return TransitionTurnOffTiles::create(d, s); }},
      {"move_in_right", [](float d, Scene* s) { return TransitionMoveInR::create(d, s); }},
      {"move_in_top", [](float d, Scene* s) { return TransitionMoveInT::create(d, s); }},
      {"move_in_bottom", [](float d, Scene* s) { return TransitionMoveInB::create(d, s); }},
      {"fade_black", [](float d, Scene* s) { return TransitionFade::create(d, s); }},
      {"plain_switch", [](float d, Scene* s) { return TransitionScene::create(d, s); }},
  };
  return kinds;
}

// Counts y from the bottom, while the image's rows run from the top: in an image 480 high, y = 2
// is row 477. A pixel takes four bytes. Coordinates outside the image are moved to its border.
Color4B pixelAt(Image* img, int x, int y) {
  int w = img->getWidth(), h = img->getHeight();
  x = std::clamp(x, 0, w - 1);
  y = std::clamp(y, 0, h - 1);
  const unsigned char* p = img->getData() + ((h - 1 - y) * w + x) * 4;
  return Color4B(p[0], p[1], p[2], p[3]);
}

// Compares channel by channel and leaves alpha out. An even mix of two of the scene colours falls
// far outside the default tolerance.
bool near(Color4B a, Color4B b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string str(Color4B c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

struct TransitionTest : ::testing::Test {
  std::vector<std::string> log;  // outlives the app, whose end still makes scenes leave
  TestApp app{Size(W, H)};
  // Kept by the test: scenes not yet shown would go with the autorelease pool.
  RefPtr<ColorScene> a, b;

  // Leaves A running and wipes its entry from the log, so a test's log starts with the change the
  // test makes.
  void SetUp() override {
    a = ColorScene::make(kOld, "A", &log);
    b = ColorScene::make(kNew, "B", &log);
    app.director()->runWithScene(a);
    app.tick(2);
    log.clear();
  }
  // Replaces the running scene and lets `seconds` of the transition pass.
  void start(TransitionScene* t, float seconds) {
    app.director()->replaceScene(t);
    app.tick();  // the transition takes over at the end of this frame
    app.tickSeconds(seconds);
  }
  Vec2 middle() const { return Vec2(W / 2.0f, H / 2.0f); }
};

}  // namespace

TEST_F(TransitionTest, EveryKindHandsOverWithTheLifecycleInOrderAndTouchesHeldBack) {
  for (const Kind& kind : allKinds()) {
    SCOPED_TRACE(kind.name);
    // A fresh pair of scenes for each kind.
    log.clear();
    a = ColorScene::make(kOld, "A", &log);
    b = ColorScene::make(kNew, "B", &log);
    // From the second kind on, this replaces the B of the round before; the clear below drops the
    // entries that causes.
    app.director()->replaceScene(a);
    app.tick(2);
    log.clear();

    EXPECT_EQ(kind.make(1, nullptr), nullptr);

    app.touchDown(middle(), 3);  // a finger already on the old scene
    ASSERT_EQ(a->touches, 1);
    TransitionScene* t = kind.make(1.0f, b);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isTransition());
    app.director()->replaceScene(t);
    app.tick();
    EXPECT_EQ(app.director()->getRunningScene(), t);
    EXPECT_EQ(a->cancels, 1) << "the claimed touch is cancelled when the transition starts";
    EXPECT_FALSE(app.director()->getEventDispatcher()->isTouchEnabled());

    app.tickSeconds(0.4f);
    // This tap falls in the middle of the transition. The counts below must not move: A stays at
    // the one touch from before and B at none.
    app.tap(middle());
    // Keys still arrive: the back key reaches whoever listens during a transition.
    int keys = 0;
    auto* keyListener = EventListenerKeyboard::create();
    keyListener->onKeyReleased = [&keys](int, Event*) { ++keys; };
    app.director()->getEventDispatcher()->addEventListenerWithFixedPriority(keyListener, 1);
    app.back();
    EXPECT_EQ(keys, 1);
    // The lambda refers to the local keys, so the listener has to go before this round ends.
    app.director()->getEventDispatcher()->removeEventListener(keyListener);
    // Two frames of 1/60 second are taken off for the input sent above, which leaves the
    // transition at about 0.8 of its 1 second, still running.
    app.tickSeconds(0.4f - 2 / 60.f);
    EXPECT_EQ(app.director()->getRunningScene(), t);
    EXPECT_EQ(a->touches, 1);
    EXPECT_EQ(b->touches, 0);

    app.tickSeconds(0.3f);
    EXPECT_EQ(app.director()->getRunningScene(), b);
    // A hears that it will leave before B enters, but exits only after B has entered. It is
    // cleaned up because it was replaced, and B hears last that the transition is over.
    EXPECT_EQ(log, (std::vector<std::string>{"A:willExit", "B:enter", "A:exit", "A:cleanup", "B:didFinish"}));
    EXPECT_TRUE(app.director()->getEventDispatcher()->isTouchEnabled());
    EXPECT_TRUE(b->isRunning());
    // The moving kinds shift the scene, so it has to be back at the origin when they end.
    EXPECT_EQ(b->getPosition(), Vec2::ZERO);
    app.tap(middle());
    EXPECT_EQ(b->touches, 1);
    EXPECT_EQ(a->touches, 1);

    Image* img = app.screenPixels();
    ASSERT_NE(img, nullptr);
    for (Vec2 p : {Vec2(2, 2), Vec2(W - 3, H - 3), middle()})
      EXPECT_TRUE(near(pixelAt(img, int(p.x), int(p.y)), kNew, 2)) << str(pixelAt(img, int(p.x), int(p.y)));
    app.tick(2);
    EXPECT_EQ(log.size(), 5u) << "nothing is entered or left twice";
  }
}

TEST_F(TransitionTest, MidTransitionPictures) {
  enum Expect { Old, New, White, Black };
  struct Probe {
    float fx, fy;  // fraction of the screen
    Expect expect;
  };
  struct Case {
    const char* name;
    Factory make;
    std::vector<Probe> probes;
  };
  // The probes lie well to either side of an edge. Strips and columns are half their length out,
  // so 0.2 and 0.8 fall on different scenes. For the slide from the right, 71% of the way leaves
  // the new scene's left edge at 0.29 of the width: 0.2 is old and 0.4 is new. From below, its top
  // edge is at 0.71 of the height, between the probes at 0.6 and 0.8.
  const std::vector<Case> cases = {
      {"fade_white", allKinds()[0].make, {{0.5f, 0.5f, White}, {0.05f, 0.95f, White}}},
      {"fade_black", allKinds()[9].make, {{0.5f, 0.5f, Black}}},
      // Strips of a third of the height, half way out: the bottom and top
      // ones to the left, the middle one to the right.
      {"split_rows",
       allKinds()[3].make,
       {{0.2f, 1 / 6.f, Old}, {0.8f, 1 / 6.f, New}, {0.2f, 0.5f, New}, {0.8f, 0.5f, Old}, {0.2f, 5 / 6.f, Old},
        {0.8f, 5 / 6.f, New}}},
      // Columns: the left one up, the middle one down.
      {"split_cols",
       allKinds()[4].make,
       {{1 / 6.f, 0.2f, New}, {1 / 6.f, 0.8f, Old}, {0.5f, 0.2f, Old}, {0.5f, 0.8f, New}}},
      // Forwards the old page has rolled up from the bottom right corner.
      {"page_forward", allKinds()[1].make, {{0.97f, 0.03f, New}, {0.03f, 0.97f, Old}}},
      // Backwards the new page comes down over the top left first.
      {"page_backward", allKinds()[2].make, {{0.97f, 0.03f, Old}, {0.03f, 0.97f, New}}},
      // Eased out at rate 2: at half time the new scene has come 71% of the way.
      {"move_in_right", allKinds()[6].make, {{0.2f, 0.5f, Old}, {0.4f, 0.5f, New}, {0.9f, 0.5f, New}}},
      {"move_in_top", allKinds()[7].make, {{0.5f, 0.2f, Old}, {0.5f, 0.4f, New}}},
      {"move_in_bottom", allKinds()[8].make, {{0.5f, 0.8f, Old}, {0.5f, 0.6f, New}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a = ColorScene::make(kOld, "A", nullptr);
    b = ColorScene::make(kNew, "B", nullptr);
    app.director()->replaceScene(a);
    app.tick(2);
    start(c.make(1.0f, b), 0.5f);
    Image* img = app.screenPixels();
    ASSERT_NE(img, nullptr);
    app.saveScreenshot(std::string("transition_") + c.name + "_mid.png");
    for (const Probe& p : c.probes) {
      Color4B got = pixelAt(img, int(p.fx * W), int(p.fy * H));
      SCOPED_TRACE(testing::Message() << "at (" << p.fx << ", " << p.fy << ") " << str(got));
      switch (p.expect) {
        case Old: EXPECT_TRUE(near(got, kOld)); break;
        case New: EXPECT_TRUE(near(got, kNew)); break;
        case White: EXPECT_TRUE(got.r >= 235 && got.g >= 235 && got.b >= 235); break;
        case Black: EXPECT_TRUE(got.r <= 20 && got.g <= 20 && got.b <= 20); break;
      }
    }
    // 0.5 + 0.6 passes the end at 1 second, so the next case starts from a settled scene and not
    // from a transition cut short.
    app.tickSeconds(0.6f);
  }
}

TEST_F(TransitionTest, FadeShowsTheOldSceneFirstAndTheNewOneLast) {
  start(TransitionFade::create(1.0f, b, Color3B::WHITE), 0.25f);
  // A quarter through: the old red about half covered by white.
  Color4B first = app.screenPixel(W / 2, H / 2);
  // Half red and half white gives about (237, 142, 142): red leads blue by 95, and green lies
  // between the 30 of the bare scene and the 255 of pure white.
  EXPECT_GT(first.r, first.b + 60) << str(first);
  EXPECT_TRUE(first.g > 90 && first.g < 190) << str(first);
  app.tickSeconds(0.5f);
  // Three quarters: the new blue coming out of the white.
  Color4B second = app.screenPixel(W / 2, H / 2);
  // Half covered, (30, 40, 220) gives about (142, 147, 237), so blue leads red by 95.
  EXPECT_GT(second.b, second.r + 60) << str(second);
  EXPECT_TRUE(second.r > 90 && second.r < 190) << str(second);
}

TEST_F(TransitionTest, MoveInEdgeFollowsTheEasedSlide) {
  struct Case {
    const char* name;
    Factory make;
    Vec2 axis;  // the direction the new scene comes from
  };
  const std::vector<Case> cases = {
      {"right", allKinds()[6].make, Vec2(1, 0)},
      {"top", allKinds()[7].make, Vec2(0, 1)},
      {"bottom", allKinds()[8].make, Vec2(0, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a = ColorScene::make(kOld, "A", nullptr);
    b = ColorScene::make(kNew, "B", nullptr);
    app.director()->replaceScene(a);
    app.tick(2);
    // Above the largest possible share of 1, so the first comparison holds.
    float previous = 2;
    start(c.make(1.0f, b), 0);
    for (float at : {0.25f, 0.5f, 0.75f}) {
      app.tickSeconds(0.25f);
      // Share of the screen still to go, against the ease (a frame of slack).
      Vec2 pos = b->getPosition();
      // The axis gives the sign: for the slide from below, y = -240 counts as -240 * -1 / 480 =
      // 0.5 still to go.
      float left = (pos.x * c.axis.x / W) + (pos.y * c.axis.y / H);
      // At rate 2 the eased progress is the square root of the time: at 0.25 there is 0.5 left to
      // go, at 0.5 about 0.29 and at 0.75 about 0.13.
      float expected = 1 - tween::easeOut(at, TransitionMoveIn::kEaseRate);
      EXPECT_NEAR(left, expected, 0.03f) << "at " << at;
      EXPECT_LT(left, previous);
      previous = left;
      // The picture agrees: the old colour just outside the new scene's edge, the new one inside.
      Vec2 edge = c.axis.x > 0   ? Vec2(pos.x, H / 2.0f)
                  : c.axis.y > 0 ? Vec2(W / 2.0f, pos.y)
                                 : Vec2(W / 2.0f, pos.y + H);
      // The axis points to where the new scene comes from, so the old one is on its minus side.
      // From below, the edge is the new scene's top, pos.y + H; otherwise it is the left or bottom
      // side, at the position itself.
      Vec2 outside = edge - c.axis * 4;
      Vec2 inside = edge + c.axis * 4;
      Image* img = app.screenPixels();
      EXPECT_TRUE(near(pixelAt(img, int(outside.x), int(outside.y)), kOld)) << "at " << at;
      EXPECT_TRUE(near(pixelAt(img, int(inside.x), int(inside.y)), kNew)) << "at " << at;
    }
    app.tickSeconds(0.3f);
    EXPECT_EQ(app.director()->getRunningScene(), b);
  }
}

TEST_F(TransitionTest, TilesGoAwayAboutInProportion) {
  start(TransitionTurnOffTiles::create(1.0f, b), 0.5f);
  Image* img = app.screenPixels();
  int old = 0, fresh = 0;
  // Samples sit 20 apart, starting at 10: 16 across and 24 up make 384. With 0.1 allowed around
  // one half, 154 to 230 of them may still be old.
  for (int y = 10; y < H; y += 20)
    for (int x = 10; x < W; x += 20) {
      Color4B c = pixelAt(img, x, y);
      if (near(c, kOld)) ++old;
      else if (near(c, kNew)) ++fresh;
    }
  int total = old + fresh;
  EXPECT_EQ(total, (W / 20) * (H / 20)) << "every sample is one scene or the other";
  EXPECT_NEAR(double(old) / total, 0.5, 0.1);
  app.saveScreenshot("transition_turn_off_tiles_mid.png");
}

TEST_F(TransitionTest, PushedTransitionKeepsTheOldSceneForPop) {
  app.director()->pushScene(TransitionPageTurn::create(0.5f, b, false));
  app.tick();
  app.tickSeconds(0.6f);
  EXPECT_EQ(app.director()->getRunningScene(), b);
  // The size of 2 shows that B took the transition's place on the stack and did not go on top of
  // it. A stays below, which is why the log has no A:cleanup.
  EXPECT_EQ(app.director()->getSceneStackSize(), 2u);
  EXPECT_EQ(log, (std::vector<std::string>{"A:willExit", "B:enter", "A:exit", "B:didFinish"}));
  log.clear();
  app.director()->popScene();
  app.tick();
  EXPECT_EQ(app.director()->getRunningScene(), a);
  // Without a transition the order turns round: B is gone and cleaned up before A enters again.
  EXPECT_EQ(log, (std::vector<std::string>{"B:willExit", "B:exit", "B:cleanup", "A:enter", "A:didFinish"}));
  EXPECT_TRUE(near(app.screenPixel(W / 2, H / 2), kOld, 2));
  app.tap(middle());
  EXPECT_EQ(a->touches, 1);
}

TEST_F(TransitionTest, ANewerSceneDuringATransitionWins) {
  RefPtr<ColorScene> c = ColorScene::make(kThird, "C", &log);
  start(TransitionSplitRows::create(1.0f, b), 0.3f);
  app.director()->replaceScene(c);
  app.tick();
  EXPECT_EQ(app.director()->getRunningScene(), c);
  // B leaves along with the transition that was bringing it in. It gets willExit, exit and cleanup
  // but no didFinish, since it had not finished arriving.
  EXPECT_EQ(log, (std::vector<std::string>{"A:willExit", "B:enter", "A:exit", "A:cleanup", "B:willExit",
                                           "B:exit", "B:cleanup", "C:enter", "C:didFinish"}));
  EXPECT_TRUE(app.director()->getEventDispatcher()->isTouchEnabled());
  // Longer than the 0.7 seconds the first transition had left, so a late finish would show here.
  app.tickSeconds(1.0f);
  EXPECT_EQ(app.director()->getRunningScene(), c) << "the cut-short transition does not come back";
  app.tap(middle());
  EXPECT_EQ(c->touches, 1);
  EXPECT_EQ(b->touches, 0);
  EXPECT_TRUE(near(app.screenPixel(W / 2, H / 2), kThird, 2));
}

TEST_F(TransitionTest, ANewerTransitionDuringATransitionWins) {
  // The second one ends before the first would, or after it.
  for (float second : {0.2f, 1.5f}) {
    SCOPED_TRACE(second);
    log.clear();
    a = ColorScene::make(kOld, "A", &log);
    b = ColorScene::make(kNew, "B", &log);
    RefPtr<ColorScene> c = ColorScene::make(kThird, "C", &log);
    app.director()->replaceScene(a);
    app.tick(2);
    log.clear();
    start(TransitionFade::create(1.0f, b), 0.3f);
    TransitionScene* t2 = TransitionMoveInR::create(second, c);
    ASSERT_NE(t2, nullptr);
    app.director()->replaceScene(t2);
    app.tick();
    EXPECT_EQ(app.director()->getRunningScene(), t2);
    // Early enough to fall within the shorter second transition too, so the tap that follows must
    // reach no scene.
    app.tickSeconds(0.05f);
    app.tap(middle());
    app.tickSeconds(second + 1.0f);
    EXPECT_EQ(app.director()->getRunningScene(), c);
    EXPECT_TRUE(app.director()->getEventDispatcher()->isTouchEnabled());
    EXPECT_FALSE(b->isRunning());
    EXPECT_FALSE(a->isRunning());
    app.tap(middle());
    EXPECT_EQ(c->touches, 1) << "only the tap after the end";
    EXPECT_EQ(a->touches + b->touches, 0);
    EXPECT_TRUE(near(app.screenPixel(W / 2, H / 2), kThird, 2));
    // Both transitions deal with B, one bringing it in and the other taking it out. A step done by
    // both would be counted twice here.
    for (const char* once : {"A:exit", "A:cleanup", "B:enter", "B:exit", "B:cleanup", "C:enter", "C:didFinish"})
      EXPECT_EQ(std::count(log.begin(), log.end(), once), 1) << once;
  }
}

TEST_F(TransitionTest, TransitionToTheRunningSceneIsRefused) {
  // A has been running since SetUp. Both refusals give null and a log line, so a caller has to
  // check the result before handing it to the director.
  EXPECT_EQ(TransitionFade::create(1, a), nullptr);
  EXPECT_TRUE(app.log().contains("transition: the scene to go to is the running one"));
  EXPECT_EQ(TransitionMoveInR::create(1, nullptr), nullptr);
  EXPECT_TRUE(app.log().contains("transition: no scene to go to"));
}

TEST_F(TransitionTest, ZeroDurationSwitchesAtOnceAndAFirstSceneCanArriveByTransition) {
  for (const Kind& kind : allKinds()) {
    SCOPED_TRACE(kind.name);
    RefPtr<ColorScene> next = ColorScene::make(kNew, "N", nullptr);
    app.director()->replaceScene(kind.make(0, next));
    // Three frames are enough for the swap and for a transition of no length to finish, whatever
    // its kind.
    app.tick(3);
    EXPECT_EQ(app.director()->getRunningScene(), next.get());
    EXPECT_TRUE(app.director()->getEventDispatcher()->isTouchEnabled());
  }
  // Nothing runs yet: the transition starts from an empty scene.
  app.director()->reset();
  // Drops what A wrote when the first kind replaced it, so that only the entries of F are
  // compared.
  log.clear();
  RefPtr<ColorScene> first = ColorScene::make(kNew, "F", &log);
  app.director()->runWithScene(TransitionFade::create(0.3f, first));
  app.tick();
  app.tickSeconds(0.4f);
  EXPECT_EQ(app.director()->getRunningScene(), first.get());
  // There is no scene to leave, so the log holds just the two entries of the new one.
  EXPECT_EQ(log, (std::vector<std::string>{"F:enter", "F:didFinish"}));
  EXPECT_TRUE(near(app.screenPixel(W / 2, H / 2), kNew, 2));
}
