// The placed-decoration holder in a running scene: moves clamped to the
// limit, the handle's scale and turn, the frame's timing, the close button,
// and the frame left out of pictures taken of the food.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestApp.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Events.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/DecorationUtil.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// A plain opaque picture of the given size and colour, known to the texture cache.
Sprite* content(int w, int h, Color4B color = Color4B(230, 60, 40, 255)) {
  std::string key = "test/topping_" + std::to_string(w) + "x" + std::to_string(h) + "_" + std::to_string(color.r);
  if (!TextureCache::getInstance()->getTextureForKey(key)) {
    std::vector<unsigned char> pixels;
    for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithRawData(pixels.data(), pixels.size(), w, h, 8);
    TextureCache::getInstance()->addImage(image.get(), key);
  }
  return Sprite::createWithTexture(TextureCache::getInstance()->getTextureForKey(key));
}

struct HolderFixture : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  // The food the holders sit on, its origin at the world point (320, 480).
  Node* food = nullptr;
  const Vec2 foodOrigin{320, 480};

  void SetUp() override {
    scene = Scene::create();
    app.director()->runWithScene(scene);
    food = Node::create();
    food->setPosition(foodOrigin);
    scene->addChild(food);
    app.tick();
  }

  DecorationUtil* holder(Size size, Vec2 at = Vec2::ZERO) {
    DecorationUtil* made = DecorationUtil::createDefault(size);
    made->addChild(content(static_cast<int>(size.width) - 50, static_cast<int>(size.height) - 50));
    made->setPosition(at);
    food->addChild(made);
    app.tick();
    return made;
  }

  Vec2 world(Vec2 inFood) const { return foodOrigin + inFood; }
  Vec2 handleWorld(DecorationUtil* h) const { return h->getZoomHandle()->convertToWorldSpaceAR(Vec2::ZERO); }
};

}  // namespace

TEST_F(HolderFixture, TheFrameIsAtLeast130PointsEachWay) {
  struct Case {
    Size asked, frame;
  } cases[] = {{{100, 200}, {130, 200}}, {{300, 90}, {300, 130}}, {{150, 160}, {150, 160}}};
  for (const auto& c : cases) {
    DecorationUtil* h = DecorationUtil::createDefault(c.asked);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getFrameSprite()->getContentSize().width, c.frame.width);
    EXPECT_EQ(h->getFrameSprite()->getContentSize().height, c.frame.height);
    const Size handle = h->getZoomHandle()->getContentSize();
    EXPECT_EQ(h->getContentSize().width, c.frame.width + handle.width);
    // The controls sit on the frame's corners.
    EXPECT_EQ(h->getZoomHandle()->getPosition(), Vec2(c.frame.width / 2, -c.frame.height / 2));
    EXPECT_EQ(h->getCloseButton()->getPosition(), Vec2(-c.frame.width / 2, c.frame.height / 2));
  }
}

TEST_F(HolderFixture, AMoveIsClampedToTheLimitOneAxisAtATime) {
  DecorationUtil* h = holder(Size(150, 150));
  h->setIgnoreTip(true);
  h->setMoveLimitRect(Rect(-100, -50, 200, 100));

  // Towards a corner far outside: it stops at the corner.
  app.drag(world(Vec2::ZERO), world(Vec2(400, 300)), 10);
  EXPECT_EQ(h->getPosition(), Vec2(100, 50));
  // Along the top edge and beyond it: x follows the finger, y stays on the edge.
  app.drag(world(Vec2(100, 50)), world(Vec2(40, 120)), 10);
  EXPECT_NEAR(h->getPositionX(), 40, 0.01);
  EXPECT_NEAR(h->getPositionY(), 50, 0.01);
  // Inside the rectangle it follows freely.
  app.drag(world(Vec2(40, 50)), world(Vec2(-20, 0)), 5);
  EXPECT_NEAR(h->getPositionX(), -20, 0.01);
  EXPECT_NEAR(h->getPositionY(), 0, 0.01);
  EXPECT_FALSE(h->getFrameSprite()->isVisible()) << "the tip never shows";
}

TEST_F(HolderFixture, AZeroLimitLetsItGoAnywhere) {
  DecorationUtil* h = holder(Size(150, 150));
  h->setIgnoreTip(true);
  app.drag(world(Vec2::ZERO), world(Vec2(-250, 300)), 10);
  EXPECT_NEAR(h->getPositionX(), -250, 0.01);
  EXPECT_NEAR(h->getPositionY(), 300, 0.01);
}

