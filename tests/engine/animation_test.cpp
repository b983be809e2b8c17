/*
 * Plays small frame animations on sprites in a running scene and checks which picture is visible
 * at chosen moments. The fixture cuts four one-texel frames from a single texture, so a letter is
 * enough to say what a sprite shows. Each timing case builds an action, steps the app by whole
 * frames and compares the letter, the number of running actions and the final picture. Other tests
 * cover the per-frame callback, building animations from frames and files, and the shared cache of
 * named animations. Process-wide state such as search paths and cached animations is put back by
 * the test that changes it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessGL.h"
#include "TestApp.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animation.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;
using testing_support::TestApp;

namespace {

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
    // A 4 x 1 strip: frames A, B, C and the sprite's own picture O, one texel each.
    texture = testing_support::makeTexture(4, 1, {Color4B::RED, Color4B::GREEN, Color4B::BLUE, Color4B::WHITE});
    ASSERT_NE(texture, nullptr);
    // The index doubles as the texel's x position, and frame() relies on this order: 0 to 2 are A
    // to C and 3 is O.
    for (int i = 0; i < 4; ++i) frames.emplace_back(SpriteFrame::createWithTexture(texture, Rect(i, 0, 1, 1)));
  }
  void TearDown() override { TextureCache::getInstance()->removeAllTextures(); }

  // Accepts just A, B, C and O; another letter would index outside the vector. For example 'C' -
  // 'A' gives 2.
  SpriteFrame* frame(char name) const { return frames[name == 'O' ? 3 : name - 'A'].get(); }

  // A 1, B 1, C 2 units of 0.1 s.
  Animation* abc(unsigned loops = 1, bool restore = false) const {
    Animation* a = Animation::create({AnimationFrame::create(frame('A'), 1), AnimationFrame::create(frame('B'), 1),
                                      AnimationFrame::create(frame('C'), 2)},
                                     0.1f, loops);
    a->setRestoreOriginalFrame(restore);
    return a;
  }

  Sprite* ownSprite() {
    Sprite* s = Sprite::createWithSpriteFrame(frame('O'));
    scene->addChild(s);
    return s;
  }

  // Tries the four known frames in turn and gives the letter of the first one displayed. A
  // question mark means that the sprite shows none of them, which makes a failed comparison
  // readable.
  char shown(Sprite* s) const {
    for (char c : std::string("ABCO"))
      if (s->isFrameDisplayed(frame(c))) return c;
    return '?';
  }

  TestApp app;
  Scene* scene = nullptr;
  Texture2D* texture = nullptr;
  // Declared after app, so these references are dropped before app is destroyed.
  std::vector<RefPtr<SpriteFrame>> frames;
};

}  // namespace

TEST_F(AnimationTest, FramesHoldForTheirDelayThroughPassesRepeatsAndReversal) {
  struct Case {
    const char* name;
    // A factory rather than a finished action, so that each action is created in the same frame in
    // which it is run.
    std::function<FiniteTimeAction*()> make;
    float duration;
    std::vector<std::pair<float, char>> samples;  // seconds since the action's first step -> frame shown
    char atEnd;
  } cases[] = {
      {"one pass", [&] { return Animate::create(abc()); }, 0.4f,
       {{0, 'A'}, {0.05f, 'A'}, {0.15f, 'B'}, {0.25f, 'C'}, {0.35f, 'C'}}, 'C'},
      {"one pass, restoring", [&] { return Animate::create(abc(1, true)); }, 0.4f,
       {{0, 'A'}, {0.15f, 'B'}, {0.35f, 'C'}}, 'O'},
      {"two passes", [&] { return Animate::create(abc(2)); }, 0.8f,
       {{0.05f, 'A'}, {0.35f, 'C'}, {0.45f, 'A'}, {0.55f, 'B'}, {0.65f, 'C'}}, 'C'},
      // Each frame keeps its own delay: C 0.2 s, then B, then A.
      {"reversed", [&] { return Animate::create(abc())->reverse(); }, 0.4f,
       {{0.05f, 'C'}, {0.15f, 'C'}, {0.25f, 'B'}, {0.35f, 'A'}}, 'A'},
      {"clone", [&] { return Animate::create(abc(2))->clone(); }, 0.8f, {{0.15f, 'B'}, {0.45f, 'A'}}, 'C'},
      // Restoring after every round of a repeat.
      {"repeated, restoring", [&] { return Repeat::create(Animate::create(abc(1, true)), 2); }, 0.8f,
       {{0.35f, 'C'}, {0.45f, 'A'}, {0.75f, 'C'}}, 'O'},
  };
  for (const Case& c : cases) {
    Sprite* s = ownSprite();
    FiniteTimeAction* action = c.make();
    ASSERT_NE(action, nullptr) << c.name;
    EXPECT_NEAR(action->getDuration(), c.duration, 1e-5) << c.name;
    s->runAction(action);
    int ticked = 0;
    for (auto [seconds, want] : c.samples) {
      // The first tick only starts the action at time zero, hence the extra 1. For 0.15 s the sum
      // is 1 + int(9.5) = 10 ticks, which puts nine frame times, or 0.15 s, behind the first step.
      // Adding 0.5 rounds to the nearest frame instead of cutting down.
      int target = 1 + static_cast<int>(seconds * 60 + 0.5f);
      app.tick(target - ticked);
      ticked = target;
      EXPECT_EQ(shown(s), want) << c.name << " at " << seconds << " s";
    }
    // Done at its duration (one frame of slack for summed frame times).
    app.tick(static_cast<int>(c.duration * 60 + 0.5f) - ticked);
    // A 0.4 s action has had 24 ticks here, but the first one took no time, so 23 frames have
    // elapsed and it must still run. The two further ticks bring it to 25, one past the 24 it
    // needs.
    EXPECT_EQ(s->getNumberOfRunningActions(), 1u) << c.name << ": not done a frame early";
    app.tick(2);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u) << c.name << ": done on time";
    EXPECT_EQ(shown(s), c.atEnd) << c.name << " at the end";
    s->removeFromParent();
  }
}

TEST_F(AnimationTest, FramesWithUserInfoAreToldWhenShown) {
  Animation* a = abc(2);
  // B alone carries user info, so the callback must stay silent for A and C. Two passes take 0.8
  // s, or 48 frames, and the 60 ticks below cover both.
  a->getFrame(1)->setUserInfo(ValueMap{{"sound", Value("pop")}});
  Animate* animate = Animate::create(a);
  std::vector<std::string> told;
  animate->setFrameDisplayedCallback([&](Sprite*, size_t index, const ValueMap& info) {
    told.push_back(std::to_string(index) + ":" + info.at("sound").asString());
  });
  Sprite* s = ownSprite();
  s->runAction(animate);
  app.tick(60);
  EXPECT_EQ(told, (std::vector<std::string>{"1:pop", "1:pop"})) << "once per pass";
}

TEST_F(AnimationTest, BuildingAnimationsFromFramesAndFiles) {
  std::string dir = testing_support::scratchDir("animation");
  std::vector<std::string> saved = FileUtils::getInstance()->getSearchPaths();
  FileUtils::getInstance()->addSearchPath(dir, true);
  std::vector<Color4B> px(6 * 3, Color4B::RED);
  Image picture;
  ASSERT_TRUE(picture.initWithRawData(&px[0].r, px.size() * 4, 6, 3, 8));
  ASSERT_TRUE(picture.saveToFile(dir + "step1.png", false));

  // The null sits between two real frames to show that the later one moves up: two frames of 0.25
  // s give 0.5 s.
  Animation* a = Animation::createWithSpriteFrames({frame('A'), nullptr, frame('B')}, 0.25f, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getFrameCount(), 2u) << "null frames are left out";
  EXPECT_EQ(a->getLoops(), 1u) << "no passes counts as one";
  EXPECT_FLOAT_EQ(a->getDuration(), 0.5f);
  EXPECT_TRUE(a->addSpriteFrameWithFile("step1.png"));
  ASSERT_EQ(a->getFrameCount(), 3u);
  EXPECT_EQ(a->getFrame(2)->getSpriteFrame()->getRect(), Rect(0, 0, 6, 3)) << "the whole picture";
  app.log().clear();
  EXPECT_FALSE(a->addSpriteFrameWithFile("step9.png"));
  EXPECT_EQ(app.log().count("missing file: step9.png"), 1);
  EXPECT_EQ(a->getFrameCount(), 3u);
  // Units are now 3 + 1 + 1 = 5, so four passes of 0.25 s units last 5 seconds. The animation's
  // own total covers one pass, and the loops are multiplied in by the action.
  a->getFrame(0)->setDelayUnits(3);
  EXPECT_FLOAT_EQ(a->getTotalDelayUnits(), 5);
  a->setLoops(4);
  EXPECT_FLOAT_EQ(Animate::create(a)->getDuration(), 5 * 0.25f * 4);
  FileUtils::getInstance()->setSearchPaths(saved);

  // An animation without frames runs out at once and leaves the sprite alone.
  Sprite* s = ownSprite();
  s->runAction(Animate::create(Animation::create()));
  app.tick(2);
  EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(shown(s), 'O');

  // A target that is not a sprite is logged and left alone.
  app.log().clear();
  Node* plain = Node::create();
  scene->addChild(plain);
  plain->runAction(Animate::create(abc()));
  // Thirty ticks outlast the 0.4 s animation by a few frames, and still one line is expected: the
  // complaint comes once per run, not once per step.
  app.tick(30);
  EXPECT_EQ(app.log().count("Animate: the target is not a sprite"), 1);
  EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimationTest, CacheKeepsAnimationsByName) {
  AnimationCache* cache = AnimationCache::getInstance();
  Animation* first = abc();
  Animation* second = abc(2);
  cache->addAnimation(first, "walk");
  EXPECT_EQ(cache->getAnimation("walk"), first);
  cache->addAnimation(second, "walk");
  EXPECT_EQ(cache->getAnimation("walk"), second) << "a name is replaced";
  app.tick();  // the cache holds them past the frame
  EXPECT_EQ(cache->getAnimation("walk")->getLoops(), 2u);
  cache->removeAnimation("walk");
  app.log().clear();
  EXPECT_EQ(cache->getAnimation("walk"), nullptr);
  EXPECT_EQ(app.log().count("animation not found: walk"), 1);
  // The cache is a singleton that outlives this test, so it is left empty for the next one.
  cache->removeAllAnimations();
}
