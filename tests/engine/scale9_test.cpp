/*
 * Checks a sprite that cuts its picture into nine parts and stretches the middle ones, by drawing
 * it and reading points from the screen. The test picture gives each of the nine parts its own
 * colour, so the colour at a point tells which part was drawn there. Most checks go through lists
 * of probes, given relative to the panel's bottom-left corner and shifted by its place on the
 * screen. Textures are set to nearest sampling before drawing, so that colours don't mix at the
 * cuts.
 */
#include <gtest/gtest.h>

#include "PictureHelpers.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "TestApp.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;
using testing_support::colorsClose;
using testing_support::writePicture;
using testing_support::TestApp;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);
const Color4B kYellow(255, 255, 0, 255), kCyan(0, 255, 255, 255), kMagenta(255, 0, 255, 255);
// Opaque black is both what an empty screen shows and the filler around the pictures in the
// atlases, so a sample taken outside a frame would show up as black.
const Color4B kOrange(255, 128, 0, 255), kGrey(128, 128, 128, 255), kNone(0, 0, 0, 255);

Color4B pixel(Image* img, int x, int y) {
  // Takes x and y from the bottom left and turns y over, as the image keeps its top row first. The
  // image must be non-null with four bytes per pixel. Alpha is ignored and returned as 255.
  const unsigned char* p = img->getData() + ((img->getHeight() - 1 - y) * img->getWidth() + x) * 4;
  return Color4B(p[0], p[1], p[2], 255);
}

std::string str(const Color4B& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// 12 x 12 with 4-pixel borders, top row first: corners red (top-left), green
// (top-right), blue (bottom-left), white (bottom-right); edges yellow (top),
// cyan (bottom), magenta (left), orange (right); grey centre.
constexpr int kSide = 12, kBorder = 4;
Color4B panelColor(int x, int y) {
  // Sorts a coordinate into one of three bands: 0 to 3, 4 to 7 and 8 to 11. Here y counts from the
  // top, so (9, 2) falls in column 2, row 0 and is green.
  int col = x < kBorder ? 0 : (x < kSide - kBorder ? 1 : 2);
  int row = y < kBorder ? 0 : (y < kSide - kBorder ? 1 : 2);
  const Color4B grid[3][3] = {{kRed, kYellow, kGreen}, {kMagenta, kGrey, kOrange}, {kBlue, kCyan, kWhite}};
  return grid[row][col];
}
// Pixels come out row by row from the top, the order in which the picture is written.
std::vector<Color4B> panel() {
  std::vector<Color4B> px;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) px.push_back(panelColor(x, y));
  return px;
}

// One point to read from the screen and the colour it must have; the name goes into the failure
// message.
struct Probe {
  float x, y;  // points from the sprite's bottom-left corner
  Color4B want;
  const char* name;
};

// Writes the nine-colour picture into a scratch folder and starts a scene for the sprites. The
// search paths and the texture cache are shared between tests, so TearDown puts the first back and
// empties the second.
class Scale9Test : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::scratchDir("scale9");
    savedPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(dir, true);
    writePicture(dir + "panel.png", kSide, kSide, panel());
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }
  void TearDown() override {
    FileUtils::getInstance()->setSearchPaths(savedPaths);
    TextureCache::getInstance()->removeAllTextures();
  }

  void expectProbes(Image* img, Vec2 origin, const std::vector<Probe>& probes, const std::string& what) {
    for (const Probe& p : probes) {
      // Origin and offset are added before the cut to whole pixels. A probe may lie outside the
      // panel, with a negative offset, as long as the sum is on the screen.
      Color4B got = pixel(img, static_cast<int>(origin.x + p.x), static_cast<int>(origin.y + p.y));
      EXPECT_TRUE(colorsClose(got, p.want)) << what << ", " << p.name << ": got " << str(got) << " want " << str(p.want);
    }
  }

  TestApp app;
  Scene* scene = nullptr;
  std::string dir;
  std::vector<std::string> savedPaths;
};

