// The food holder: its layers by mode, decorations replaced by name, the
// rebuilt pictures of the share scene (read back from their textures), the
// finished test, the drink level and starting over.

#include <gtest/gtest.h>

#include <vector>

#include "ColorBox.h"
#include "Depends/Extension/MyRenderTexture.h"
#include "TestApp.h"
#include "app/GameDefines.h"
#include "engine/platform/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/DecorateManager.h"
#include "scenes/HomeScene.h"
#include "scenes/MakeEatLayer.h"

using namespace engine;
using testing_support::ColorBox;
using testing_support::TestApp;
using T = DecorationLayerType;

namespace {
// The holder is a singleton and outlives a test, so each test starts by clearing what an earlier
// one left. Many also call this at the end, while their app still exists, to let go of the nodes
// made under it.
DecorateManager* freshHolder(TestApp& app) {
  visibleSize = app.director()->getVisibleSize();
  auto* holder = DecorateManager::getInstance();
  holder->reset();
  return holder;
}

// The holder's layer types in drawing order.
std::vector<int> drawingOrder(DecorateManager* holder) {
  std::vector<int> out;
  // The children are in drawing order only after sorting; before that a layer with a changed z
  // order can still stand where it was added.
  const_cast<DecorateManager*>(holder)->sortAllChildren();
  // Each child is matched by pointer against the layer table to get its type number. A child that
  // is no layer is left out of the result, and a type without a layer in this mode matches
  // nothing.
  for (Node* child : holder->getChildren())
    for (int t = 0; t < DecorateManager::kLayerCount; ++t)
      if (holder->getLayer(static_cast<T>(t)) == child) out.push_back(t);
  return out;
}

// Reads one pixel back from a render texture. Without the flip, row 0 is the bottom row, so y
// counts upward just like node positions. x and y must lie inside the picture.
Color4B pixelOf(RenderTexture* rt, int x, int y) {
  Image* image = rt->newImage(false);
  // Four bytes per pixel, row after row: the pixel (2, 1) of a picture 10 wide starts at byte (1 *
  // 10 + 2) * 4 = 48.
  const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
  Color4B c(p[0], p[1], p[2], p[3]);
  // newImage() passes ownership to the caller, so the colour is copied out before the image is
  // released.
  image->release();
  return c;
}

// A plain coloured rectangle anchored at its centre, so the position given to addDecoration() is
// its middle and the colour at a pixel tells which box was drawn there.
ColorBox* box(float w, float h, Color4B c) {
  ColorBox* b = ColorBox::make(Size(w, h), c);
  b->setAnchorPoint(Vec2(0.5f, 0.5f));
  return b;
}
}  // namespace

TEST(FoodHolder, LayersByModeInDrawingOrder) {
  TestApp app;
  // Mode 0 has layers 0 to 2, mode 1 has 3 to 6, and mode 2 has both groups. The last four are
  // common to all three modes, with 8 drawn before 7.
  struct Case {
    int mode;
    std::vector<int> order;
  } cases[] = {
      {0, {0, 1, 2, 8, 7, 9, 10}},
      {1, {3, 4, 5, 6, 8, 7, 9, 10}},
      {2, {0, 1, 2, 3, 4, 5, 6, 8, 7, 9, 10}},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the layers of the mode before cannot show up in this one's order.
    auto* holder = freshHolder(app);
    Node* parent = Node::create();
    holder->initWithParent(parent, c.mode);
    EXPECT_EQ(holder->getParent(), parent);
    EXPECT_EQ(drawingOrder(holder), c.order) << "mode " << c.mode;
  }
  freshHolder(app);
}

