// The soda glass on a running scene: its level set at once and run frame by
// frame, drinking while a finger rests on it, the flavour cross-fade, the
// finished look, its copy and the picture of its drink.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestApp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/DrinkUtil.h"

using namespace engine;
using testing_support::TestApp;

namespace {

const char* const kDrinkSound = "sound/basic/drink.mp3";

// Whether the drink loop was started and not stopped since the history was cleared.
bool drinkSoundRunning() {
  // The history is read in order. A start of the drink sound stores its id, and a stop counts only
  // if it names that same id, so stops of other sounds are ignored. 0 stands for nothing running.
  unsigned id = 0;
  for (const auto& e : AudioEngine::getInstance()->history()) {
    if (e.kind == AudioEvent::PlayEffect && e.path == kDrinkSound) id = e.id;
    if (e.kind == AudioEvent::StopEffect && e.id == id) id = 0;
  }
  return id != 0;
}

struct GlassFixture : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  DrinkUtil* glass = nullptr;
  float h = 0;  // the drink's full height

  void SetUp() override {
    // drinkSoundRunning() reads the whole history, so sounds from an earlier test have to be gone
    // before this one starts.
    AudioEngine::getInstance()->clearHistory();
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
    glass = addGlass(Vec2(320, 480), 0, 1);
    h = glass->drink->getContentSize().height;
  }
  void TearDown() override {
    // The drink loop is one per process: leave none running for the next test.
    if (glass && glass->getParent()) glass->pauseAddWater();
  }
  // The index call has to follow create(), since it chooses the glass and the drink. A new glass
  // starts full, which is why the tests that fill one set its level to 0 first.
  DrinkUtil* addGlass(Vec2 at, int base, int drink) {
    DrinkUtil* g = DrinkUtil::create();
    g->initWithIndex(base, drink);
    g->setPosition(at);
    scene->addChild(g);
    return g;
  }
  // The bubbles are looked up by name on each call, because showFinished() adds them and a level
  // below zero removes them. The result is null while there are none.
  Node* bubbles() const { return glass->drinkClip->getChildByName("bubble"); }
};

}  // namespace

TEST_F(GlassFixture, TheDrinkLiesBetweenTheGlassPicturesAndFillsIt) {
  ASSERT_NE(glass->glassBack, nullptr);
  ASSERT_NE(glass->glassFront, nullptr);
  ASSERT_NE(glass->drink, nullptr);
  EXPECT_EQ(glass->glassBack->getLocalZOrder(), 0);
  EXPECT_EQ(glass->glassFront->getLocalZOrder(), DrinkUtil::kFrontZ);
  EXPECT_EQ(glass->drinkClip->getLocalZOrder(), 0);
  EXPECT_FLOAT_EQ(glass->drinkClip->getAlphaThreshold(), 0.5f);
  EXPECT_EQ(glass->drink->getParent(), glass->drinkClip);
  EXPECT_EQ(glass->drink->getAnchorPoint(), Vec2(0.5f, 0));
  // The anchor is at the middle of the bottom edge, so the unscaled drink spans -h / 2 to h / 2
  // around the clip's origin. Scaling it in y lowers the surface and leaves the bottom where it
  // is.
  EXPECT_EQ(glass->drink->getPosition(), Vec2(0, -h / 2));
  EXPECT_EQ(glass->getContentSize(), glass->glassFront->getContentSize());
  EXPECT_FLOAT_EQ(glass->getWaterHeight(), h);
  EXPECT_EQ(glass->drink->getTexture(), TextureCache::getInstance()->addImage("content/category/drink/drink1.png"));
  // The cup and the straw do not exist until showFinished() makes them, so code that uses them has
  // to expect null.
  EXPECT_EQ(glass->cup, nullptr);
  EXPECT_EQ(glass->straw, nullptr);
}

