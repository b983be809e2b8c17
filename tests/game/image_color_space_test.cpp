// Recolouring in integer arithmetic: the steps against worked examples,
// whole images (transparent and black pixels untouched), the colour of a
// file's pixel, and pictures or files without pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "PictureHelpers.h"
#include "TestApp.h"
#include "app/ImageColorSpace.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using testing_support::TestApp;
using RGBA = ImageColorSpace::RGBA;

namespace {

// One row for one of the two integer steps; the fields of the step not chosen are ignored.
struct Step {
  const char* what;
  int r, g, b;
  int hue, saturation8;       // hue and saturation step
  int alpha, lightness8;      // brightness step (lightness 0: skipped)
  // True runs adjustBrightness with alpha and lightness8, false adjustHueSaturation with hue and
  // saturation8.
  bool brightness;
  int er, eg, eb;
};

// Hue example: (200, 100, 50) has hue 60 * (100 - 50) / 150 = 20. Turned by 30 it is 50, so green
// becomes 50 + 150 * 50 / 60 = 175 while the largest and smallest channels keep their values.
// Without saturation, all three become (200 + 50) / 2 = 125.
TEST(ImageColorSpaceSteps, WorkedExamples) {
  // Brightness examples, with fractions dropped: lighter red is 200 + 55 * 127 / 255 = 227, and
  // half alpha scales that to 227 * 128 / 255 = 113. Darker red loses 200 * 127 / 255 = 99, which
  // leaves 101 and not 100, because the loss is what gets truncated.
  const Step steps[] = {
      {"red turned by 120 is green", 255, 0, 0, 120, 0, 0, 0, false, 0, 255, 0},
      {"orange turned by 30", 200, 100, 50, 30, 0, 0, 0, false, 200, 175, 50},
      {"orange turned by -90", 200, 100, 50, -90, 0, 0, 0, false, 175, 50, 200},
      {"orange 50 % more saturated", 200, 100, 50, 0, 127, 0, 0, false, 250, 84, 0},
      {"orange without saturation is its lightness", 200, 100, 50, 0, -255, 0, 0, false, 125, 125, 125},
      {"lighter at full alpha", 200, 100, 50, 0, 0, 255, 127, true, 227, 177, 152},
      {"lighter at half alpha", 200, 100, 50, 0, 0, 128, 127, true, 113, 88, 76},
      {"darker", 200, 100, 50, 0, 0, 255, -127, true, 101, 51, 26},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    // Copies, because both steps change their first three arguments in place.
    int r = s.r, g = s.g, b = s.b;
    if (s.brightness)
      ImageColorSpace::adjustBrightness(r, g, b, s.alpha, s.lightness8);
    else
      ImageColorSpace::adjustHueSaturation(r, g, b, s.hue, s.saturation8);
    EXPECT_EQ(r, s.er);
    EXPECT_EQ(g, s.eg);
    EXPECT_EQ(b, s.eb);
  }
}

// Grey has no hue to turn and no saturation to scale, so all 20 combinations must return it
// exactly, without rounding drift.
TEST(ImageColorSpaceSteps, GreyStaysGreyAndPercentsConvert) {
  for (int hue : {-360, -90, 0, 45, 360})
    for (int sat : {-255, 0, 127, 255}) {
      int r = 90, g = 90, b = 90;
      ImageColorSpace::adjustHueSaturation(r, g, b, hue, sat);
      EXPECT_EQ(r, 90);
      EXPECT_EQ(g, 90);
      EXPECT_EQ(b, 90);
    }
  // 50 * 255 / 100 = 127.5 is cut towards zero, which gives 127 and, for -50, -127 instead of
  // -128.
  EXPECT_EQ(ImageColorSpace::percentTo8Bit(50), 127);
  EXPECT_EQ(ImageColorSpace::percentTo8Bit(-50), -127);
  EXPECT_EQ(ImageColorSpace::percentTo8Bit(-100), -255);
  EXPECT_EQ(ImageColorSpace::clampColorValue(-4), 0);
  EXPECT_EQ(ImageColorSpace::clampColorValue(300), 255);
}

// Without a picture the steps start from white. Lightness -20 is 51 of 255, so 255 - 51 = 204;
// more lightness, hue or saturation cannot change white.
TEST(ImageColorSpaceSteps, White) {
  EXPECT_EQ(ImageColorSpace::getRGBA(0, 0, -20), (RGBA{204, 204, 204, 255}));
  EXPECT_EQ(ImageColorSpace::getRGBA(0, 0, 20), (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(ImageColorSpace::getRGBA(120, 50, 0), (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(ImageColorSpace::getRGBA(0, 0, 0), (RGBA{255, 255, 255, 255}));
}

// A 4 x 1 picture: orange, half-transparent orange (alpha 99), black, orange (alpha 100).
RefPtr<Image> strip() {
  const unsigned char pixels[] = {200, 100, 50, 255, 200, 100, 50, 99, 0, 0, 0, 255, 200, 100, 50, 100};
  // The RefPtr takes a reference of its own, so the one from new is released and the pointer is
  // left as sole owner.
  RefPtr<Image> image(new Image());
  image->release();
  EXPECT_TRUE(image->initWithRawData(pixels, sizeof pixels, 4, 1, 8));
  return image;
}

TEST(ImageColorSpaceImages, RecoloursOnlyVisibleColouredPixels) {
  TestApp app;
  RefPtr<Image> image = strip();
  // With all three steps at zero the same image comes back, not a copy.
  EXPECT_EQ(ImageColorSpace::imageWithHSB(image.get(), 0, 0, 0), image.get());

  Image* turned = ImageColorSpace::imageWithHSB(image.get(), 30, 0, 0);
  ASSERT_NE(turned, nullptr);
  ASSERT_NE(turned, image.get());
  ASSERT_EQ(turned->getDataLen(), 16u);
  // The colours are stored unscaled by alpha, which is why the last pixel can show green 175 at
  // alpha 100.
  EXPECT_FALSE(turned->hasPremultipliedAlpha());
  const unsigned char* p = turned->getData();
  EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{200, 175, 50, 255}));
  EXPECT_EQ(std::vector<int>(p + 4, p + 8), (std::vector<int>{200, 100, 50, 99}));  // alpha 99: as it was
  EXPECT_EQ(std::vector<int>(p + 8, p + 12), (std::vector<int>{0, 0, 0, 255}));     // black: as it was
  EXPECT_EQ(p[13], 175);                                                             // alpha 100: recoloured
  EXPECT_EQ(p[15], 100);
  // The source is untouched.
  EXPECT_EQ(image->getData()[1], 100);
  EXPECT_TRUE(app.log().contains("lLen 16"));

  Texture2D* texture = ImageColorSpace::textureWithHSB(image.get(), 0, 50, 0);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixelsWide(), 4);
}

// An image without data and a file that does not exist must both end in null or a default colour.
TEST(ImageColorSpaceImages, NoPixelsNoImageNoTexture) {
  TestApp app;
  RefPtr<Image> empty(new Image());
  empty->release();
  EXPECT_EQ(ImageColorSpace::imageWithHSB(empty.get(), 10, 0, 0), nullptr);
  EXPECT_EQ(ImageColorSpace::textureWithHSB(empty.get(), 10, 0, 0), nullptr);
  // All zero returns the image as it is, but a texture needs pixels.
  EXPECT_EQ(ImageColorSpace::textureWithHSB(empty.get(), 0, 0, 0), nullptr);
  EXPECT_TRUE(app.log().contains("Create PixelData error!"));

  game_testing::allowMissingAssets();
  EXPECT_EQ(ImageColorSpace::textureWithHSB("kit/no-such-picture.png", 10, 0, 0), nullptr);
  // A default RGBA is the answer when no colour can be read, also for a file without a usable
  // opaque pixel.
  EXPECT_EQ(ImageColorSpace::getRGBA("kit/no-such-picture.png", 10, 0, 0), RGBA());
}

// Writes a picture one pixel high, as wide as the list is long, to the writable folder and returns
// its full path.
std::string writeStrip(const std::string& name, const std::vector<engine::Color4B>& pixels) {
  std::string path = FileUtils::getInstance()->getWritablePath() + name;
  testing_support::writePicture(path, static_cast<int>(pixels.size()), 1, pixels);
  return path;
}

TEST(ImageColorSpaceImages, ColourOfAFilesPixel) {
  TestApp app;
  // faint is one short of opaque at alpha 254 and must be skipped; first is opaque but does not
  // count because of its position.
  const Color4B orange(200, 100, 50, 255), faint(10, 20, 30, 254), first(1, 2, 3, 255);
  // The first opaque pixel after the very first one.
  std::string path = writeStrip("kit_colour.png", {first, faint, orange, Color4B(9, 9, 9, 255)});
  EXPECT_EQ(ImageColorSpace::getRGBA(path, 0, 0, 0), (RGBA{200, 100, 50, 255}));
  EXPECT_EQ(ImageColorSpace::getRGBA(path, 30, 0, 0), (RGBA{200, 175, 50, 255}));
  // -50 % becomes -127, so this is the "darker" row of the worked examples.
  EXPECT_EQ(ImageColorSpace::getRGBA(path, 0, 0, -50), (RGBA{101, 51, 26, 255}));
  // Only the first pixel is opaque: the search ends with the pixels.
  std::string none = writeStrip("kit_colour_none.png", {first, faint, faint});
  EXPECT_EQ(ImageColorSpace::getRGBA(none, 30, 0, 0), RGBA());
  EXPECT_TRUE(app.log().contains("has no opaque pixel after its first"));
}

// For looking at: the same sausage six times, from y 120 up to 820. The first has all steps at
// zero and serves as the reference; the others are turned in steps of 60 and 20 % more saturated.
TEST(ImageColorSpaceImages, RecolouredSausagesOnScreen) {
  TestApp app;
  Scene* scene = Scene::create();
  app.director()->runWithScene(scene);
  const std::string picture = "content/make/normal/make1/sausage1.png";
  const int hues[] = {0, 60, 120, 180, 240, 300};
  for (int i = 0; i < 6; ++i) {
    Texture2D* texture = ImageColorSpace::textureWithHSB(picture, hues[i], i == 0 ? 0 : 20, 0);
    ASSERT_NE(texture, nullptr);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(320, 120 + 140 * i);
    scene->addChild(sprite);
  }
  app.tick(2);
  app.saveScreenshot("image-color-space.png");
}

}  // namespace
