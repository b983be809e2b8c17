// Tutorial hints in a running scene, on the real hint pictures, frames at 1/60 s.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestApp.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "ui/GuideLayer.h"

using namespace engine;
using testing_support::TestApp;

namespace {

const char* const kFinger = "content/common/tip/finger.png";

// Gestures are actions and advance only with the app's ticks, so the layer sits in a running scene
// and the tests choose the moment they look at.
struct GuideFixture : ::testing::Test {
  TestApp app;
  GuideLayer* guide = nullptr;
  // A test that starts a new gesture after ticking must set this back to 0, or at() counts from
  // the old one.
  int frames = 0;  // frames since the gesture started

  void SetUp() override {
    Scene* scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
    guide = GuideLayer::create();
    scene->addChild(guide);
  }
  // To `seconds` after the gesture started. An action's first frame starts
  // its clock, so frame n + 1 is n / 60 s in.
  void at(float seconds) {
    // Adding 0.5 rounds to the nearest frame, as a product such as 1.4f * 60 may fall just below a
    // whole number. 0.5 s gives frame 31.
    const int target = static_cast<int>(seconds * 60 + 0.5f) + 1;
    // Only the difference is played: going from 0.5 s to 1.4 s takes 85 - 31 = 54 ticks. Times
    // must therefore not go backwards within one gesture.
    app.tick(target - frames);
    frames = target;
  }
};

// Compares with the cached texture for that path, so it tells which picture is used without
// looking at pixels. A null sprite shows nothing.
bool shows(Sprite* sprite, const std::string& image) {
  return sprite && sprite->getTexture() == TextureCache::getInstance()->getTextureForKey(image);
}

void expectAt(Node* node, Vec2 p, float tolerance, const std::string& what) {
  // ASSERT leaves only this helper, which keeps a null node from being read; the calling test
  // carries on with the failure recorded.
  ASSERT_NE(node, nullptr) << what;
  EXPECT_NEAR(node->getPositionX(), p.x, tolerance) << what;
  EXPECT_NEAR(node->getPositionY(), p.y, tolerance) << what;
}

}  // namespace

// From (100, 100) to (400, 200): 0.8 s of constant-speed move, 0.5 s at the
// target, gone for 3 s, back at the start for the delay, and again.
TEST_F(GuideFixture, MoveGestureTimeline) {
  struct Sample {
    float t;
    Vec2 p;
    bool visible;
  };
  // With delay 1 the move runs from 1 to 1.8 s, so 1.4 s is half way, at (250, 150). The finger
  // rests until 2.3 s, is hidden until 5.3 s, waits until 6.3 s and is half way again at 6.7 s.
  // The samples lie on both sides of these changes. With delay 0 a round takes 4.3 s, which puts
  // the second half-way point at 4.7 s.
  struct Case {
    float delay;
    std::vector<Sample> samples;
  } cases[] = {
      {1,
       {{0.5f, Vec2(100, 100), true},
        {1.4f, Vec2(250, 150), true},
        {1.9f, Vec2(400, 200), true},
        {2.25f, Vec2(400, 200), true},
        {2.4f, Vec2(100, 100), false},
        {5.2f, Vec2(100, 100), false},
        {5.4f, Vec2(100, 100), true},
        {6.2f, Vec2(100, 100), true},
        {6.7f, Vec2(250, 150), true}}},
      {0,
       {{0.4f, Vec2(250, 150), true},
        {1.0f, Vec2(400, 200), true},
        {1.4f, Vec2(100, 100), false},
        {4.7f, Vec2(250, 150), true}}},
  };
  for (const Case& c : cases) {
    // The second case starts while the first hint is still playing. The new gesture has its own
    // clock and its own sprite, so the count is reset and the sprite fetched again.
    frames = 0;
    guide->showGuideMove(Vec2(100, 100), Vec2(400, 200), c.delay);
    Sprite* finger = guide->getGuideSprite();
    ASSERT_TRUE(shows(finger, kFinger));
    EXPECT_EQ(finger->getAnchorPoint(), Vec2(0.1f, 0.96f)) << "the fingertip rests on the point";
    for (const Sample& s : c.samples) {
      at(s.t);
      const std::string what = "delay " + std::to_string(c.delay) + " at " + std::to_string(s.t) + " s";
      // The finger covers 300 points in 0.8 s, or 6.25 points a frame in x, so a tolerance of 0.75
      // catches a move that is one frame off.
      expectAt(finger, s.p, 0.75f, what);
      EXPECT_EQ(finger->isVisible(), s.visible) << what;
    }
  }
}