// The scale set here is the level plus a tenth: 50 gives 0.6, and an empty glass still shows 0.1.
// The case below zero must come last, since it removes the bubbles and setting a level does not
// bring them back.
TEST_F(GlassFixture, SettingTheLevelClampsAndOnlyBelowZeroTakesTheBubbles) {
  glass->showFinished(true);
  ASSERT_NE(bubbles(), nullptr);
  struct Case {
    int asked, level;
    float scaleY;
    bool bubbles;
  } cases[] = {{150, 100, 1.1f, true}, {50, 50, 0.6f, true}, {0, 0, 0.1f, true}, {-5, 0, 0.1f, false}};
  for (const auto& c : cases) {
    glass->setWaterPercent(c.asked);
    EXPECT_EQ(glass->getLevel(), c.level) << c.asked;
    EXPECT_FLOAT_EQ(glass->drink->getScaleY(), c.scaleY) << c.asked;
    EXPECT_FLOAT_EQ(glass->getWaterHeight(), h * c.level / 100) << c.asked;
    EXPECT_EQ(bubbles() != nullptr, c.bubbles) << c.asked;
  }
}

TEST_F(GlassFixture, ARunningLevelMovesPerFrameCarriesTheSurfaceRiderAndStopsAtTheTop) {
  glass->setWaterPercent(0);
  Sprite* rider = Sprite::create("content/sale/coin.png");
  // The name is what makes this child the rider: nothing else tells the glass about it.
  rider->setName("soda");
  glass->addChild(rider);
  glass->addWater(5);
  EXPECT_TRUE(drinkSoundRunning());
  app.tick(10);
  EXPECT_FLOAT_EQ(glass->getWaterHeight(), 50) << "5 points a frame, whatever the frame time";
  // The percentage is cut and not rounded. With h at 300, for example, 50 points are 16.67 percent
  // and the level reads 16.
  EXPECT_EQ(glass->getLevel(), static_cast<int>(50 * 100 / h));
  EXPECT_FLOAT_EQ(glass->drink->getScaleY(), 0.2f) << "never thinner than 0.2 while running";
  EXPECT_EQ(rider->getPosition(), Vec2(0, 120 - h / 2)) << "low while nearly empty";
  app.tick(10);
  // Past the low range the rider sits 50 above the surface, and at the top it sits on the surface.
  // With h at 300 its y is -30 at 50 points, 0 at 100 points and 150 when full.
  EXPECT_EQ(rider->getPosition(), Vec2(0, 100 - h / 2 + 50));
  EXPECT_TRUE(app.log().contains("====percent===33"));
  // Two seconds are 120 frames, or up to 600 points at this speed, far more than is left to fill.
  // The run must therefore have stopped at h.
  app.tickSeconds(2);
  EXPECT_FLOAT_EQ(glass->getWaterHeight(), h);
  EXPECT_EQ(glass->getLevel(), 100);
  EXPECT_EQ(rider->getPosition(), Vec2(0, h / 2));
  EXPECT_FALSE(glass->isLevelRunning()) << "full: the update stopped itself";
  EXPECT_TRUE(drinkSoundRunning()) << "the sound waits for the pause";
  glass->pauseAddWater();
  EXPECT_FALSE(drinkSoundRunning());
}

// Drinking takes 2 points a frame for as long as the finger rests. Running empty ends the level's
// movement, but the sound goes on until the finger is lifted, just as a full glass keeps its sound
// until the pause.
TEST_F(GlassFixture, AFingerOnTheGlassDrinksItUntilEmptyOrLifted) {
  glass->drinkByTouch = true;
  const Vec2 onGlass(320, 480);
  app.touchDown(onGlass);
  app.tick(10);
  EXPECT_FLOAT_EQ(glass->getAddSpeed(), DrinkUtil::kDrinkSpeed);
  EXPECT_FLOAT_EQ(glass->getWaterHeight(), h - 2 * 10);
  EXPECT_TRUE(drinkSoundRunning());
  app.tickSeconds(3);
  EXPECT_FLOAT_EQ(glass->getWaterHeight(), 0);
  EXPECT_FALSE(glass->isLevelRunning()) << "empty: drinking stopped by itself";
  app.touchUp(onGlass);
  EXPECT_FALSE(drinkSoundRunning()) << "lifting the finger stops the sound";

  // A lifted finger stops drinking at once.
  glass->setWaterPercent(100);
  app.touchDown(onGlass);
  app.tick(5);
  app.touchUp(onGlass);
  // These five frames come after the lift and must not lower the level, so only the five before it
  // count in the total.
  app.tick(5);
  EXPECT_FLOAT_EQ(glass->getWaterHeight(), h - 2 * 5);
}