// Probes of a 100 x 60 panel with 4-point corners: each corner at 2 points in,
// and just past each corner, where a stretched corner would still be.
std::vector<Probe> cornerProbes() {
  return {
      {2, 58, kRed, "top-left corner"},        {98, 58, kGreen, "top-right corner"},
      {2, 2, kBlue, "bottom-left corner"},     {98, 2, kWhite, "bottom-right corner"},
      {7, 58, kYellow, "top edge next to the corner"},
      {93, 2, kCyan, "bottom edge next to the corner"},
      {2, 53, kMagenta, "left edge below the corner"},
      {98, 7, kOrange, "right edge above the corner"},
      {50, 58, kYellow, "top edge middle"},    {50, 2, kCyan, "bottom edge middle"},
      {2, 30, kMagenta, "left edge middle"},   {98, 30, kOrange, "right edge middle"},
      {50, 30, kGrey, "centre"},               {7, 7, kGrey, "centre near a corner"},
      {-2, 30, kNone, "left of the panel"},    {102, 30, kNone, "right of the panel"},
      {50, 62, kNone, "above the panel"},
  };
}

}  // namespace

TEST_F(Scale9Test, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
  // The same picture as a file, as a frame of an atlas, and as a frame stored
  // turned clockwise in an atlas: all draw alike.
  std::vector<Color4B> atlas(20 * 20, kNone), turned(20 * 20, kNone);
  for (int py = 0; py < kSide; ++py)
    for (int px = 0; px < kSide; ++px) {
      // Both atlases are 20 x 20 with the picture's 12 x 12 area starting at (3, 5). The picture's
      // top-left pixel goes to index 5 * 20 + 3 = 103 in the upright atlas, and to 5 * 20 + 3 + 11
      // = 114, the top right of the area, in the turned one.
      atlas[(5 + py) * 20 + 3 + px] = panelColor(px, py);
      // Clockwise: the picture's left column becomes the stored top row.
      turned[(5 + px) * 20 + 3 + (kSide - 1 - py)] = panelColor(px, py);
    }
  writePicture(dir + "atlas.png", 20, 20, atlas);
  writePicture(dir + "turned.png", 20, 20, turned);
  Texture2D* atlasTexture = TextureCache::getInstance()->addImage("atlas.png");
  Texture2D* turnedTexture = TextureCache::getInstance()->addImage("turned.png");
  ASSERT_NE(atlasTexture, nullptr);
  ASSERT_NE(turnedTexture, nullptr);

  // The sprites are built from different sources but must pass the same probes, so a difference
  // points at how that source's texture coordinates are cut.
  struct Case {
    const char* name;
    Scale9Sprite* sprite;
  } cases[] = {
      {"file", Scale9Sprite::create("panel.png", Rect(4, 4, 4, 4))},
      {"atlas frame", Scale9Sprite::createWithSpriteFrame(
                          SpriteFrame::createWithTexture(atlasTexture, Rect(3, 5, kSide, kSide)), Rect(4, 4, 4, 4))},
      {"rotated atlas frame",
       Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(turnedTexture, Rect(3, 5, kSide, kSide), true),
                                           Rect(4, 4, 4, 4))},
      // No insets: the middle third, which for this picture is the same cut.
      {"default insets", Scale9Sprite::create("panel.png")},
  };
  for (const Case& c : cases) {
    Scale9Sprite* s = c.sprite;
    ASSERT_NE(s, nullptr) << c.name;
    s->getTexture()->setAliasTexParameters();
    // Before a size is asked for, the sprite is as large as its picture.
    EXPECT_EQ(s->getContentSize(), Size(kSide, kSide)) << c.name;
    EXPECT_EQ(s->getAnchorPoint(), Vec2::ANCHOR_MIDDLE) << c.name;
    s->setPreferredSize(Size(100, 60));
    EXPECT_EQ(s->getContentSize(), Size(100, 60)) << c.name;
    EXPECT_EQ(s->getQuads().size(), 9u) << c.name;
    s->setPosition(200, 300);
    scene->addChild(s);
    Image* img = app.screenPixels();
    ASSERT_NE(img, nullptr);
    // The 100 x 60 panel is centred on (200, 300), which puts its bottom-left corner at (150,
    // 270).
    expectProbes(img, Vec2(150, 270), cornerProbes(), c.name);
    if (c.sprite == cases[2].sprite) app.saveScreenshot("scale9_rotated_frame.png");
    // Taken out again so that the next case, drawn at the same place, is not checked against this
    // one's pixels.
    s->removeFromParent();
  }
}

