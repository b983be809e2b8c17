/*
 * Checks what a render texture reports about its own alpha, both as the percentage of fully
 * transparent pixels and as the value at single points. The tests with a usable texture first
 * clear it to alpha 0, then paint a rectangle with blending off and compare the reading with the
 * share left unpainted. The remaining cases cover a texture of no size and one that is initialised
 * again at other sizes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Depends/Extension/MyRenderTexture.h"
#include "TestApp.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
// Paints a rectangle of the texture with one alpha value.
void paint(MyRenderTexture* rt, Rect r, uint8_t alpha) {
  auto* layer = LayerColor::create(Color4B(255, 255, 255, alpha), r.size.width, r.size.height);
  layer->setPosition(r.origin);
  // An ordinary source-alpha blend would multiply alpha 1 by 1/255 and round it to 0, and the
  // alpha 1 case would then count as transparent.
  layer->setBlendFunc(BlendFunc::DISABLE);  // writes the alpha as it is
  rt->begin();
  layer->visit();
  rt->end();
}
}  // namespace

TEST(TransparentShare, CountsOnlyFullyTransparentPixels) {
  testing_support::TestApp app;
  // The expected value is the unpainted share: 32 x 32 of the 64 x 32 pixels are 1024 of 2048,
  // which leaves 50.
  struct Case {
    const char* what;
    Rect painted;
    uint8_t alpha;
    float expected;
  } cases[] = {
      {"nothing painted", Rect(0, 0, 0, 0), 255, 100},
      {"all opaque", Rect(0, 0, 64, 32), 255, 0},
      {"left half opaque", Rect(0, 0, 32, 32), 255, 50},
      {"alpha 1 is not transparent", Rect(0, 0, 64, 32), 1, 0},
  };
  for (const auto& c : cases) {
    MyRenderTexture* rt = MyRenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(0, 0, 0, 0);
    rt->end();
    if (c.painted.size.width > 0) paint(rt, c.painted, c.alpha);
    EXPECT_NEAR(rt->getPercentageTransparent(), c.expected, 0.01) << c.what;
  }
}

TEST(TransparentShare, AlphaAtAPointAndOutside) {
  testing_support::TestApp app;
  MyRenderTexture* rt = MyRenderTexture::create(16, 16);
  ASSERT_NE(rt, nullptr);
  rt->beginWithClear(0, 0, 0, 0);
  rt->end();
  paint(rt, Rect(0, 0, 8, 16), 255);
  EXPECT_FLOAT_EQ(rt->getAlphaWithLocation(Vec2(2, 5)), 255);
  EXPECT_FLOAT_EQ(rt->getAlphaWithLocation(Vec2(12, 5)), 0);
  // Columns run from 0 to 15, so -1 and 16 are the first ones outside. They answer 0, the same as
  // a transparent pixel.
  EXPECT_FLOAT_EQ(rt->getAlphaWithLocation(Vec2(-1, 5)), 0);
  EXPECT_FLOAT_EQ(rt->getAlphaWithLocation(Vec2(16, 5)), 0);
}

TEST(TransparentShare, AnEmptyTextureReportsZeroNotNaN) {
  testing_support::TestApp app;
  MyRenderTexture* rt = MyRenderTexture::create(0, 0);
  if (rt) {
    // A share of no pixels would be 0 / 0, hence the check for NaN before the value.
    float share = rt->getPercentageTransparent();
    EXPECT_FALSE(std::isnan(share));
    EXPECT_EQ(share, 0);
  } else {
    SUCCEED() << "a zero-size render texture is refused at creation";
  }
}

// The read-back buffer is kept between counts: a texture made anew at
// another size is counted at its new size, larger or smaller.
TEST(TransparentShare, ACountAfterTheSizeChangedCountsTheNewSize) {
  testing_support::TestApp app;
  MyRenderTexture* rt = MyRenderTexture::create(16, 16);
  ASSERT_NE(rt, nullptr);
  // The same object grows from 256 to 2048 pixels and then shrinks to 64. In the second case 16 x
  // 32 painted pixels are a quarter, leaving 75; in the last, opaque values kept from the larger
  // count would pull the result below 100.
  struct Case {
    int width, height;
    Rect painted;
    float expected;
  } cases[] = {
      {16, 16, Rect(0, 0, 8, 16), 50},
      {64, 32, Rect(0, 0, 16, 32), 75},
      {8, 8, Rect(0, 0, 0, 0), 100},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(rt->initWithWidthAndHeight(c.width, c.height)) << c.width << " x " << c.height;
    rt->beginWithClear(0, 0, 0, 0);
    rt->end();
    if (c.painted.size.width > 0) paint(rt, c.painted, 255);
    EXPECT_NEAR(rt->getPercentageTransparent(), c.expected, 0.01) << c.width << " x " << c.height;
  }
}