// Leaving the glass ends the drinking for the whole touch. Only the first five frames lower the
// level, by 10 points, and the sound is already off while the finger is still down. Drinking again
// takes a new touch.
TEST_F(GlassFixture, SlidingOffStopsDrinkingEvenWhenTheFingerComesBack) {
  glass->drinkByTouch = true;
  app.touchDown(Vec2(320, 480));
  app.tick(5);
  app.touchMove(Vec2(600, 900));
  app.tick(5);
  app.touchMove(Vec2(320, 480));
  app.tick(5);
  EXPECT_FLOAT_EQ(glass->getWaterHeight(), h - 2 * 5);
  EXPECT_FALSE(drinkSoundRunning());
  app.touchUp(Vec2(320, 480));
}

// Two conditions are tested one at a time: first a touch on the glass with the flag at its default
// of false, then the flag set and a touch far outside.
TEST_F(GlassFixture, NoDrinkingWithoutTheFlagNorFromOutsideTheGlass) {
  app.touchDown(Vec2(320, 480));
  app.tick(5);
  app.touchUp(Vec2(320, 480));
  EXPECT_FLOAT_EQ(glass->getWaterHeight(), h) << "the owner has not allowed drinking";
  glass->drinkByTouch = true;
  app.touchDown(Vec2(20, 20));
  app.tick(5);
  app.touchUp(Vec2(20, 20));
  EXPECT_FLOAT_EQ(glass->getWaterHeight(), h);
  EXPECT_TRUE(app.log().contains("dont contain"));
  EXPECT_FALSE(drinkSoundRunning());
}

TEST_F(GlassFixture, ANewFlavourCrossFadesAndTheSameOneChangesNothing) {
  const size_t children = glass->drinkClip->getChildrenCount();
  glass->updateWater(1);
  EXPECT_EQ(glass->drinkClip->getChildrenCount(), children) << "1 is the drink shown";
  // The texture has to be noted before the change, because the drink sprite itself stays and takes
  // the new picture. The old picture lives on in an added sprite.
  Texture2D* before = glass->drink->getTexture();
  glass->setWaterPercent(50);
  glass->updateWater(2);
  // The assertion also guards back() below: the fading sprite is the last child only if one was
  // added.
  ASSERT_EQ(glass->drinkClip->getChildrenCount(), children + 1);
  auto* old = dynamic_cast<Sprite*>(glass->drinkClip->getChildren().back());
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->getTexture(), before);
  // The old drink must lie exactly over the new one, at half level too, or two surfaces would show
  // during the fade.
  EXPECT_FLOAT_EQ(old->getScaleY(), glass->drink->getScaleY());
  EXPECT_EQ(old->getPosition(), glass->drink->getPosition());
  EXPECT_EQ(glass->drink->getTexture(),
            TextureCache::getInstance()->addImage("content/category/drink/soda/soda2.png"));
  EXPECT_EQ(glass->getDrinkIndex(), 2);
  // The wait outlasts the fade, so this reads its final opacity.
  app.tickSeconds(2.2f);
  EXPECT_EQ(old->getOpacity(), DrinkUtil::kOldDrinkOpacity) << "the old drink stays faintly visible";
}

