// Bites on real render textures: the pixels a bite erases, counted again in
// the test from the bite picture itself; the share measured on every fifth
// bite; the grey rim of the inner copy; and the share scene's touch layer.

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "ColorBox.h"
#include "Depends/Extension/MyRenderTexture.h"
#include "TestApp.h"
#include "engine/platform/Image.h"
#include "engine/scene/Events.h"
#include "engine/scene/Scene.h"
#include "scenes/EatLayer.h"
#include "scenes/MakeEatLayer.h"

using namespace engine;
using testing_support::ColorBox;
using testing_support::TestApp;

namespace {
constexpr int kW = 300, kH = 200;
const Color4B kFood(200, 120, 40, 255);

// A texture of the food: fully opaque over its whole size.
MyRenderTexture* solidFood(int w = kW, int h = kH) {
  MyRenderTexture* rt = MakeEatLayer::createFoodTexture(w, h);
  rt->beginWithClear(0, 0, 0, 0);
  ColorBox::make(Size(static_cast<float>(w), static_cast<float>(h)), kFood)->visit();
  rt->end();
  return rt;
}

// Texture pixels (column, row from the bottom) whose alpha is 0.
std::set<std::pair<int, int>> transparentPixels(MyRenderTexture* rt) {
  std::set<std::pair<int, int>> out;
  Image* image = rt->newImage(false);  // rows bottom-up, as the texture
  const unsigned char* p = image->getData();
  for (int y = 0; y < image->getHeight(); ++y)
    for (int x = 0; x < image->getWidth(); ++x)
      if (p[(static_cast<size_t>(y) * image->getWidth() + x) * 4 + 3] == 0) out.insert({x, y});
  image->release();
  return out;
}

// The pixels a bite centred on a texture point takes away, worked out from
// the bite picture: its opaque texels, clipped to the texture.
struct BiteShape {
  Image image;
  BiteShape() { EXPECT_TRUE(image.initWithImageFile(MakeEatLayer::kBiteShape)); }
  void stamp(std::set<std::pair<int, int>>& erased, Vec2 at, int w, int h) const {
    const int bw = image.getWidth(), bh = image.getHeight();
    const int left = static_cast<int>(at.x) - bw / 2, top = static_cast<int>(at.y) + bh / 2;
    for (int v = 0; v < bh; ++v)
      for (int u = 0; u < bw; ++u) {
        if (image.getData()[(static_cast<size_t>(v) * bw + u) * 4 + 3] != 255) continue;
        int x = left + u, y = top - 1 - v;
        if (x >= 0 && x < w && y >= 0 && y < h) erased.insert({x, y});
      }
  }
};
}  // namespace

TEST(EatBites, ErasedPixelsAndTheShareOnEveryFifthBite) {
  TestApp app;
  BiteShape shape;
  ASSERT_GT(shape.image.getWidth(), 0);
  // The edible picture hangs off a moved parent: bites come in world points.
  Node* stage = Node::create();
  stage->setPosition(40, 25);
  auto* edible = MakeEatLayer::create();
  stage->addChild(edible);
  MyRenderTexture* food = solidFood();
  edible->setRenderTexture(food);
  EXPECT_EQ(food->getPosition(), Vec2(kW / 2.0f, kH / 2.0f)) << "lower-left corner on the layer's origin";

  const Vec2 worldOrigin(40, 25);
  // Texture points: inside, overlapping the first, across the left edge,
  // across the top-right corner, far outside, again on the first, ...
  const std::vector<Vec2> bites = {{100, 100}, {130, 110}, {10, 60},   {295, 195}, {-400, -400},
                                   {100, 100}, {200, 60},  {150, 150}, {250, 100}, {60, 160}};
  std::set<std::pair<int, int>> expected;
  for (size_t i = 0; i < bites.size(); ++i) {
    edible->doEat(worldOrigin + bites[i]);
    shape.stamp(expected, bites[i], kW, kH);
    EXPECT_EQ(edible->getBiteCount(), static_cast<int>(i + 1));
    auto actual = transparentPixels(food);
    EXPECT_EQ(actual.size(), expected.size()) << "after bite " << i + 1;
    EXPECT_TRUE(actual == expected) << "after bite " << i + 1 << ": other pixels than the bite shape";
    const int share = static_cast<int>(100.0f * static_cast<float>(expected.size()) / (kW * kH));
    if ((i + 1) % 5 == 0) {
      EXPECT_EQ(edible->getPercent(), share) << "measured on bite " << i + 1;
    } else if (i + 1 < 5) {
      EXPECT_EQ(edible->getPercent(), 0) << "not measured before the fifth bite";
    }
  }
}

TEST(EatBites, TheFourthBiteLeavesTheShareAtZeroEvenWhenAllIsGone) {
  TestApp app;
  auto* edible = MakeEatLayer::create();
  MyRenderTexture* food = solidFood(40, 40);
  edible->setRenderTexture(food);
  for (int i = 0; i < 4; ++i) edible->doEat(Vec2(20, 20));
  EXPECT_EQ(transparentPixels(food).size(), 40u * 40u) << "one bite covers the small picture";
  EXPECT_EQ(edible->getPercent(), 0);
  edible->doEat(Vec2(20, 20));
  EXPECT_EQ(edible->getPercent(), 100);
}

