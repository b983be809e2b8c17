// The dipping-sauce cup and its edible form on a running scene: the sauce
// shows exactly over the cup in both, and a bite erases the sauce but never
// the cup.

#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "PictureHelpers.h"
#include "TestApp.h"
#include "Depends/Extension/MyRenderTexture.h"
#include "engine/platform/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/MakeEatLayer.h"
#include "scenes/SauceUtil.h"

using namespace engine;
using testing_support::colorsClose;
using testing_support::TestApp;

namespace {

struct SauceFixture : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  SauceUtil* cup = nullptr;
  RefPtr<SauceUtil> keepCup;

  void SetUp() override {
    scene = Scene::create();
    app.director()->runWithScene(scene);
    cup = SauceUtil::create();
    // The cup is autoreleased and has no parent yet, so without this reference the tick at the end
    // of SetUp would free it.
    keepCup = cup;
    cup->initWithIndex(0);
    app.tick();
  }
  Node* placeResult(Vec2 at) {
    Node* food = cup->getDecorateResult();
    food->setPosition(at);
    scene->addChild(food);
    return food;
  }
  // Null when the food has no edible layer, as for a cup without sauce.
  static MakeEatLayer* edibleOf(Node* food) {
    return dynamic_cast<MakeEatLayer*>(food->getChildByName(SauceUtil::kEatLayerName));
  }
  Color4B pixel(Vec2 p) { return app.screenPixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
  // A pixel of a screen read back once (rows top-down), at a point from the bottom left.
  static Color4B pixelOf(Image* screen, Vec2 p) {
    // Rows count from the top and points from the bottom: in an image 960 rows high, y 600 is row
    // 959 - 600 = 359. Each pixel takes four bytes.
    const int x = static_cast<int>(p.x), y = screen->getHeight() - 1 - static_cast<int>(p.y);
    const unsigned char* c = screen->getData() + (static_cast<size_t>(y) * screen->getWidth() + x) * 4;
    return Color4B(c[0], c[1], c[2], c[3]);
  }
};

}  // namespace

TEST_F(SauceFixture, TheCupCarriesItsSauceAtItsMiddle) {
  ASSERT_NE(cup->sauceCup, nullptr);
  ASSERT_NE(cup->sauce, nullptr);
  EXPECT_EQ(cup->sauceCup->getPosition(), Vec2::ZERO);
  EXPECT_EQ(cup->sauce->getPosition(), Vec2::ZERO);
  ASSERT_EQ(cup->getChildrenCount(), 2u);
  EXPECT_EQ(cup->getChildren().front(), cup->sauceCup);
  EXPECT_EQ(cup->getChildren().back(), cup->sauce) << "the sauce is drawn over the cup";
  EXPECT_EQ(cup->getContentSize(), cup->sauceCup->getContentSize());
}

TEST_F(SauceFixture, TheEdibleCupShowsTheSauceExactlyOverTheCupAndOnlyTheSauceIsBitten) {
  // Three cups side by side: the plain one, its edible form, and a bare one that shows what a bite
  // should uncover.
  const Vec2 plainAt(160, 600), edibleAt(480, 600), bareCupAt(320, 250);
  cup->setPosition(plainAt);
  scene->addChild(cup);
  Node* food = placeResult(edibleAt);
  Sprite* bare = Sprite::create("content/category/sauce/sauce_cup.png");
  bare->setPosition(bareCupAt);
  scene->addChild(bare);

  ASSERT_EQ(food->getChildrenCount(), 2u);
  EXPECT_NE(dynamic_cast<Sprite*>(food->getChildren().front()), nullptr) << "the cup first";
  MakeEatLayer* edible = edibleOf(food);
  ASSERT_NE(edible, nullptr);
  EXPECT_EQ(food->getChildren().back(), edible);
  const Size size = cup->sauce->getContentSize();
  // The texture is laid out from its lower left corner, so moving it back by half its size centres
  // it on the cup's middle, where the plain sauce sits.
  EXPECT_EQ(edible->getPosition(), Vec2(-size.width / 2, -size.height / 2));
  ASSERT_NE(edible->getRenderTexture(), nullptr);
  EXPECT_EQ(edible->getRenderTexture()->getSprite()->getContentSize(), size);

  app.tick();
  // One read of the screen serves the whole grid of 21 x 21 = 441 offsets, which is also why more
  // than 400 must have been compared.
  Image* screen = app.screenPixels();
  int compared = 0;
  for (float dx = -70; dx <= 70; dx += 7)
    for (float dy = -50; dy <= 50; dy += 5) {
      const Vec2 d(dx, dy);
      EXPECT_TRUE(colorsClose(pixelOf(screen, plainAt + d), pixelOf(screen, edibleAt + d), 4))
          << "at offset " << dx << "," << dy;
      ++compared;
    }
  EXPECT_GT(compared, 400);

  // The sauce lies in the cup's mouth, a fifth of the cup's height above its middle.
  const Vec2 mouth(0, size.height * 0.2f), body(0, -size.height * 0.3f);
  // Both colours are taken before the bites, as the reference for what changes and what stays.
  const Color4B sauceColour = pixel(edibleAt + mouth), bodyColour = pixel(edibleAt + body);
  // If sauce and bare cup looked alike here, the later check that the bite shows the cup would
  // pass without any bite.
  ASSERT_FALSE(colorsClose(sauceColour, pixel(bareCupAt + mouth), 10)) << "the sauce covers the mouth";
  // doEat takes world points, while mouth and body are offsets in the food's own space.
  edible->doEat(food->convertToWorldSpace(mouth));
  edible->doEat(food->convertToWorldSpace(body));
  app.tick();
  EXPECT_TRUE(colorsClose(pixel(edibleAt + mouth), pixel(bareCupAt + mouth), 4)) << "the bite shows the cup";
  EXPECT_TRUE(colorsClose(pixel(edibleAt + body), bodyColour, 2)) << "the cup itself cannot be bitten";
  EXPECT_TRUE(colorsClose(pixel(plainAt + mouth), sauceColour, 2)) << "the plain cup keeps its sauce";
  // The bite on the body erased no sauce but is counted all the same.
  EXPECT_EQ(edible->getBiteCount(), 2);
  app.saveScreenshot("sauce-cup.png");
}

TEST_F(SauceFixture, WithoutASauceOnlyTheCupComes) {
  SauceUtil* empty = SauceUtil::create();
  // Before initWithIndex the result is an empty node, not null, so a caller can still place it.
  Node* nothing = empty->getDecorateResult();
  ASSERT_NE(nothing, nullptr);
  EXPECT_EQ(nothing->getChildrenCount(), 0u) << "not filled yet";

  // Index 99 has no sauce picture, so missing files have to be allowed before it is asked for. The
  // cup does not depend on the index and still comes, without an edible layer.
  game_testing::allowMissingAssets();
  SauceUtil* odd = SauceUtil::create();
  odd->initWithIndex(99);
  EXPECT_EQ(odd->sauce, nullptr);
  Node* cupOnly = odd->getDecorateResult();
  EXPECT_EQ(cupOnly->getChildrenCount(), 1u);
  EXPECT_EQ(cupOnly->getChildByName(SauceUtil::kEatLayerName), nullptr);
}