TEST(FoodHolder, AMovedHolderLeavesItsOldParentAndKeepsTheFood) {
  TestApp app;
  auto* holder = freshHolder(app);
  Node* first = Node::create();
  Node* second = Node::create();
  holder->initWithParent(first, 0);
  holder->addDecoration(box(10, 10, Color4B::RED), T::FoodEatable, "bun", Vec2(5, 5), 0);
  holder->addDecoration(box(10, 10, Color4B::RED), T::ExtraTop1, "flag", Vec2(5, 5), 0);
  // Not reset in between: the new parent still gets the holder.
  holder->initWithParent(second, 0);
  EXPECT_EQ(holder->getParent(), second);
  EXPECT_EQ(first->getChildrenCount(), 0u);
  EXPECT_EQ(holder->getLayer(T::FoodEatable)->getChildrenCount(), 1u) << "food layers keep their children";
  EXPECT_EQ(holder->getLayer(T::ExtraTop1)->getChildrenCount(), 0u) << "the other layers start empty";
  // The list of extra nodes is kept apart from the layer's children and has to be emptied with
  // them, or it would still name nodes that have left the layer.
  EXPECT_TRUE(holder->getExtraTopNodes(T::ExtraTop1).empty());
  freshHolder(app);
}

TEST(FoodHolder, DecorationsAreReplacedByNameOnly) {
  TestApp app;
  auto* holder = freshHolder(app);
  holder->initWithParent(Node::create(), 0);
  Layer* eatable = holder->getLayer(T::FoodEatable);
  Node* a = box(10, 10, Color4B::RED);
  Node* b = box(10, 10, Color4B::RED);
  holder->addDecoration(a, T::FoodEatable, "cheese", Vec2(10, 20), 3);
  EXPECT_EQ(a->getPosition(), Vec2(10, 20));
  EXPECT_EQ(a->getLocalZOrder(), 3);
  holder->addDecoration(b, T::FoodEatable, "cheese", Vec2(30, 40), 3);
  // The second node with the same name and layer takes the first one's place, so the count stays
  // at one.
  EXPECT_EQ(eatable->getChildrenCount(), 1u);
  EXPECT_EQ(eatable->getChildren()[0], b);

  Node* c = box(10, 10, Color4B::RED);
  Node* d = box(10, 10, Color4B::RED);
  holder->addDecoration(c, T::FoodEatable, "", Vec2(), 0);
  holder->addDecoration(d, T::FoodEatable, "", Vec2(), 0);
  EXPECT_EQ(eatable->getChildrenCount(), 3u) << "an empty name never replaces";
  EXPECT_EQ(c->getName(), "");

  Node* stray = box(10, 10, Color4B::RED);
  // The holder will not take this node, so the test keeps its own reference while it reads the
  // name and position afterwards.
  stray->retain();
  // The types in use run from 0 to 10, which makes 11 the first one outside the table. Name and
  // position are still set on the node; only the adding is left out.
  holder->addDecoration(stray, static_cast<T>(11), "stray", Vec2(7, 8), 0);
  EXPECT_EQ(stray->getParent(), nullptr) << "a type outside the table keeps nothing";
  EXPECT_EQ(stray->getName(), "stray");
  EXPECT_EQ(stray->getPosition(), Vec2(7, 8));
  stray->release();

  holder->addDecoration(box(10, 10, Color4B::RED), T::ExtraTop2, "x", Vec2(), 0);
  holder->addDecoration(box(10, 10, Color4B::RED), T::ExtraTop2, "x", Vec2(), 0);
  // getExtraTopNodes() is a second record beside the layer's children. Had the replaced node
  // stayed in it, the size would be 2.
  EXPECT_EQ(holder->getExtraTopNodes(T::ExtraTop2).size(), 1u) << "a replaced node leaves the list too";
  freshHolder(app);
}