TEST(EatBites, TheInnerCopyIsVeiledAndShowsAGreyRimAroundEachBite) {
  TestApp app;
  BiteShape shape;
  auto* edible = MakeEatLayer::create();
  MyRenderTexture* food = solidFood();
  MyRenderTexture* inner = MakeEatLayer::createVeiledCopy(food);
  ASSERT_NE(inner, nullptr);
  edible->setRenderTexture(food);
  edible->setRenderTextureInner(inner);
  EXPECT_EQ(inner->getLocalZOrder(), -1) << "drawn below the outer picture";

  // The veil: the food's colour mixed with light grey; the veil's own
  // blending leaves it a little see-through.
  Image* before = inner->newImage(false);
  const unsigned char* px = before->getData() + (static_cast<size_t>(50) * kW + 50) * 4;
  EXPECT_NEAR(px[3], 255 * (150 * 150 / 255.0 / 255.0 + 105 / 255.0), 3);
  EXPECT_NEAR(px[0], (200 * 105 + 180 * 150) / 255, 6);
  EXPECT_NEAR(px[2], (40 * 105 + 180 * 150) / 255, 6);
  before->release();

  const Vec2 at(150, 100);
  edible->doEat(at);
  auto outerHole = transparentPixels(food);
  auto innerHole = transparentPixels(inner);
  EXPECT_FALSE(innerHole.empty());
  EXPECT_LT(innerHole.size(), outerHole.size()) << "the inner hole is smaller";
  for (const auto& p : innerHole) EXPECT_TRUE(outerHole.count(p)) << "the inner hole lies inside the outer one";
  // A point on the rim: gone from the outer picture, still there in the inner one.
  const int rim = static_cast<int>(shape.image.getWidth() * 0.36f);
  EXPECT_TRUE(outerHole.count({150 - rim, 100}));
  EXPECT_FALSE(innerHole.count({150 - rim, 100}));
  EXPECT_EQ(edible->getPercent(), 0);
}

TEST(EatBites, MissingTexturesAreSkipped) {
  TestApp app;
  auto* bare = MakeEatLayer::create();
  for (int i = 0; i < 5; ++i) bare->doEat(Vec2(10, 10));
  EXPECT_EQ(bare->getBiteCount(), 5);
  EXPECT_EQ(bare->getPercent(), 0);

  auto* outerOnly = MakeEatLayer::create();
  MyRenderTexture* food = solidFood(100, 100);
  outerOnly->setRenderTexture(food);
  int called = 0;
  outerOnly->biteCallback = [&] { ++called; };
  for (int i = 0; i < 5; ++i) outerOnly->doEat(Vec2(50, 50));
  EXPECT_EQ(called, 5);
  EXPECT_GT(outerOnly->getPercent(), 0);
  EXPECT_EQ(outerOnly->getRenderTextureInner(), nullptr);
}

TEST(EatTouches, BeginsAndEndsWithTheTouchPointsAndSwallowsNothing) {
  TestApp app;
  Scene* scene = Scene::create();
  auto* eat = EatLayer::create();
  scene->addChild(eat);
  // Something below the eat layer that also wants the touches.
  int below = 0;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch*, Event*) {
    ++below;
    return true;
  };
  auto* under = Node::create();
  scene->addChild(under, -1);
  app.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);
  app.director()->runWithScene(scene);
  app.tick();

  std::vector<std::pair<Vec2, bool>> begins;
  std::vector<Vec2> ends;
  eat->eatBeginCallback = [&](Vec2 p, bool inDrink) { begins.push_back({p, inDrink}); };
  eat->eatEndCallback = [&](Vec2 p) { ends.push_back(p); };
  app.touchDown({100, 200});
  app.touchMove({120, 220});
  app.touchUp({130, 230});
  app.touchDown({300, 400});
  app.touchMove({310, 410});
  app.touchCancel({310, 410});
  ASSERT_EQ(begins.size(), 2u);
  EXPECT_EQ(begins[0].first, Vec2(100, 200));
  EXPECT_FALSE(begins[0].second) << "the drink rectangle is empty";
  EXPECT_FALSE(begins[1].second);
  EXPECT_EQ(ends, (std::vector<Vec2>{{130, 230}, {310, 410}})) << "a cancelled touch ends like a lifted finger";
  EXPECT_EQ(below, 2) << "the eat layer swallows nothing";

  eat->drinkRect = Rect(0, 0, 200, 300);
  app.tap({50, 50});
  EXPECT_TRUE(begins.back().second);
}

// An empty drink rectangle holds no point, not even the screen's bottom-left
// corner where the default one lies; a rectangle with an area holds its own
// points, edges included.
TEST(EatTouches, AnEmptyDrinkRectangleHoldsNoPoint) {
  TestApp app;
  Scene* scene = Scene::create();
  auto* eat = EatLayer::create();
  scene->addChild(eat);
  app.director()->runWithScene(scene);
  app.tick();
  std::vector<bool> inDrink;
  eat->eatBeginCallback = [&](Vec2, bool in) { inDrink.push_back(in); };

  EXPECT_EQ(eat->drinkRect, Rect::ZERO);
  const struct {
    Rect rect;
    Vec2 touch;
    bool sip;
  } cases[] = {
      {Rect::ZERO, {0, 0}, false},
      {Rect(100, 100, 0, 50), {100, 120}, false},
      {Rect(100, 100, 50, 0), {120, 100}, false},
      {Rect(0, 0, 200, 300), {0, 0}, true},
      {Rect(0, 0, 200, 300), {200, 300}, true},
      {Rect(0, 0, 200, 300), {201, 10}, false},
  };
  for (const auto& c : cases) {
    eat->drinkRect = c.rect;
    inDrink.clear();
    app.tap(c.touch);
    ASSERT_EQ(inDrink.size(), 1u);
    EXPECT_EQ(inDrink[0], c.sip) << "rect (" << c.rect.origin.x << ", " << c.rect.origin.y << ", "
                                 << c.rect.size.width << ", " << c.rect.size.height << "), touch (" << c.touch.x
                                 << ", " << c.touch.y << ")";
  }
}