TEST_F(Scale9Test, NineSlicingOffStretchesTheWholePicture) {
  Scale9Sprite* s = Scale9Sprite::create("panel.png", Rect(4, 4, 4, 4));
  ASSERT_NE(s, nullptr);
  s->getTexture()->setAliasTexParameters();
  s->setPreferredSize(Size(120, 120));
  // Turned off after the size was set: the size must be kept, while the nine parts give way to a
  // single quad.
  s->setScale9Enabled(false);
  EXPECT_EQ(s->getQuads().size(), 1u);
  // Anchored at the bottom left, the position is the probes' origin. Point (30, 110) lies in texel
  // column 3, inside the red corner; with nine parts it would be yellow, as the corner would end
  // at 4.
  s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  s->setPosition(100, 100);
  scene->addChild(s);
  // Each texel is now 10 points: the corner covers 40.
  expectProbes(app.screenPixels(), Vec2(100, 100),
               {{30, 110, kRed, "stretched corner"}, {45, 110, kYellow, "top edge"}, {60, 60, kGrey, "centre"}},
               "stretched");
}

TEST_F(Scale9Test, SizesBelowTheBordersShrinkTheBordersInProportion) {
  struct Case {
    const char* name;
    // When the borders don't fit, they share the space in proportion: 4 / (4 + 4) of 6 points is
    // 3. The two axes are handled apart from each other.
    Size size;
    size_t quads;
    std::vector<Probe> probes;
  } cases[] = {
      // 6 x 6 with 4 + 4 borders: each corner 3 x 3, no edges, no centre.
      {"both axes", Size(6, 6), 4u,
       {{1, 5, kRed, "top-left"}, {5, 5, kGreen, "top-right"}, {1, 1, kBlue, "bottom-left"}, {5, 1, kWhite, "bottom-right"}}},
      // 40 wide, 6 high: the columns keep their 4 points, the rows shrink to 3.
      {"height only", Size(40, 6), 6u,
       {{2, 5, kRed, "top-left"}, {20, 5, kYellow, "top edge"}, {20, 1, kCyan, "bottom edge"}, {38, 1, kWhite, "bottom-right"}}},
  };
  for (const Case& c : cases) {
    Scale9Sprite* s = Scale9Sprite::create("panel.png", Rect(4, 4, 4, 4));
    ASSERT_NE(s, nullptr);
    s->getTexture()->setAliasTexParameters();
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setPosition(300, 300);
    s->setPreferredSize(c.size);
    // Parts with no width or height get no quad. With both axes too small 2 x 2 corners remain;
    // with only the height too small there are 3 columns of 2 rows, which makes 6.
    EXPECT_EQ(s->getQuads().size(), c.quads) << c.name;
    scene->addChild(s);
    expectProbes(app.screenPixels(), Vec2(300, 300), c.probes, c.name);
    s->removeFromParent();
  }
}

TEST_F(Scale9Test, InsetsFromRectanglesAndSingleSides) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing.
    void (*apply)(Scale9Sprite*);
    // The rectangle gives the stretchable middle, not the borders. Rect(2, 3, 5, 4) in the 12 x 12
    // picture leaves 12 - 2 - 5 = 5 on the right and 12 - 3 - 4 = 5 at the bottom.
    float left, right, top, bottom;
  } cases[] = {
      {"none set: thirds", [](Scale9Sprite*) {}, 4, 4, 4, 4},
      {"rectangle", [](Scale9Sprite* s) { s->setCapInsets(Rect(2, 3, 5, 4)); }, 2, 5, 3, 5},
      {"one side keeps the others at thirds", [](Scale9Sprite* s) { s->setInsetLeft(1); }, 1, 4, 4, 4},
      {"four sides", [](Scale9Sprite* s) {
         s->setInsetLeft(10);
         s->setInsetRight(10);
         s->setInsetTop(10);
         s->setInsetBottom(10);
       }, 10, 10, 10, 10},
      {"negative clamps to zero", [](Scale9Sprite* s) { s->setInsetTop(-3); }, 4, 4, 0, 4},
      {"zero rectangle goes back to thirds", [](Scale9Sprite* s) {
         // A single side is set first so that the zero rectangle has something to undo; all four
         // sides must return to 4.
         s->setInsetLeft(1);
         s->setCapInsets(Rect::ZERO);
       }, 4, 4, 4, 4},
  };
  for (const Case& c : cases) {
    Scale9Sprite* s = Scale9Sprite::create("panel.png");
    ASSERT_NE(s, nullptr);
    c.apply(s);
    EXPECT_FLOAT_EQ(s->getInsetLeft(), c.left) << c.name;
    EXPECT_FLOAT_EQ(s->getInsetRight(), c.right) << c.name;
    EXPECT_FLOAT_EQ(s->getInsetTop(), c.top) << c.name;
    EXPECT_FLOAT_EQ(s->getInsetBottom(), c.bottom) << c.name;
    // The rectangle is worked out from the four sides and is not limited to the picture: with 10
    // on both sides its width is 12 - 20 = -8.
    EXPECT_EQ(s->getCapInsets(), Rect(c.left, c.top, kSide - c.left - c.right, kSide - c.top - c.bottom)) << c.name;
  }
}