// The level starts at 30 to show that finishing also fills the glass to 100. The second call
// passes true after a first with false, and the straw must not turn back.
TEST_F(GlassFixture, TheFinishedLookMirrorsTheStrawOnceAndNeverDoublesTheBubbles) {
  glass->setWaterPercent(30);
  glass->showFinished(false);
  ASSERT_NE(glass->cup, nullptr);
  ASSERT_NE(glass->straw, nullptr);
  EXPECT_EQ(glass->cup->getLocalZOrder(), DrinkUtil::kCupZ);
  EXPECT_EQ(glass->straw->getLocalZOrder(), DrinkUtil::kStrawZ);
  EXPECT_EQ(glass->straw->getAnchorPoint(), Vec2(0.95f, 0));
  EXPECT_EQ(glass->straw->getPosition(), Vec2(0, DrinkUtil::kStrawY));
  EXPECT_FLOAT_EQ(glass->straw->getScaleX(), -1);
  EXPECT_EQ(glass->getLevel(), 100);
  ASSERT_NE(bubbles(), nullptr);
  EXPECT_EQ(bubbles()->getPosition(), Vec2(0, DrinkUtil::kBubbleY));
  glass->showFinished(true);
  EXPECT_FLOAT_EQ(glass->straw->getScaleX(), -1) << "once mirrored, it stays";
  // The particle systems are counted by type, because a lookup by name gives one node and would
  // hide a second.
  int particles = 0;
  for (Node* c : glass->drinkClip->getChildren())
    if (dynamic_cast<ParticleSystem*>(c)) ++particles;
  EXPECT_EQ(particles, 1);

  // Beside it, a plain glass being drunk, half full.
  glass->setPosition(200, 480);
  DrinkUtil* other = addGlass(Vec2(460, 480), 1, 3);
  other->setWaterPercent(50);
  app.tickSeconds(1);
  // The picture is saved for viewing, and nothing here compares it.
  app.saveScreenshot("drink-glass.png");
}

// The copy takes the glass index, the current drink and the position. The level, the cup, the
// bubbles and any fading drink are left behind, so each of these is changed on the source first.
TEST_F(GlassFixture, ACopyIsAFreshGlassOfTheSameDrinkAtTheSamePlace) {
  glass->updateWater(3);
  glass->showFinished(true);
  glass->setWaterPercent(20);
  // The copy is not added to the scene, so this reference is what keeps it alive during the
  // checks.
  RefPtr<DrinkUtil> copy(glass->clone());
  EXPECT_EQ(copy->getBaseIndex(), 0);
  EXPECT_EQ(copy->getDrinkIndex(), 3);
  EXPECT_EQ(copy->getPosition(), glass->getPosition());
  EXPECT_EQ(copy->cup, nullptr);
  EXPECT_EQ(copy->drinkClip->getChildrenCount(), 1u) << "no cross-fade, no bubbles";
  EXPECT_FLOAT_EQ(copy->getWaterHeight(), copy->drink->getContentSize().height) << "full";
  EXPECT_FALSE(copy->drinkByTouch);
}

TEST_F(GlassFixture, ThePictureOfTheDrinkGoesToTheWritableFolder) {
  const std::string path = FileUtils::getInstance()->getWritablePath() + "water.png";
  // A file left by an earlier run would let the test pass even if nothing were written.
  std::filesystem::remove(path);
  ASSERT_TRUE(glass->saveWaterImage());
  RefPtr<Image> image(new Image());
  image->release();
  ASSERT_TRUE(image->initWithImageFile(path));
  const Size size = glass->drink->getContentSize();
  EXPECT_EQ(image->getWidth(), static_cast<int>(size.width));
  EXPECT_EQ(image->getHeight(), static_cast<int>(size.height));
  // There are four bytes per pixel, so the pixel index is row times width plus column, times 4.
  // For a 4 x 4 picture that is (2 x 4 + 2) x 4 = 40, and the alpha is the fourth byte from there.
  const unsigned char* middle = image->getData() + (image->getHeight() / 2 * image->getWidth() + image->getWidth() / 2) * 4;
  EXPECT_EQ(middle[3], 255) << "the drink fills the picture";
  EXPECT_EQ(glass->drink->getPosition(), Vec2(0, -h / 2)) << "and is put back";
}
