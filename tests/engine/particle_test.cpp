/*
 * Runs particle systems in a headless app and checks them through their getters, the captured log
 * and pixels read back from the screen. A test builds a ValueMap, the fixture saves it as a plist
 * in a scratch directory, and ParticleSystem::create loads it from there. The system then joins
 * the scene and moves on only when the test calls tick. A tick is a sixtieth of a second, so
 * expected counts and positions are worked out from frame numbers. Search paths and the texture
 * cache are shared through singletons, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "TestApp.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

using namespace engine;
using testing_support::TestApp;

namespace {

using PT = ParticleSystem::PositionType;

// Gives each test a fresh app, a running scene and a scratch directory holding a white picture,
// particle/dot.png. The helpers chain: plist or single makes the keys, write saves them, add loads
// the result and puts it in the scene.
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<TestApp>();
    dir = testing_support::scratchDir("particles");
    // The search paths belong to a singleton that outlives the test, so they are kept here for
    // TearDown to put back.
    savedPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(dir, true);
    // A texture cached by an earlier test under the same path would otherwise hide the picture
    // written next.
    TextureCache::getInstance()->removeAllTextures();
    writePicture("particle/dot.png", Color4B::WHITE);
    scene = Scene::create();
    app->director()->runWithScene(scene);
    // Spending the zero step here means that a test's own tick(60) is a full second.
    app->tick();  // the first frame runs with a zero time step
  }
  // The clear colour has to be restored while the app still exists, since the director is reached
  // through it.
  void TearDown() override {
    app->director()->setClearColor(Color4F(0, 0, 0, 1));
    app.reset();
    FileUtils::getInstance()->setSearchPaths(savedPaths);
    TextureCache::getInstance()->removeAllTextures();
  }

  // Saves an 8 x 8 picture of one colour; the 64 pixels are passed as 256 bytes. A failed ASSERT
  // leaves only this helper, so the calling test goes on without the file.
  void writePicture(const std::string& name, Color4B c) {
    std::vector<Color4B> px(64, c);
    Image image;
    ASSERT_TRUE(image.initWithRawData(&px[0].r, px.size() * 4, 8, 8, 8));
    // For a name without a slash, rfind gives npos and adding 1 wraps to 0. The substring is then
    // empty and the directory is dir itself.
    FileUtils::getInstance()->createDirectory(dir + name.substr(0, name.rfind('/') + 1));
    ASSERT_TRUE(image.saveToFile(dir + name, false));
  }

  // A stationary, long-lived white emitter of 16-point particles, 10 a second;
  // the given keys replace or add to it.
  static ValueMap plist(const ValueMap& keys) {
    // With a life of 10 seconds and 10 particles a second the steady state is 100, just the
    // maximum, so the cap doesn't disturb tests that keep these values.
    ValueMap d{{"emitterType", 0},          {"maxParticles", 100},     {"duration", -1.0},
               {"particleLifespan", 10.0},  {"emissionRate", 10.0},    {"startParticleSize", 16.0},
               {"textureFileName", "dot.png"}, {"blendFuncSource", 770}, {"blendFuncDestination", 771}};
    for (const auto& [k, v] : keys) d[k] = v;
    return d;
  }
  // One particle that appears in the first update and lives long.
  static ValueMap single(const ValueMap& keys) {
    // At 1000 a second about 16 particles are due in the first frame, and the maximum of 1 cuts
    // that to one. The caller's keys go in last, so they can override these two as well.
    ValueMap d = plist({{"maxParticles", 1}, {"emissionRate", 1000.0}});
    for (const auto& [k, v] : keys) d[k] = v;
    return d;
  }

  // Returns the name relative to the scratch directory, which is how create finds it through the
  // search path. The default name is overwritten by each call, so a definition must be loaded
  // before the next one is written.
  std::string write(const ValueMap& d, const std::string& name = "particle/test.plist") {
    EXPECT_TRUE(FileUtils::getInstance()->writeValueMapToFile(d, dir + name));
    return name;
  }

  // Returns null if the plist can't be loaded, so callers assert on the result before using it.
  // The position is in the parent's space, or in the scene's when no parent is given.
  ParticleSystem* add(const ValueMap& d, Vec2 at = {320, 480}, Node* parent = nullptr) {
    ParticleSystem* ps = ParticleSystem::create(write(d));
    if (!ps) return nullptr;
    // A fixed seed set before the first update makes variances repeat from run to run.
    ps->setRandomSeed(7);
    ps->setPosition(at);
    (parent ? parent : scene)->addChild(ps);
    return ps;
  }

  // Fractions are cut off, not rounded, so test points are best given as whole numbers.
  Color4B pixel(Vec2 p) { return app->screenPixel(static_cast<int>(p.x), static_cast<int>(p.y)); }

  std::unique_ptr<TestApp> app;
  std::string dir;
  std::vector<std::string> savedPaths;
  // A plain pointer that holds no reference; it is not to be used once TearDown has reset the app.
  Scene* scene = nullptr;
};

}  // namespace

// Only the emitter type is given, so every value checked below is a default. The default life of 1
// second outlasts the 30 ticks, and 100 a second for half a second gives 50 particles with none
// dead yet.
TEST_F(ParticleTest, NearlyEmptyPlistRunsOnDefaults) {
  ParticleSystem* ps = ParticleSystem::create(write({{"emitterType", 0}}));
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->getTotalParticles(), 100);
  EXPECT_EQ(ps->getDuration(), ParticleSystem::DURATION_INFINITY);
  EXPECT_EQ(ps->getLife(), 1);
  // 100 particles over a life of 1 second.
  EXPECT_EQ(ps->getEmissionRate(), 100);  // maxParticles / particleLifespan
  EXPECT_EQ(ps->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
  EXPECT_EQ(ps->getPositionType(), PT::FREE);
  EXPECT_EQ(ps->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  EXPECT_EQ(ps->getStartSize(), 16);
  EXPECT_EQ(ps->getEndSize(), ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
  EXPECT_EQ(ps->getStartColor(), Color4F::WHITE);
  EXPECT_EQ(ps->getEndColor(), Color4F::WHITE);
  EXPECT_EQ(ps->getTexture(), nullptr);
  ps->setPosition(320, 480);
  scene->addChild(ps);
  app->tick(30);
  EXPECT_NEAR(ps->getParticleCount(), 50, 1);
  EXPECT_TRUE(ps->isActive());
  // Without a texture the particles are soft white dots.
  EXPECT_GT(pixel({320, 480}).r, 200);
  // 20 points from the centre is beyond the 8 point half width of a particle, so this also shows
  // that default particles don't drift.
  EXPECT_EQ(pixel({340, 480}).r, 0);
  // Having no texture key at all is a valid definition and must not be reported as a missing file.
  EXPECT_FALSE(app->log().contains("missing file"));
  EXPECT_FALSE(app->log().contains("particle:"));
}

// The expected count is rate x time until particles start to die or the total is reached. For
// example, 100 a second for 45 frames is 75, while 1000 a second for 10 frames would be 167 but
// stops at 50.
TEST_F(ParticleTest, EmissionFollowsTheRate) {
  struct Case {
    float rate;
    int total;
    float life;
    int frames;
    int expected;
  } cases[] = {
      {10, 100, 10, 60, 10},   {30, 100, 10, 30, 15}, {100, 100, 10, 45, 75},
      {1000, 50, 10, 10, 50},  // capped by the total
      {20, 100, 0.5f, 120, 10},  // steady state: rate x life
      {0, 100, 10, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rate " << c.rate << " total " << c.total << " life " << c.life);
    ParticleSystem* ps = add(plist({{"emissionRate", c.rate}, {"maxParticles", c.total}, {"particleLifespan", c.life}}));
    ASSERT_NE(ps, nullptr);
    app->tick(c.frames);
    EXPECT_NEAR(ps->getParticleCount(), c.expected, 1);
    // The tolerance above would let one particle too many pass; the cap itself has to hold
    // exactly.
    EXPECT_LE(ps->getParticleCount(), c.total);
    ps->removeFromParent();
  }
}

// Emission lasts 0.5 s and so does each particle, so the last ones die at about 1 s. The same
// timeline is run with and without auto removal.
TEST_F(ParticleTest, DurationEndsEmissionAndAutoRemoveDetachesAfterTheLastParticle) {
  for (bool autoRemove : {false, true}) {
    SCOPED_TRACE(autoRemove ? "auto remove" : "kept");
    // Two systems finishing in the same frame: both leave during one scheduler pass.
    ValueMap d = plist({{"duration", 0.5}, {"particleLifespan", 0.5}, {"emissionRate", 20.0}});
    // The references keep both systems alive after they leave the scene; without them the checks
    // on a and b after auto removal could read freed objects.
    RefPtr<ParticleSystem> a(add(d)), b(add(d, {100, 100}));
    ASSERT_TRUE(a && b);
    a->setAutoRemoveOnFinish(autoRemove);
    b->setAutoRemoveOnFinish(autoRemove);
    app->tick(36);  // 0.6 s: emission over, the late particles still alive
    EXPECT_FALSE(a->isActive());
    EXPECT_GT(a->getParticleCount(), 0);
    EXPECT_EQ(a->getParent(), scene);
    int before = a->getParticleCount();
    // At 0.7 s nothing new is emitted, so the count may only stay or fall.
    app->tick(6);
    EXPECT_LE(a->getParticleCount(), before);
    app->tick(30);  // 1.2 s: every particle has died
    EXPECT_EQ(a->getParticleCount(), 0);
    EXPECT_EQ(b->getParticleCount(), 0);
    if (autoRemove) {
      EXPECT_EQ(a->getParent(), nullptr);
      EXPECT_EQ(b->getParent(), nullptr);
      EXPECT_FALSE(a->isRunning());
      // The two systems were the only children, so an empty scene shows that removing one during
      // the pass didn't make it skip the other.
      EXPECT_EQ(scene->getChildrenCount(), 0u);
    } else {
      EXPECT_EQ(a->getParent(), scene);
      // A finished system that is kept must stay empty and not start over.
      app->tick(30);
      EXPECT_EQ(a->getParticleCount(), 0);
      a->removeFromParent();
      b->removeFromParent();
    }
  }
}

// The steady state is 40 a second x 0.25 s = 10 particles.
TEST_F(ParticleTest, EndlessSystemEmitsUntilStopped) {
  ParticleSystem* ps = add(plist({{"particleLifespan", 0.25}, {"emissionRate", 40.0}}));
  ASSERT_NE(ps, nullptr);
  // Auto removal is on from the start to show that an endless system isn't taken for finished
  // while it runs.
  ps->setAutoRemoveOnFinish(true);
  app->tick(300);
  EXPECT_TRUE(ps->isActive());
  EXPECT_NEAR(ps->getParticleCount(), 10, 1);
  // Taken before stopping, because the scene's reference goes away once the last particle has
  // died.
  RefPtr<ParticleSystem> keep(ps);
  ps->stopSystem();
  EXPECT_FALSE(ps->isActive());
  EXPECT_NEAR(ps->getParticleCount(), 10, 1);  // live particles finish
  // 20 ticks are a third of a second, longer than the 0.25 s that the youngest particle can still
  // live.
  app->tick(20);
  EXPECT_EQ(ps->getParticleCount(), 0);
  EXPECT_EQ(ps->getParent(), nullptr);
}

// Emission for 0.25 s at 20 a second gives 5 particles. They live 10 seconds, so they are still
// there after the 60 ticks, and only the reset can bring the count to 0.
TEST_F(ParticleTest, ResetSystemStartsAgain) {
  ParticleSystem* ps = add(plist({{"duration", 0.25}, {"emissionRate", 20.0}}));
  ASSERT_NE(ps, nullptr);
  app->tick(60);
  EXPECT_FALSE(ps->isActive());
  EXPECT_NEAR(ps->getParticleCount(), 5, 1);
  ps->resetSystem();
  EXPECT_TRUE(ps->isActive());
  EXPECT_EQ(ps->getParticleCount(), 0);
  app->tick(60);
  EXPECT_FALSE(ps->isActive());
  EXPECT_NEAR(ps->getParticleCount(), 5, 1);

  // Shrinking the room drops live particles; growing it lets emission go on.
  ps->setDuration(ParticleSystem::DURATION_INFINITY);
  ps->resetSystem();
  // One second at 20 a second gives about 20 particles, well over the 4 that are allowed next.
  app->tick(60);
  ps->setTotalParticles(4);
  EXPECT_EQ(ps->getParticleCount(), 4);
  app->tick(30);
  // A full system emits nothing, although half a second has passed.
  EXPECT_EQ(ps->getParticleCount(), 4);
  ps->setTotalParticles(50);
  app->tick(30);
  // Particles that were due while the system was full are not made up for; a backlog of 10 would
  // bring the count to 24.
  EXPECT_NEAR(ps->getParticleCount(), 14, 1);  // 4 + 20 a second for half a second
}

// Positions are read relative to the emitter, so they equal the distance travelled. They follow v
// t + a t^2 / 2: a gravity of -100 gives -50 after one second, and a speed of 100 with a radial
// pull of -100 gives 100 - 50 = 50.
TEST_F(ParticleTest, GravityModeMovesParticlesAsTheKeysSay) {
  struct Case {
    const char* name;
    ValueMap keys;
    Vec2 expected;  // after one second
    // Larger where an acceleration acts, since stepping frame by frame differs a little from the
    // exact curve: 60 steps at 100 can end near 50.8 instead of 50. The tangential case also
    // changes direction as the particle moves, so it gets the most room.
    float tolerance;
  } cases[] = {
      {"speed along +x", {{"angle", 0.0}, {"speed", 100.0}}, {100, 0}, 1},
      {"speed upwards", {{"angle", 90.0}, {"speed", 100.0}}, {0, 100}, 1},
      {"gravity down", {{"gravityy", -100.0}}, {0, -50}, 1.5f},
      {"thrown left against upward gravity", {{"angle", 180.0}, {"speed", 50.0}, {"gravityy", 100.0}}, {-50, 50}, 1.5f},
      {"radial pull back", {{"speed", 100.0}, {"radialAcceleration", -100.0}}, {50, 0}, 1.5f},
      {"tangential turns counter-clockwise", {{"speed", 100.0}, {"tangentialAcceleration", 100.0}}, {92, 48}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = add(single(c.keys));
    ASSERT_NE(ps, nullptr);
    app->tick(60);
    ASSERT_EQ(ps->getParticleCount(), 1);
    Vec2 p = ps->getParticlePosition(0);
    EXPECT_NEAR(p.x, c.expected.x, c.tolerance);
    EXPECT_NEAR(p.y, c.expected.y, c.tolerance);
    ps->removeFromParent();
  }
}

// The particle starts at radius 80 and shrinks to 0 over 2 seconds. After one second it has radius
// 40 and has turned by 90 degrees, which puts it at (0, 40).
TEST_F(ParticleTest, RadiusModeCirclesInwardWithinTheMaxRadius) {
  // One particle: a quarter turn counter-clockwise while its radius halves.
  ParticleSystem* one = add(single({{"emitterType", 1}, {"maxRadius", 80.0}, {"minRadius", 0.0},
                                    {"rotatePerSecond", 90.0}, {"particleLifespan", 2.0}}));
  ASSERT_NE(one, nullptr);
  app->tick(60);
  ASSERT_EQ(one->getParticleCount(), 1);
  EXPECT_NEAR(one->getParticlePosition(0).x, 0, 0.5);
  EXPECT_NEAR(one->getParticlePosition(0).y, 40, 0.5);
  one->removeFromParent();

  // Many particles with variances, and a gravity that this mode ignores.
  ParticleSystem* many = add(plist({{"emitterType", 1}, {"maxRadius", 60.0}, {"maxRadiusVariance", 20.0},
                                    {"minRadius", 10.0}, {"rotatePerSecond", 90.0}, {"rotatePerSecondVariance", 90.0},
                                    {"angleVariance", 180.0}, {"particleLifespan", 1.0},
                                    {"particleLifespanVariance", 0.5}, {"emissionRate", 100.0},
                                    {"gravityy", -500.0}}));
  ASSERT_NE(many, nullptr);
  // Start beyond any real radius, so the first particle sets both.
  float largest = 0, smallest = 1e9f;
  for (int frame = 0; frame < 120; ++frame) {
    app->tick();
    for (int i = 0; i < many->getParticleCount(); ++i) {
      // Positions are relative to the emitter, so the length is the current radius.
      float r = many->getParticlePosition(i).length();
      largest = std::max(largest, r);
      smallest = std::min(smallest, r);
    }
  }
  // The start radius is 60 plus or minus 20, so 80 is the outer limit, and 10 is the inner one.
  // The two opposite checks, over 70 and under 20, show that the variance is used and that
  // particles do travel inward. Gravity, if it acted, would carry a particle about 250 points away
  // within a second and break the outer limit.
  EXPECT_LE(largest, 80.01f);
  EXPECT_GT(largest, 70);
  EXPECT_GE(smallest, 9.99f);
  EXPECT_LT(smallest, 20);
}

// The emitter first stands at 100 + 50 = 150 on both axes and emits its one particle there. Then
// it moves 100 to the right within its parent, and the parent moves 40 up, so each type ends at a
// different place.
TEST_F(ParticleTest, PositionTypeDecidesWhatParticlesFollow) {
  struct Case {
    PT type;
    Vec2 expected;  // world position after the emitter and its parent moved
  } cases[] = {
      {PT::FREE, {150, 150}},      // stays where it was emitted
      {PT::RELATIVE, {150, 190}},  // follows the parent only
      {PT::GROUPED, {250, 190}},   // follows the emitter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    scene->addChild(parent);
    // With green and blue at zero the white picture is drawn red.
    ParticleSystem* ps = add(single({{"startParticleSize", 10.0}, {"startColorGreen", 0.0}, {"startColorBlue", 0.0}}),
                             {50, 50}, parent);
    ASSERT_NE(ps, nullptr);
    // Set before the first tick, so the particle is already emitted under the type being tested.
    ps->setPositionType(c.type);
    app->tick(2);
    EXPECT_EQ(pixel({150, 150}), Color4B(255, 0, 0, 255));
    ps->setPosition(150, 50);
    parent->setPosition(100, 140);
    app->tick();
    // Particle positions are in the emitter's space whatever the type, so one conversion serves
    // all three cases.
    Vec2 world = ps->convertToWorldSpace(ps->getParticlePosition(0));
    EXPECT_NEAR(world.x, c.expected.x, 0.01);
    EXPECT_NEAR(world.y, c.expected.y, 0.01);
    // Looks at all three places, so a particle left behind or drawn twice is found too. They are
    // at least 40 points apart and the particle is 10 wide, so they can't overlap.
    for (const Case& other : cases) {
      Color4B seen = pixel(other.expected);
      if (other.expected == c.expected)
        EXPECT_EQ(seen, Color4B(255, 0, 0, 255));
      else
        EXPECT_EQ(seen.r, 0) << other.expected.x << ", " << other.expected.y;
    }
    parent->removeFromParent();
  }
}

// The plist is saved in particle/, so "beside" means that directory and "at root" the scratch
// directory itself. The two pictures differ in colour to tell which one was loaded.
TEST_F(ParticleTest, TextureIsLookedUpBesideThePlistFirst) {
  struct Case {
    bool beside, atRoot;
    const char* expectedFile;
    Color4B expectedColor;
  } cases[] = {
      {true, false, "particle/tex.png", Color4B::RED},
      {false, true, "tex.png", Color4B::GREEN},
      {true, true, "particle/tex.png", Color4B::RED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedFile);
    // Both files and the cache are cleared for each case, or a picture from the case before could
    // still be found.
    FileUtils::getInstance()->removeFile(dir + "particle/tex.png");
    FileUtils::getInstance()->removeFile(dir + "tex.png");
    TextureCache::getInstance()->removeAllTextures();
    if (c.beside) writePicture("particle/tex.png", Color4B::RED);
    if (c.atRoot) writePicture("tex.png", Color4B::GREEN);
    ParticleSystem* ps = add(single({{"textureFileName", "tex.png"}}));
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(ps->getTexture(), nullptr);
    // The cache key is the full path, so this proves which file was chosen; the pixel below proves
    // that its content is drawn.
    EXPECT_EQ(ps->getTexture(), TextureCache::getInstance()->getTextureForKey(dir + c.expectedFile));
    app->tick();
    EXPECT_EQ(pixel({320, 480}), c.expectedColor);
    ps->removeFromParent();
  }
  // Falling back to the root is a normal lookup and must not be logged.
  EXPECT_FALSE(app->log().contains("missing file"));
}

// A particle's alpha must weigh its colour exactly once, whichever source factor is given. White
// at alpha 0.5 with 771 gives 0.5 + 0.5 x 0.25 = 0.625, or 159, for source 1 as well as 770. With
// destination 1 the background is added in full: 0.5 + 0.25 = 0.75, or 191.
TEST_F(ParticleTest, BlendFactorsWorkWithPremultipliedTextures) {
  // Over a 25% grey background; the textures are opaque or half transparent white.
  writePicture("particle/half.png", Color4B(255, 255, 255, 128));
  // The grey is needed to tell the destination factors apart; over black, 771 and 1 would give the
  // same result.
  app->director()->setClearColor(Color4F(0.25f, 0.25f, 0.25f, 1));
  struct Case {
    int src, dst;
    Color4F color;
    const char* texture;
    // Opacity 128 on an opaque picture must look the same as half.png at full opacity, 160. At 0
    // only the background of 64 is left, even when adding.
    uint8_t opacity;
    int expected;
  } cases[] = {
      {770, 771, {0.5f, 0.5f, 0.5f, 1}, "dot.png", 255, 128},
      {770, 1, {0.5f, 0.5f, 0.5f, 1}, "dot.png", 255, 191},  // additive brightens
      {770, 771, {1, 1, 1, 0.5f}, "dot.png", 255, 159},
      {1, 771, {1, 1, 1, 0.5f}, "dot.png", 255, 159},
      {1, 1, {1, 1, 1, 0.5f}, "dot.png", 255, 191},
      {770, 771, {1, 1, 1, 1}, "half.png", 255, 160},
      {770, 1, {1, 1, 1, 1}, "half.png", 255, 192},
      {770, 771, {1, 1, 1, 1}, "dot.png", 128, 160},  // the node's opacity fades the particles
      {770, 1, {1, 1, 1, 1}, "dot.png", 0, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.src << "/" << c.dst << " " << c.texture << " alpha " << c.color.a
                                    << " opacity " << int(c.opacity));
    ParticleSystem* ps = add(single({{"blendFuncSource", c.src}, {"blendFuncDestination", c.dst},
                                     {"startColorRed", c.color.r}, {"startColorGreen", c.color.g},
                                     {"startColorBlue", c.color.b}, {"startColorAlpha", c.color.a},
                                     {"textureFileName", c.texture}}));
    ASSERT_NE(ps, nullptr);
    ps->setOpacity(c.opacity);
    app->tick();
    Color4B seen = pixel({320, 480});
    EXPECT_NEAR(seen.r, c.expected, 3);
    EXPECT_NEAR(seen.b, c.expected, 3);
    // A point 40 away from the particle shows the bare background, 0.25 x 255.
    EXPECT_NEAR(pixel({360, 480}).r, 64, 1);
    ps->removeFromParent();
  }
}

// 30 ticks are half of the 1 second life, so the size is halfway from 10 to 30. Red falls from its
// default of 1 while blue rises to 1, which puts both near 128.
TEST_F(ParticleTest, ColourSizeAndSpinFollowTheParticleLife) {
  // Half way through its life: purple, 20 points wide, turned by 45 degrees.
  ParticleSystem* ps = add(single({{"particleLifespan", 1.0}, {"startColorGreen", 0.0}, {"startColorBlue", 0.0},
                                   {"finishColorRed", 0.0}, {"finishColorGreen", 0.0}, {"finishColorBlue", 1.0},
                                   {"startParticleSize", 10.0}, {"finishParticleSize", 30.0},
                                   {"rotationStart", 45.0}, {"rotationEnd", 45.0}}));
  ASSERT_NE(ps, nullptr);
  app->tick(30);
  Color4B centre = pixel({320, 480});
  EXPECT_NEAR(centre.r, 128, 5);
  EXPECT_EQ(centre.g, 0);
  EXPECT_NEAR(centre.b, 128, 5);
  // A diamond of half-diagonal 14: its tips are drawn, the corners of an upright square are not.
  for (Vec2 inside : {Vec2(320, 492), Vec2(308, 480), Vec2(332, 480), Vec2(320, 468)})
    EXPECT_GT(pixel(inside).b, 100) << inside.x << ", " << inside.y;
  // These lie 9 off the centre on both axes: inside an upright square of half width 10, but 9 + 9
  // = 18 is beyond the diamond's 14.
  for (Vec2 outside : {Vec2(329, 489), Vec2(311, 471), Vec2(311, 489), Vec2(329, 471)})
    EXPECT_EQ(pixel(outside).b, 0) << outside.x << ", " << outside.y;
}

// A definition asking for billions of particles would take all memory.
TEST_F(ParticleTest, HugeMaxParticlesIsBoundedWithOneLine) {
  // The limit is read from the class, but the log lines in the table spell out 16384 and 16385, so
  // they have to change together with it.
  const int most = ParticleSystem::kMaxTotalParticles;
  struct Case {
    // A Value, so that a case can hold a double as well as an int. 1e30 doesn't fit an int and is
    // reported as the largest one.
    Value maxParticles;
    const char* line;
  } cases[] = {
      {Value(2147483647), "maxParticles 2147483647, using 16384"},
      {Value(1e30), "maxParticles 2147483647, using 16384"},
      {Value(most + 1), "maxParticles 16385, using 16384"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    app->log().clear();
    // The rate makes millions of particles due in a single frame, so that emission runs into the
    // bound as well.
    ParticleSystem* ps = add(plist({{"maxParticles", c.maxParticles}, {"emissionRate", 1e9}}));
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTotalParticles(), most);
    EXPECT_EQ(app->log().count(c.line), 1);
    app->tick(2);
    EXPECT_LE(ps->getParticleCount(), most);
    ps->removeFromParent();
  }
  // As many as allowed is no fault; setting it by hand is bounded too.
  app->log().clear();
  ParticleSystem* ps = add(plist({{"maxParticles", most}}));
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->getTotalParticles(), most);
  ps->setTotalParticles(most * 4);
  EXPECT_EQ(ps->getTotalParticles(), most);
  // The log was cleared before the system was made, so the one line comes from setTotalParticles
  // and the allowed value logged nothing.
  EXPECT_EQ(app->log().count("particle:"), 1);
}

// The second count shows that the failed load reports no further file.
TEST_F(ParticleTest, MissingPlistGivesNullAndOneLine) {
  app->log().clear();
  EXPECT_EQ(ParticleSystem::create("particle/none.plist"), nullptr);
  EXPECT_EQ(app->log().count("missing file: particle/none.plist"), 1);
  EXPECT_EQ(app->log().count("missing file"), 1);
}

// Keys for embedded image data don't replace the file: the texture stays null in both runs, and
// the data only adds a notice of its own.
TEST_F(ParticleTest, MissingTextureLogsOnceAndTheSystemStillRuns) {
  for (bool embedded : {false, true}) {
    SCOPED_TRACE(embedded ? "with embedded data" : "plain");
    app->log().clear();
    ValueMap keys{{"textureFileName", "gone.png"}};
    if (embedded) keys["textureImageData"] = Value("H4sIAAAAAAAAA2NgAAAAAP//AwA=");
    ParticleSystem* ps = add(single(keys));
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTexture(), nullptr);
    app->tick(5);
    EXPECT_EQ(ps->getParticleCount(), 1);
    EXPECT_GT(pixel({320, 480}).r, 200);  // a soft dot in its place
    // The line names the path beside the plist. The lookup at the root fails too but adds no
    // second line, as the total below shows.
    EXPECT_EQ(app->log().count("missing file: particle/gone.png"), 1);
    EXPECT_EQ(app->log().count("missing file"), 1);
    EXPECT_EQ(app->log().count("textureImageData is not supported"), embedded ? 1 : 0);
    ps->removeFromParent();
  }
}