TEST_F(Scale9Test, ColourAndOpacityTintEveryPart) {
  Scale9Sprite* s = Scale9Sprite::create("panel.png", Rect(4, 4, 4, 4));
  ASSERT_NE(s, nullptr);
  s->getTexture()->setAliasTexParameters();
  s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  s->setPosition(100, 100);
  s->setPreferredSize(Size(100, 60));
  scene->addChild(s);
  // The tint multiplies each channel, so only red is left: grey 128 gives (128, 0, 0), while white
  // and yellow both turn into full red.
  s->setColor(Color3B(255, 0, 0));
  expectProbes(app.screenPixels(), Vec2(100, 100),
               {{50, 30, Color4B(128, 0, 0, 255), "centre"}, {98, 2, kRed, "white corner"}, {50, 58, kRed, "top edge"}},
               "red tint");
  // The tint is taken off first, so that the second round measures opacity alone. At 128 over the
  // black screen, white becomes 128 in each channel and red keeps half its strength.
  s->setColor(Color3B::WHITE);
  s->setOpacity(128);
  expectProbes(app.screenPixels(), Vec2(100, 100),
               {{98, 2, Color4B(128, 128, 128, 255), "white corner at half"}, {2, 58, Color4B(128, 0, 0, 255), "red corner at half"}},
               "half opacity over black");
}

TEST_F(Scale9Test, MissingPicturesGiveAnEmptySpriteThatStillTakesSizes) {
  struct Case {
    const char* name;
    // The sprite is made inside the loop, after the log has been cleared, so that the one expected
    // line is known to come from this case.
    Scale9Sprite* (*make)();
    const char* line;
  } cases[] = {
      {"file", [] { return Scale9Sprite::create("nothere.png", Rect(1, 1, 1, 1)); }, "missing file: nothere.png"},
      {"frame name", [] { return Scale9Sprite::createWithSpriteFrameName("nothere"); }, "sprite frame not found: nothere"},
      {"null frame", [] { return Scale9Sprite::createWithSpriteFrame(nullptr); }, "scale9 sprite: no sprite frame"},
  };
  for (const Case& c : cases) {
    app.log().clear();
    Scale9Sprite* s = c.make();
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(app.log().count(c.line), 1) << c.name;
    // Sizes and insets are set with no picture to apply them to: the size must be remembered, and
    // no quads may appear.
    s->setPreferredSize(Size(50, 50));
    s->setInsetLeft(10);
    EXPECT_EQ(s->getPreferredSize(), Size(50, 50)) << c.name;
    EXPECT_TRUE(s->getQuads().empty()) << c.name;
    s->setPosition(300, 300);
    scene->addChild(s);
    // The spot where the panel would be centred must stay black, so an empty sprite can sit in the
    // scene and draw nothing.
    EXPECT_TRUE(colorsClose(app.screenPixel(300, 300), kNone)) << c.name;
    s->removeFromParent();
  }
  // A picture that arrives later takes the preferred size set before it.
  Scale9Sprite* late = Scale9Sprite::create("nothere.png");
  ASSERT_NE(late, nullptr);
  late->setPreferredSize(Size(40, 20));
  // The frame must not reset the size to its own 12 x 12. At 40 x 20 both axes have room for the 4
  // + 4 borders, so nine quads are built.
  late->setSpriteFrame(SpriteFrame::create("panel.png", Rect(0, 0, kSide, kSide)));
  EXPECT_EQ(late->getContentSize(), Size(40, 20));
  EXPECT_EQ(late->getQuads().size(), 9u);
}