TEST(FoodHolder, TheShareSceneGetsPicturesOfTheLayers) {
  TestApp app;
  auto* holder = freshHolder(app);
  const float W = visibleSize.width, H = visibleSize.height;
  holder->initWithParent(Node::create(), 0);
  const Color4B plate(30, 30, 200, 255), bun(220, 160, 60, 255), lid(40, 200, 40, 255), bagColour(200, 40, 200, 255);
  // The plate covers y from 250 to 350 and the bun 280 to 360. They overlap at 320, while 270
  // shows the plate alone, so those two heights tell whether the plate got into the edible
  // picture.
  holder->addDecoration(box(400, 100, plate), T::FoodUneatable, "plate", Vec2(W / 2, 300), 0);
  holder->addDecoration(box(300, 80, bun), T::FoodEatable, "bun", Vec2(W / 2, 320), 0);
  holder->addDecoration(box(100, 50, lid), T::FoodFront, "lid", Vec2(100, 700), 0);
  holder->addDecoration(box(60, 40, bagColour), T::FoodFront, "bag", Vec2(500, 700), 0);

  Layer* stage = Layer::create();
  holder->showFinishedFood(stage);
  // The later checks use fixed places in this order: the edible picture at 1, the bag at 2, the
  // food-front picture at 3 and the edible front at 5.
  ASSERT_EQ(stage->getChildrenCount(), 7u) << "six pictures and the bag";
  MakeEatLayer* eatable = holder->eatableLayer();
  ASSERT_NE(eatable, nullptr);
  EXPECT_EQ(stage->getChildren()[1], eatable);
  EXPECT_EQ(stage->getChildren()[2]->getName(), "bag");
  EXPECT_EQ(stage->getChildren()[2]->getPosition(), Vec2(500, 700));
  EXPECT_EQ(stage->getChildren()[5], holder->eatableFrontLayer());
  EXPECT_FALSE(holder->finishedEat());

  // The eatable picture holds the bun at its place on the screen, the plate not.
  MyRenderTexture* outer = eatable->getRenderTexture();
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->getSprite()->getContentSize(), Size(1.4f * W, 1.4f * H));
  EXPECT_EQ(pixelOf(outer, static_cast<int>(W / 2), 320), bun);
  EXPECT_EQ(pixelOf(outer, static_cast<int>(W / 2), 270).a, 0) << "the plate is not edible";
  // The inner copy: the bun under the grey veil, nothing where there is no food.
  Color4B veiled = pixelOf(eatable->getRenderTextureInner(), static_cast<int>(W / 2), 320);
  // A veil of alpha 150 is blended over the opaque bun: 150 * 150 / 255 = 88 from the veil plus
  // 105 left of the bun's 255 gives about 193. The margin of 3 allows for rounding.
  EXPECT_NEAR(veiled.a, 255 * (150 * 150 / 255.0 / 255.0 + 105 / 255.0), 3);
  // Blue mixes the same way, from the bun's 60 and the veil's 180: (6300 + 27000) / 255 is about
  // 130.
  EXPECT_NEAR(veiled.b, (60 * 105 + 180 * 150) / 255, 6);
  EXPECT_EQ(pixelOf(eatable->getRenderTextureInner(), 20, 20).a, 0);

  // The food-front picture lacks the bag; the bag is visible again on its layer.
  auto* frontSprite = dynamic_cast<Sprite*>(stage->getChildren()[3]->getChildren()[0]);
  ASSERT_NE(frontSprite, nullptr);
  auto* bagNode = holder->getLayer(T::FoodFront)->getChildByName("bag");
  EXPECT_TRUE(bagNode->isVisible());
  // Draw the front picture alone and look at the lid's and the bag's places.
  auto* check = RenderTexture::create(static_cast<int>(1.4f * W), static_cast<int>(H));
  // Cleared to full transparency, so an alpha of 0 at the bag's place means that the front picture
  // drew nothing there.
  check->beginWithClear(0, 0, 0, 0);
  frontSprite->visit();
  check->end();
  EXPECT_EQ(pixelOf(check, 100, 700), lid);
  EXPECT_EQ(pixelOf(check, 500, 700).a, 0) << "the bag has its own picture";

  // Eat again builds everything anew from the unchanged layers.
  Layer* again = Layer::create();
  holder->showFinishedFood(again);
  // The second call makes a new edible layer and the holder points to that one from now on; the
  // first stays behind in its own stage.
  EXPECT_NE(holder->eatableLayer(), eatable);
  EXPECT_EQ(pixelOf(holder->eatableLayer()->getRenderTexture(), static_cast<int>(W / 2), 320), bun);
  freshHolder(app);
}

