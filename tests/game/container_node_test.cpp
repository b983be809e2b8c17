// Vessel dressings and the kettle in a running scene: pictures made at run
// time, frames at 1/60 s, clipping read back from the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestApp.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "ui/ContainerNode.h"
#include "ui/KettleNode.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// A plain opaque picture of one colour, known to the texture cache by its key.
std::string picture(const std::string& name, int w, int h, Color4B c) {
  // Only the name goes into the key. Asking again for a cached name returns the earlier picture,
  // even with another size or colour, so each name needs one fixed look.
  std::string key = "test/vessel_" + name + ".png";
  if (!TextureCache::getInstance()->getTextureForKey(key)) {
    // Four bytes per pixel, so 200 x 100 takes 80,000 bytes; the cast comes first so that the
    // product is computed as size_t.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = c.r;
      pixels[i + 1] = c.g;
      pixels[i + 2] = c.b;
      pixels[i + 3] = c.a;
    }
    RefPtr<Image> image(new Image());
    // The new image starts with one reference and the RefPtr holds its own; giving back the first
    // leaves the RefPtr in charge of freeing it.
    image->release();
    image->initWithRawData(pixels.data(), pixels.size(), w, h, 8);
    TextureCache::getInstance()->addImage(image.get(), key);
  }
  return key;
}

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

struct VesselFixture : ::testing::Test {
  // Members are initialised in declaration order, so the app has to stay above the pictures, which
  // use the texture cache.
  TestApp app;
  Scene* scene = nullptr;
  Node* vessel = nullptr;
  std::string food = picture("food_200x100", 200, 100, kRed);
  std::string otherFood = picture("food_green_120x80", 120, 80, kGreen);
  std::string mask = picture("mask_60x60", 60, 60, kWhite);
  std::string shadow = picture("shadow_50x40", 50, 40, kBlue);

  void SetUp() override {
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
    vessel = Node::create();  // an empty vessel: only the dressings draw
    // The points read from the screen below are measured from here: a 60 x 60 mask centred on the
    // vessel covers x 290 to 350 and y 450 to 510.
    vessel->setPosition(320, 480);
    scene->addChild(vessel);
  }
  // Whether the screen shows the colour at the point.
  bool shows(Vec2 p, Color4B c) {
    Color4B s = app.screenPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    // Each channel may be off by up to 7. Alpha is not compared, so black here means that nothing
    // was drawn over the background.
    return std::abs(s.r - c.r) < 8 && std::abs(s.g - c.g) < 8 && std::abs(s.b - c.b) < 8;
  }
};

bool sameTexture(Node* node, const std::string& image) {
  // A null node or one that is not a sprite fails the cast and counts as a different texture.
  auto* sprite = dynamic_cast<Sprite*>(node);
  return sprite && sprite->getTexture() == TextureCache::getInstance()->getTextureForKey(image);
}

}  // namespace

TEST_F(VesselFixture, DressingsGoOnTheVessel) {
  ContainerNode* c = ContainerNode::create(vessel);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getParent(), vessel);
  c->showShadow(false);  // none yet: nothing happens
  c->addShadow(shadow, Vec2(0, -40));
  c->addFoodShadow(shadow, Vec2(5, 5));
  c->addFront(shadow);
  struct Expect {
    const char* name;
    int z;
    Vec2 position;
  } expected[] = {{"shadow", -1, Vec2(0, -40)}, {"food_shadow", 0, Vec2(5, 5)}, {"front", 5, Vec2(0, 0)}};
  for (const Expect& e : expected) {
    // The dressings are looked up on the vessel because they become its children, not children of
    // the ContainerNode.
    Node* n = vessel->getChildByName(e.name);
    ASSERT_NE(n, nullptr) << e.name;
    EXPECT_EQ(n->getLocalZOrder(), e.z) << e.name;
    EXPECT_EQ(n->getPosition(), e.position) << e.name;
  }
  c->showShadow(false);
  EXPECT_FALSE(vessel->getChildByName("shadow")->isVisible());
  c->showShadow(true);
  EXPECT_TRUE(vessel->getChildByName("shadow")->isVisible());
  // Without a vessel there is nothing to dress, and create returns null.
  EXPECT_EQ(ContainerNode::create(nullptr), nullptr);
}