TEST_F(GuideFixture, OtherGesturesTimelines) {
  struct Case {
    const char* name;
    std::function<void(GuideLayer*)> show;
    // Counted from the call, delay included: the pulse with delay 0.5 is looked at after 2.5 s to
    // see its state at 2 s.
    float t;
    std::function<void(Sprite*)> check;
  } cases[] = {
      {"tap sideways: out by 50 in 1 s", [](GuideLayer* g) { g->showGuideTapHorizonal(Vec2(200, 300), 0); }, 1.0f,
       [](Sprite* s) { expectAt(s, Vec2(250, 300), 0.5f, "out"); }},
      {"tap sideways: back after 2 s", [](GuideLayer* g) { g->showGuideTapHorizonal(Vec2(200, 300), 0); }, 2.0f,
       [](Sprite* s) { expectAt(s, Vec2(200, 300), 0.5f, "back"); }},
      {"tap sideways: away after 4 s", [](GuideLayer* g) { g->showGuideTapHorizonal(Vec2(200, 300), 0); }, 4.5f,
       [](Sprite* s) { EXPECT_FALSE(s->isVisible()); }},
      {"picture pulse: 200 after 1 s", [](GuideLayer* g) { g->showGuide(kFinger, Vec2(200, 300), 0); }, 1.0f,
       [](Sprite* s) {
         EXPECT_NEAR(s->getOpacity(), 200, 1);
         // The finger picture keeps its fingertip anchor when shown by path; the shake picture
         // below is centred instead.
         EXPECT_EQ(s->getAnchorPoint(), Vec2(0.1f, 0.96f));
       }},
      {"picture pulse: 255 after 2 s", [](GuideLayer* g) { g->showGuide("content/common/tip/shake.png", Vec2(200, 300), 0.5f); },
       2.5f,
       [](Sprite* s) {
         EXPECT_NEAR(s->getOpacity(), 255, 1);
         EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
       }},
      {"tap: grows to 1.1", [](GuideLayer* g) { g->showGuideTap(Vec2(200, 300), 0); }, 1.0f,
       [](Sprite* s) { EXPECT_NEAR(s->getScale(), 1.1f, 1e-3); }},
      {"tap facing the other way", [](GuideLayer* g) { g->showGuideTapDirection(Vec2(200, 300), false, 0); }, 0.1f,
       [](Sprite* s) { EXPECT_TRUE(s->isFlippedX()); }},
      {"tap up", [](GuideLayer* g) { g->showGuideTapVertical(Vec2(200, 300), 0); }, 1.0f,
       [](Sprite* s) { expectAt(s, Vec2(200, 350), 0.5f, "up"); }},
      {"shake: right and turned", [](GuideLayer* g) { g->showGuideShake(Vec2(200, 300), 0); }, 1.0f,
       [](Sprite* s) {
         EXPECT_TRUE(shows(s, "content/common/tip/shake.png"));
         expectAt(s, Vec2(250, 300), 0.5f, "right");
         EXPECT_NEAR(s->getRotation(), 10, 0.2f);
       }},
      {"shake: left and turned back", [](GuideLayer* g) { g->showGuideShake(Vec2(200, 300), 0); }, 2.0f,
       [](Sprite* s) {
         // From 50 points right at 1 s to 50 left at 2 s, the swing crosses the whole 100 points
         // in one second.
         expectAt(s, Vec2(150, 300), 0.5f, "left");
         EXPECT_NEAR(s->getRotation(), -10, 0.2f);
       }},
      {"rotate right", [](GuideLayer* g) { g->showGuideRotateRight(Vec2(200, 300), 0); }, 1.5f,
       [](Sprite* s) { EXPECT_NEAR(s->getRotation(), 30, 0.2f); }},
      {"rotate left", [](GuideLayer* g) { g->showGuideRotateLeft(Vec2(200, 300), 0); }, 1.5f,
       [](Sprite* s) { EXPECT_NEAR(s->getRotation(), -30, 0.2f); }},
      {"mix: the round arrow shrinks", [](GuideLayer* g) { g->showGuideMix(Vec2(200, 300), 0); }, 1.0f,
       [](Sprite* s) {
         EXPECT_TRUE(shows(s, "content/common/tip/arrow2.png"));
         EXPECT_EQ(s->getAnchorPoint(), Vec2(0.1f, 0.96f));
         EXPECT_NEAR(s->getScale(), 0.9f, 1e-3);
       }},
      {"arrow right grows from nothing", [](GuideLayer* g) { g->showGuideArrow(Vec2(200, 300), 1, 0); }, 0.25f,
       [](Sprite* s) {
         EXPECT_TRUE(shows(s, "content/common/tip/arrows0.png"));
         // Half size after a quarter second, so the arrow is caught while still growing.
         EXPECT_NEAR(s->getScale(), 0.5f, 0.02f);
       }},
      {"arrow left is gone after 4 s", [](GuideLayer* g) { g->showGuideArrow(Vec2(200, 300), -1, 0); }, 4.2f,
       [](Sprite* s) {
         EXPECT_TRUE(shows(s, "content/common/tip/arrows_1.png"));
         // This arrow goes away by shrinking to exactly zero, so its scale is tested and not its
         // visibility.
         EXPECT_EQ(s->getScale(), 0);
       }},
      {"arrow down to the point", [](GuideLayer* g) { g->showGuideArrow(Vec2(200, 300), 2, 0); }, 1.0f,
       [](Sprite* s) {
         EXPECT_TRUE(shows(s, "content/common/tip/btn_1.png"));
         EXPECT_TRUE(s->isFlippedY());
         // Anchored at the bottom middle, the flipped arrow stands above the point. The up arrow
         // in the next case is anchored at its top and hangs below it.
         EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0));
       }},
      {"arrow up from the point", [](GuideLayer* g) { g->showGuideArrow(Vec2(200, 300), -2, 0); }, 1.0f,
       [](Sprite* s) {
         EXPECT_FALSE(s->isFlippedY());
         EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 1));
       }},
      {"arrow from the left", [](GuideLayer* g) { g->showGuideArrow(Vec2(200, 300), 0, 0); }, 1.0f,
       [](Sprite* s) {
         EXPECT_TRUE(shows(s, "content/common/tip/btn_2.png"));
         // The right edge is on the point, so the picture lies to its left.
         EXPECT_EQ(s->getAnchorPoint(), Vec2(1, 0.5f));
         EXPECT_NEAR(s->getScale(), 1, 1e-3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts a gesture of its own, so its time counts from zero.
    frames = 0;
    c.show(guide);
    at(c.t);
    // Stops the test here, since the checks use the sprite without testing for null.
    ASSERT_NE(guide->getGuideSprite(), nullptr);
    c.check(guide->getGuideSprite());
    guide->removeGuide();
  }
}

TEST_F(GuideFixture, OneHintAtATimeBesideTheScrollArrows) {
  guide->showGuideMove(Vec2(100, 100), Vec2(300, 100), 0);
  Sprite* first = guide->getGuideSprite();
  // The next gesture drops this sprite from the layer. Without a reference of our own, asking for
  // its parent afterwards could read a deleted object; the release below gives the reference back.
  first->retain();
  guide->showGuideTapHorizonal(Vec2(200, 200), 0);
  EXPECT_EQ(first->getParent(), nullptr);
  first->release();
  guide->showGuide(kFinger, Vec2(200, 200), 0);
  // Three gestures have been shown by now, and only the last one's sprite is left.
  EXPECT_EQ(guide->getChildrenCount(), 1u);

  guide->showGuideScrollHorizonal(Vec2(320, 480), 0);
  EXPECT_EQ(guide->getChildrenCount(), 3u) << "the arrows stay beside the hint";
  // The odd spelling is the lookup key and has to match the name the layer gives its arrows.
  Node* left = guide->getChildByName("leftArraw");
  Node* right = guide->getChildByName("rightArraw");
  // The arrows start 30 points either side of x 320, at 290 and 350, and after one second each is
  // 50 further out, at 240 and 400.
  expectAt(left, Vec2(290, 480), 1e-3f, "left arrow");
  expectAt(right, Vec2(350, 480), 1e-3f, "right arrow");
  EXPECT_EQ(right->getScaleX(), -1);
  // Nothing has ticked since SetUp, so frames is still 0 and the scroll gesture is one second in
  // after this.
  at(1.0f);
  expectAt(left, Vec2(240, 480), 0.5f, "left arrow out");
  expectAt(right, Vec2(400, 480), 0.5f, "right arrow out");
  // The right arrow is mirrored by a negative x scale, so growing by a tenth takes it to -1.1.
  EXPECT_NEAR(right->getScaleX(), -1.1f, 1e-3);

  guide->showGuideTap(Vec2(10, 10), 0);
  guide->showGuideScrollHorizonal(Vec2(100, 100), 0);
  // One hint and two arrows; if the old pair had stayed there would be five children.
  EXPECT_EQ(guide->getChildrenCount(), 3u) << "a second scroll gesture replaces its arrows";
  EXPECT_NE(guide->getGuideSprite(), nullptr) << "and leaves the hint alone";

  // Takes away the arrows as well as the hint, unlike a new hint, which leaves the arrows in
  // place.
  guide->removeGuide();
  EXPECT_EQ(guide->getChildrenCount(), 0u);
  EXPECT_EQ(guide->getGuideSprite(), nullptr);
  // Calling it again with nothing shown must leave the layer empty.
  guide->removeGuide();
  EXPECT_EQ(guide->getChildrenCount(), 0u);
}