TEST(FoodHolder, EmptyLayersAreFinishedOnTheFifthBite) {
  TestApp app;
  auto* holder = freshHolder(app);
  holder->initWithParent(Node::create(), 0);
  Layer* stage = Layer::create();
  holder->showFinishedFood(stage);
  EXPECT_EQ(stage->getChildrenCount(), 6u) << "all pictures, no bag";
  // The layers hold no food, yet the first four bites do not end the meal. The result changes on
  // the fifth, when both edible pictures report 100 percent.
  for (int i = 1; i <= 4; ++i) {
    holder->doEat(Vec2(100, 100));
    EXPECT_FALSE(holder->finishedEat()) << "bite " << i;
  }
  holder->doEat(Vec2(100, 100));
  EXPECT_EQ(holder->eatableLayer()->getPercent(), 100);
  EXPECT_EQ(holder->eatableFrontLayer()->getPercent(), 100);
  EXPECT_TRUE(holder->finishedEat());
  freshHolder(app);
}

TEST(FoodHolder, TheFinishedTestNeedsNinetyEightPercent) {
  TestApp app;
  auto* holder = freshHolder(app);
  // A Japanese-style edible picture: a texture full of food, eaten by bites
  // placed so that the share is known.
  constexpr int kSide = 300;
  auto makeEdible = [] {
    MyRenderTexture* rt = MakeEatLayer::createFoodTexture(kSide, kSide);
    rt->beginWithClear(0, 0, 0, 0);
    ColorBox::make(Size(kSide, kSide), Color4B(200, 100, 50, 255))->visit();
    rt->end();
    auto* edible = MakeEatLayer::create();
    edible->setRenderTexture(rt);
    // These layers are never added to a parent, so the test holds its own reference and gives it
    // back at the end.
    edible->retain();
    return edible;
  };
  MakeEatLayer* edible = makeEdible();
  holder->setEatableLayer(edible);
  // A grid of bites 50 points apart covers everything; the last row missing
  // leaves a strip of food, so the share stays under the threshold.
  std::vector<Vec2> grid;
  for (int y = 0; y <= kSide; y += 50)
    for (int x = 0; x <= kSide; x += 50) grid.push_back(Vec2(x, y));
  // A row has seven bites, so 35 of them are the five rows from y = 0 to 200. The food above those
  // bites remains and keeps the share between 50 and 98.
  for (size_t i = 0; i < 35; ++i) holder->doEat(grid[i]);
  EXPECT_GT(edible->getPercent(), 50);
  EXPECT_LT(edible->getPercent(), 98);
  EXPECT_FALSE(holder->finishedEat());
  // The other 14 bites bring the count to 49. The one outside makes it 50, a multiple of five like
  // the 35 above, so the share is up to date when it is read.
  for (size_t i = 35; i < grid.size(); ++i) holder->doEat(grid[i]);
  holder->doEat(Vec2(-500, -500));  // the fiftieth, outside: still a bite
  EXPECT_EQ(edible->getPercent(), 100);
  EXPECT_TRUE(holder->finishedEat());

  // A new edible picture clears the finished flag, eaten or not.
  MakeEatLayer* next = makeEdible();
  // The new picture is handed over before the old one is released, so the holder does not point to
  // a layer that may be gone.
  holder->setEatableLayer(next);
  EXPECT_FALSE(holder->finishedEat());
  edible->release();
  next->release();
  freshHolder(app);
}

TEST(FoodHolder, TheShareSceneLeavingTakesItsEdiblePicturesAlong) {
  TestApp app;
  auto* holder = freshHolder(app);
  holder->initWithParent(Node::create(), 0);
  Layer* stage = Layer::create();
  // The stage has no parent, so the test keeps it alive until the holder has let go of the two
  // pictures in it.
  stage->retain();
  holder->showFinishedFood(stage);
  Layer* elsewhere = Layer::create();
  // The holder drops its pointers only if the pictures belong to the layer passed in. A scene that
  // leaves late therefore cannot take away the pictures of the one that followed it.
  holder->forgetEdibleLayersIn(elsewhere);
  EXPECT_NE(holder->eatableLayer(), nullptr) << "pictures of another scene stay";
  holder->forgetEdibleLayersIn(stage);
  EXPECT_EQ(holder->eatableLayer(), nullptr);
  EXPECT_EQ(holder->eatableFrontLayer(), nullptr);
  stage->release();
  holder->doEat(Vec2(10, 10));  // nothing left to bite: no crash, no finish
  EXPECT_FALSE(holder->finishedEat());
  freshHolder(app);
}