TEST_F(HolderFixture, TheHandleScalesAndTurnsWithinItsLimits) {
  // A 200 x 200 frame: the handle lies at the base distance, scale 1.
  DecorationUtil* h = holder(Size(200, 200));
  const float base = std::sqrt(200.0f * 200.0f * 0.5f);
  const Vec2 centre = world(Vec2::ZERO);
  const Vec2 start = handleWorld(h);
  ASSERT_NEAR(start.distance(centre), base, 0.5);

  // A quarter turn counter-clockwise about the centre, at the same distance.
  app.touchDown(start);
  const Vec2 quarter = centre + Vec2(100, 100);
  for (int i = 1; i <= 8; ++i) {
    const float a = -0.25f * 3.14159265f + 0.5f * 3.14159265f * i / 8;
    app.touchMove(centre + Vec2(std::cos(a), std::sin(a)) * base);
  }
  app.touchMove(quarter);
  EXPECT_EQ(h->getTouchMode(), DecorationTouchMode::ScaleRotate);
  EXPECT_NEAR(h->getScale(), 1.0f, 0.01);
  EXPECT_NEAR(h->getRotation(), -90.0f, 0.5);

  // Too close to the centre: held at 0.55, the turn stays where it was.
  app.touchMove(centre + Vec2(0, 0.4f * base));
  EXPECT_FLOAT_EQ(h->getScale(), 0.55f);
  EXPECT_NEAR(h->getRotation(), -90.0f, 0.5);
  EXPECT_NEAR(h->getZoomHandle()->getScale(), 1 / 0.55f, 1e-3) << "the controls keep their size on screen";
  // Far away: held at 1.45.
  app.touchMove(centre + Vec2(-2.0f * base, 0));
  EXPECT_FLOAT_EQ(h->getScale(), 1.45f);
  EXPECT_NEAR(h->getRotation(), -90.0f, 0.5);
  EXPECT_NEAR(h->getCloseButton()->getScale(), 1 / 1.45f, 1e-3);
  app.touchUp(centre + Vec2(-2.0f * base, 0));
  EXPECT_EQ(h->getTouchMode(), DecorationTouchMode::Idle);
  EXPECT_EQ(h->getPosition(), Vec2::ZERO) << "scaling does not move it";
}

TEST_F(HolderFixture, WithRotationIgnoredTheHandleMoves) {
  DecorationUtil* h = holder(Size(200, 200));
  h->ignoreRotation(true);
  const Vec2 start = handleWorld(h);
  app.drag(start, start + Vec2(30, 20), 5);
  EXPECT_NEAR(h->getPositionX(), 30, 0.01);
  EXPECT_NEAR(h->getPositionY(), 20, 0.01);
  EXPECT_FLOAT_EQ(h->getScale(), 1.0f);
}

TEST_F(HolderFixture, TheFrameShowsAfterEnteringAndAfterATouchThenHides) {
  DecorationUtil* h = holder(Size(160, 160));
  EXPECT_TRUE(h->getFrameSprite()->isVisible());
  app.tickSeconds(1.6f);
  EXPECT_FALSE(h->getFrameSprite()->isVisible());
  // A drag shows it; it hides 1.5 s after the finger lifts.
  app.drag(world(Vec2::ZERO), world(Vec2(10, 0)), 3);
  EXPECT_TRUE(h->getFrameSprite()->isVisible());
  app.tickSeconds(1.0f);
  EXPECT_TRUE(h->getFrameSprite()->isVisible());
  app.tickSeconds(0.7f);
  EXPECT_FALSE(h->getFrameSprite()->isVisible());
}

TEST_F(HolderFixture, ALockedHolderLeavesTheTouchToOthers) {
  DecorationUtil* h = holder(Size(160, 160));
  h->setIgnoreTip(true);
  h->setTouchEnable(false);
  int below = 0;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch*, Event*) {
    ++below;
    return true;
  };
  Node* back = Node::create();
  scene->addChild(back, -10);
  app.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, back);
  app.drag(world(Vec2::ZERO), world(Vec2(40, 0)), 4);
  EXPECT_EQ(below, 1);
  EXPECT_EQ(h->getPosition(), Vec2::ZERO);
  // Outside the holder the touch passes through as well, unlocked or not.
  h->setTouchEnable(true);
  app.tap(world(Vec2(0, 200)));
  EXPECT_EQ(below, 2);
  EXPECT_TRUE(app.log().contains("dont contain"));
}

TEST_F(HolderFixture, TheCloseButtonRunsItsCallbackAndRemovesTheHolder) {
  DecorationUtil* h = holder(Size(160, 160));
  int closed = 0;
  // An owner that lets go of the holder in its callback.
  h->closeCallback = [&] {
    ++closed;
    h->removeFromParent();
  };
  const Vec2 close = h->getCloseButton()->convertToWorldSpaceAR(Vec2::ZERO);
  // Pressing and sliding off the button does nothing.
  app.touchDown(close);
  app.touchMove(close + Vec2(200, 0));
  app.touchUp(close + Vec2(200, 0));
  EXPECT_EQ(closed, 0);
  ASSERT_EQ(food->getChildrenCount(), 1u);
  app.tap(close);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(food->getChildrenCount(), 0u);
}

TEST_F(HolderFixture, APictureOfTheFoodLeavesTheFrameOut) {
  DecorationUtil* h = holder(Size(200, 200));
  RefPtr<Node> kept(food);
  // Where the frame's left border runs, well away from the content.
  const int borderX = static_cast<int>(foodOrigin.x) - 100 + 3;
  const int borderY = static_cast<int>(foodOrigin.y);
  auto alphaAt = [&](RenderTexture* rt, int x, int y) {
    Image* image = rt->newImage(false);
    const unsigned char a = image->getData()[(static_cast<size_t>(y) * image->getWidth() + x) * 4 + 3];
    image->release();
    return a;
  };
  auto picture = [&] {
    RenderTexture* rt = RenderTexture::create(640, 960);
    rt->beginWithClear(0, 0, 0, 0);
    food->visit();
    rt->end();
    return rt;
  };
  // On the running scene, within its first 1.5 s, the frame is drawn.
  ASSERT_TRUE(h->getFrameSprite()->isVisible());
  EXPECT_GT(alphaAt(picture(), borderX, borderY), 50);
  // Taken off the scene (as the share scene renders the food), it is not.
  food->removeFromParent();
  RenderTexture* off = picture();
  EXPECT_EQ(alphaAt(off, borderX, borderY), 0);
  EXPECT_GT(alphaAt(off, static_cast<int>(foodOrigin.x), borderY), 200) << "the topping itself is drawn";
}