TEST_F(VesselFixture, FoodIsClippedByTheFirstMask) {
  ContainerNode* c = ContainerNode::create(vessel);
  c->addFood(food, mask, Vec2(0, 0));
  ClippingNode* clip = c->getFoodClip();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getParent(), vessel);
  EXPECT_EQ(clip->getLocalZOrder(), 1);
  EXPECT_EQ(clip->getAlphaThreshold(), 0.5f);
  EXPECT_TRUE(sameTexture(clip->getStencil(), mask));
  EXPECT_TRUE(shows(Vec2(320, 480), kRed)) << "inside the mask";
  EXPECT_TRUE(shows(Vec2(340, 500), kRed));
  // The food spans x 220 to 420, so 380 lies on the food but beyond the mask's edge at 350.
  EXPECT_TRUE(shows(Vec2(380, 480), Color4B(0, 0, 0, 255))) << "food outside the mask is cut away";

  // A second food swaps the picture in place and keeps the first mask.
  Sprite* first = c->getFoodSprite();
  c->addFood(otherFood, "", Vec2(10, 0));
  EXPECT_EQ(c->getFoodSprite(), first);
  EXPECT_TRUE(sameTexture(first, otherFood));
  // Changing the texture alone would leave the old 200 x 100 area in place.
  EXPECT_EQ(first->getContentSize(), Size(120, 80)) << "the whole new picture";
  EXPECT_EQ(first->getPosition(), Vec2(10, 0));
  EXPECT_EQ(c->getFoodClip(), clip);
  EXPECT_TRUE(sameTexture(clip->getStencil(), mask));
  EXPECT_TRUE(shows(Vec2(320, 480), kGreen));
  // The green food is centred on x 330 and reaches 390, so only the kept mask can hide it at 370.
  EXPECT_TRUE(shows(Vec2(370, 480), Color4B(0, 0, 0, 255)));

  // Without a mask the food picture itself is the stencil.
  Node* bowl = Node::create();
  // Placed 280 below the vessel so that the two foods, 100 and 80 high, do not overlap.
  bowl->setPosition(320, 200);
  scene->addChild(bowl);
  ContainerNode* plain = ContainerNode::create(bowl);
  plain->addFood(food, "", Vec2(0, 0));
  EXPECT_TRUE(sameTexture(plain->getFoodClip()->getStencil(), food));
  // The point is 90 right of the centre: inside the 200 wide food, but far outside what a 60 wide
  // mask would let through.
  EXPECT_TRUE(shows(Vec2(410, 200), kRed));
}