TEST(FoodHolder, TheDrinkLevelStopsAtEmpty) {
  TestApp app;
  auto* holder = freshHolder(app);
  Scene* scene = Scene::create();
  // The scene must be running, because the sips after the first come from a timed update on the
  // holder below it.
  app.director()->runWithScene(scene);
  app.tick();
  holder->initWithParent(scene, 1);
  // The mask is in place before the drink is added, and the drink's render texture is there once
  // both are known.
  Sprite* mask = Sprite::create(MakeEatLayer::kBiteShape);
  holder->setDrinkMaskSprite(mask);
  holder->addDecoration(Sprite::create(MakeEatLayer::kBiteShape), T::Drink, "drink", Vec2(320, 480), 0);
  ASSERT_NE(holder->getDrinkRenderTexture(), nullptr);
  holder->doDrink();
  // The first sip is taken inside doDrink() itself and costs 2 of the 100; the timer brings the
  // next one after 0.3 s.
  EXPECT_EQ(holder->getDrinkLevel(), 98);
  app.tickSeconds(0.35f);
  EXPECT_EQ(holder->getDrinkLevel(), 96) << "one sip every 0.3 s";
  // Every sip again runs one update at once: sip the glass dry and on.
  for (int i = 0; i < 60; ++i) holder->doDrink();
  EXPECT_EQ(holder->getDrinkLevel(), 0) << "never below empty";
  app.tickSeconds(0.35f);
  EXPECT_EQ(holder->getDrinkLevel(), 0);
  EXPECT_TRUE(app.log().contains("====DecorateManager::_updateDrink() stopDrink====0"));
  // The drinking has already ended by itself at 0; stopping it once more must do no harm.
  holder->stopDrink();
  freshHolder(app);
}

TEST(FoodHolder, ResetEmptiesEverything) {
  TestApp app;
  auto* holder = freshHolder(app);
  holder->reset();  // without a parent: only the state
  EXPECT_EQ(holder->getParent(), nullptr);
  Node* parent = Node::create();
  holder->initWithParent(parent, 2);
  holder->addDecoration(box(10, 10, Color4B::RED), T::FoodEatable, "bun", Vec2(), 0);
  // The edible pictures are made first, so that reset() has something to drop besides the layers
  // and the bun.
  holder->showFinishedFood(Layer::create());
  holder->reset();
  EXPECT_EQ(holder->getParent(), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(holder->getChildrenCount(), 0u);
  for (int t = 0; t < DecorateManager::kLayerCount; ++t) EXPECT_EQ(holder->getLayer(static_cast<T>(t)), nullptr);
  EXPECT_EQ(holder->eatableLayer(), nullptr);
  // The drink level goes back to full, not to 0 like the counts above.
  EXPECT_EQ(holder->getDrinkLevel(), 100);
  EXPECT_FALSE(holder->finishedEat());
}

TEST(FoodHolder, TheHomeSceneEmptiesItBeforeAnythingIsDrawn) {
  TestApp app;
  auto* holder = freshHolder(app);
  Node* oldTable = Node::create();
  holder->initWithParent(oldTable, 0);
  holder->addDecoration(box(10, 10, Color4B::RED), T::FoodEatable, "bun", Vec2(), 0);
  // Creating the scene is enough: it is never run and no frame passes, yet the holder has already
  // left its old parent and lost its layers.
  HomeScene* home = HomeScene::create();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(holder->getParent(), nullptr);
  EXPECT_EQ(holder->getLayer(T::FoodEatable), nullptr);
  EXPECT_EQ(oldTable->getChildrenCount(), 0u);
}