// The food and its shadow shrink to 0.3 while moving by (-/+0.3 w, -0.2 h)
// of the food in 1 s, then fade out in 0.3 s; without food the shadow goes by
// its own size.
TEST_F(VesselFixture, Pouring) {
  // The offsets come from the picture sizes: the 200 x 100 food gives 60 and 20, the 50 x 40
  // shadow alone gives 15 and 8. With food present, the shadow travels by the food's offset too.
  struct Case {
    const char* name;
    bool withFood;
    bool toLeft;
    Vec2 offset;
  } cases[] = {
      {"to the left", true, true, Vec2(-60, -20)},
      {"to the right", true, false, Vec2(60, -20)},
      {"a shadow without food", false, true, Vec2(-15, -8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* pot = Node::create();
    pot->setPosition(320, 480);
    scene->addChild(pot);
    ContainerNode* container = ContainerNode::create(pot);
    if (c.withFood) container->addFood(food, mask, Vec2(10, 10));
    container->addFoodShadow(shadow, Vec2(0, -30));
    container->pourFood(c.toLeft);
    // The shadow is poured in each case; the food joins the list only where there is some, with
    // its start at the same index in from.
    std::vector<Node*> poured{pot->getChildByName("food_shadow")};
    std::vector<Vec2> from{Vec2(0, -30)};
    if (c.withFood) {
      poured.push_back(container->getFoodSprite());
      from.push_back(Vec2(10, 10));
    }
    app.tick(61);  // 1 s: the move is done, the fade begins
    for (size_t i = 0; i < poured.size(); ++i) {
      EXPECT_NEAR(poured[i]->getPositionX(), from[i].x + c.offset.x, 1e-3);
      EXPECT_NEAR(poured[i]->getPositionY(), from[i].y + c.offset.y, 1e-3);
      EXPECT_NEAR(poured[i]->getScale(), 0.3f, 1e-4);
      // One frame is 1/18 of the 0.3 s fade and costs about 14 of 255, so just after the move the
      // opacity is still well above 200.
      EXPECT_GT(poured[i]->getOpacity(), 200);
    }
    // Twenty frames are about 0.33 s, enough to finish the 0.3 s fade.
    app.tick(20);
    for (Node* n : poured) {
      EXPECT_EQ(n->getOpacity(), 0);
      EXPECT_EQ(n->getParent() != nullptr, true) << "it stays, invisible";
    }
    // The cases share one position in the scene, so each pot is taken away before the next one is
    // added.
    pot->removeFromParent();
  }
}

TEST_F(VesselFixture, KettleWater) {
  const std::string water = picture("water_80x60", 80, 60, kBlue);
  const std::string pouring = picture("pouring_80x60", 80, 60, kGreen);
  KettleNode* kettle = KettleNode::create(vessel);
  ASSERT_NE(kettle, nullptr);
  kettle->pourWater();  // no water yet: nothing at all
  // The one child is the kettle node itself.
  EXPECT_EQ(vessel->getChildrenCount(), 1u);

  kettle->addWater(water, mask, Vec2(20, 10));
  ClippingNode* clip = kettle->getFoodClip();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getPosition(), Vec2(20, 10));
  EXPECT_EQ(kettle->getWaterGrid()->getParent(), clip);
  Sprite* sprite = kettle->getWaterSprite();
  EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ZERO);
  // With the anchor at the lower left corner, minus half of 80 x 60 centres the picture on the
  // clip's origin.
  EXPECT_EQ(sprite->getPosition(), Vec2(-40, -30));
  // The water is centred on (340, 490), cut to the 60 x 60 mask.
  EXPECT_TRUE(shows(Vec2(340, 490), kBlue));
  EXPECT_TRUE(shows(Vec2(365, 510), kBlue));
  // The mask ends at x 370 and the water at 380, so this point shows the cut and not the edge of
  // the picture.
  EXPECT_TRUE(shows(Vec2(375, 490), Color4B(0, 0, 0, 255)));

  kettle->addPourWater(pouring);
  // The pouring picture has to be added before this call, which puts it on the same sprite in
  // place of the still water.
  kettle->pourWater();
  app.tick(2);
  EXPECT_TRUE(sameTexture(sprite, pouring));
  EXPECT_NE(kettle->getWaterGrid()->getGrid(), nullptr) << "rippling";
  EXPECT_TRUE(shows(Vec2(330, 480), kGreen)) << "the poured water still shows through the ripple";
  // Now 122 frames in, just over 2 s: the stream has narrowed to 0.3 of its width and kept its
  // full height.
  app.tick(120);  // 2 s
  EXPECT_NEAR(sprite->getScaleX(), 0.3f, 1e-4);
  EXPECT_NEAR(sprite->getScaleY(), 1.0f, 1e-4);
  // 154 frames in all, about 2.57 s. After 2.5 s the still water's picture is back at full width,
  // but at 0.4 of its height.
  app.tick(32);  // past 2.5 s
  EXPECT_EQ(kettle->getWaterGrid()->getNumberOfRunningActions(), 0u) << "the ripple ended";
  // The grid has to go along with its action, or the node would stay distorted by the last ripple.
  EXPECT_EQ(kettle->getWaterGrid()->getGrid(), nullptr);
  EXPECT_TRUE(sameTexture(sprite, water));
  EXPECT_EQ(sprite->getScaleX(), 1.0f);
  EXPECT_EQ(sprite->getScaleY(), 0.4f);

  kettle->waveWater(0);
  // Five seconds, twice as long as the pouring took, and the action is still running.
  app.tick(300);
  EXPECT_EQ(kettle->getWaterGrid()->getNumberOfRunningActions(), 1u) << "the gentle ripple goes on";
}
