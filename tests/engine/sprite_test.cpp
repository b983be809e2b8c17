/*
 * Draws sprites, sprite frames and colour layers into a real frame and checks them by reading
 * single pixels back, so geometry, texture sampling, tinting and blending are tested together. The
 * fixture writes its small pictures into a scratch folder on the search path and runs one scene; a
 * test adds a node there, renders, probes a few points and takes the node out before the next
 * case. Screen probes use bottom-left coordinates, while picture rows and texture rects count from
 * the top. The search paths and the texture cache are shared by the whole process, so the fixture
 * restores the one and empties the other.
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
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;
using testing_support::colorsClose;
using testing_support::writePicture;
using testing_support::TestApp;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);
const Color4B kNone(0, 0, 0, 255);  // the screen's clear colour

// Pixel of a screen image (rows top-down) at a frame pixel, origin bottom-left.
Color4B pixel(Image* img, int x, int y) {
  // A null image is recorded as a non-fatal failure and yields a default colour, so callers may
  // pass the result of screenPixels() straight in.
  if (!img) {
    ADD_FAILURE() << "no screen pixels";
    return {};
  }
  // Row 0 is the top of the image, so y is mirrored: y = 0 reads the last row and y = height - 1
  // the first. Each pixel takes 4 bytes. There is no range check, so x and y must lie inside the
  // image.
  const unsigned char* p = img->getData() + ((img->getHeight() - 1 - y) * img->getWidth() + x) * 4;
  // Alpha is forced to 255 to match the opaque expected colours; the frame's own alpha plays no
  // part in the comparisons.
  return Color4B(p[0], p[1], p[2], 255);
}

std::string str(const Color4B& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Pictures from straight RGBA rows, top row first.
// 8 x 8: red top-left, green top-right, blue bottom-left, white bottom-right quadrants.
std::vector<Color4B> quadrants(int w, int h) {
  // Halves come from integer division, so even sizes give equal quadrants. For 4 x 2 the result is
  // red, red, green, green, then blue, blue, white, white.
  std::vector<Color4B> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kWhite));
  return px;
}

// Fixture with a running, empty scene and quad.png ready to be loaded by its bare name.
class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::scratchDir("sprites");
    // The paths are saved before the scratch folder is added, so TearDown can put back exactly the
    // earlier list.
    savedPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(dir, true);
    // File names are appended to dir without a separator, so dir has to end in one.
    writePicture(dir + "quad.png", 8, 8, quadrants(8, 8));
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }
  // Runs while app is still alive, since members are destroyed only after TearDown. Emptying the
  // cache keeps textures, and the filters set on them, from reaching the next test.
  void TearDown() override {
    FileUtils::getInstance()->setSearchPaths(savedPaths);
    TextureCache::getInstance()->removeAllTextures();
  }
  // The sprite's four quadrant centres, at +-d points from its centre, on screen.
  void expectQuadrants(Image* img, Vec2 c, float dx, float dy, Color4B tl, Color4B tr, Color4B bl, Color4B br,
                       const std::string& what) {
    // On screen y grows upwards, so the top probes add dy. With centre (300, 400) and distances of
    // 20, top-left is read at (280, 420) and bottom-right at (320, 380).
    struct Probe {
      float x, y;
      Color4B want;
      const char* name;
    } probes[] = {{-dx, dy, tl, "top-left"}, {dx, dy, tr, "top-right"}, {-dx, -dy, bl, "bottom-left"},
                  {dx, -dy, br, "bottom-right"}};
    // Uses EXPECT rather than ASSERT, so one wrong corner still lets the other three be reported,
    // which makes a flip or a turn easy to recognise.
    for (const Probe& p : probes) {
      Color4B got = pixel(img, static_cast<int>(c.x + p.x), static_cast<int>(c.y + p.y));
      EXPECT_TRUE(colorsClose(got, p.want)) << what << " " << p.name << ": got " << str(got) << " want " << str(p.want);
    }
  }

  TestApp app;
  Scene* scene = nullptr;
  std::string dir;
  std::vector<std::string> savedPaths;
};

}  // namespace

TEST_F(SpriteTest, PictureDrawsUprightWithAnchorScaleRotationAndFlips) {
  // The four colours are what the screen shows at each corner after the transform. Turning 90
  // degrees clockwise moves blue from bottom-left to top-left and red from top-left to top-right,
  // hence blue, red, white, green.
  struct Case {
    const char* name;
    Vec2 anchor;
    float rotation;
    bool flipX, flipY;
    Color4B tl, tr, bl, br;
  } cases[] = {
      {"plain", Vec2::ANCHOR_MIDDLE, 0, false, false, kRed, kGreen, kBlue, kWhite},
      {"flipped x", Vec2::ANCHOR_MIDDLE, 0, true, false, kGreen, kRed, kWhite, kBlue},
      {"flipped y", Vec2::ANCHOR_MIDDLE, 0, false, true, kBlue, kWhite, kRed, kGreen},
      {"flipped both", Vec2::ANCHOR_MIDDLE, 0, true, true, kWhite, kBlue, kGreen, kRed},
      {"turned 90 clockwise", Vec2::ANCHOR_MIDDLE, 90, false, false, kBlue, kRed, kWhite, kGreen},
      {"turned 180", Vec2::ANCHOR_MIDDLE, 180, false, false, kWhite, kBlue, kGreen, kRed},
      {"anchored bottom-left", Vec2::ANCHOR_BOTTOM_LEFT, 0, false, false, kRed, kGreen, kBlue, kWhite},
  };
  for (const Case& c : cases) {
    Sprite* s = Sprite::create("quad.png");
    ASSERT_NE(s, nullptr);
    // Nearest sampling keeps the border between quadrants sharp when each texel is magnified to 10
    // x 10 pixels.
    s->getTexture()->setAliasTexParameters();
    EXPECT_EQ(s->getContentSize(), Size(8, 8));
    EXPECT_EQ(s->getAnchorPoint(), Vec2::ANCHOR_MIDDLE) << "sprites are centred by default";
    s->setAnchorPoint(c.anchor);
    s->setPosition(300, 400);
    s->setScale(10);
    s->setRotation(c.rotation);
    s->setFlippedX(c.flipX);
    s->setFlippedY(c.flipY);
    scene->addChild(s);
    // The position places the anchor, not the centre. Anchored at its bottom-left, the 80 x 80
    // square reaches 40 further right and up from (300, 400), so its centre is (340, 440).
    Vec2 centre = c.anchor == Vec2::ANCHOR_MIDDLE ? Vec2(300, 400) : Vec2(340, 440);
    Image* img = app.screenPixels();
    ASSERT_NE(img, nullptr);
    // A quarter of the 80-pixel side is 20, which lands in the middle of each 40 x 40 quadrant.
    expectQuadrants(img, centre, 20, 20, c.tl, c.tr, c.bl, c.br, c.name);
    // The 80 x 80 square ends where it should.
    EXPECT_TRUE(colorsClose(pixel(img, static_cast<int>(centre.x + 42), static_cast<int>(centre.y)), kNone)) << c.name;
    // The edge lies 40 from the centre, so 42 is just outside it. The right and bottom sides are
    // probed.
    EXPECT_TRUE(colorsClose(pixel(img, static_cast<int>(centre.x), static_cast<int>(centre.y - 42)), kNone)) << c.name;
    if (c.rotation == 90) app.saveScreenshot("sprite_rotated.png");
    // All cases draw around the same spot, so a sprite left in the scene would spoil the next
    // case's probes.
    s->removeFromParent();
  }
}

TEST_F(SpriteTest, MissingPicturesAndFramesGiveNullWithOneLogLine) {
  // Each way of making a sprite is a lambda without captures, which converts to the plain function
  // pointer and lets the calls wait until the log has been cleared.
  struct Case {
    const char* name;
    Sprite* (*make)();
    const char* line;
  } cases[] = {
      {"file", [] { return Sprite::create("nothere.png"); }, "missing file: nothere.png"},
      {"file and rect", [] { return Sprite::create("nothere.png", Rect(0, 0, 2, 2)); }, "missing file: nothere.png"},
      {"frame name", [] { return Sprite::createWithSpriteFrameName("nothere"); }, "sprite frame not found: nothere"},
      {"null texture", [] { return Sprite::createWithSpriteFrame(nullptr); }, "sprite: no sprite frame"},
  };
  for (const Case& c : cases) {
    app.log().clear();
    EXPECT_EQ(c.make(), nullptr) << c.name;
    EXPECT_EQ(app.log().count(c.line), 1) << c.name;
    // The exact line was counted above; this counts missing-file lines for whatever name. File
    // cases may have one and the others none, so a failed frame lookup must not also try to open a
    // file.
    EXPECT_EQ(app.log().count("missing file:"), std::string(c.line).find("missing") == 0 ? 1 : 0) << c.name;
  }
  // A sprite that exists keeps its texture when told to take a missing one.
  Sprite* s = Sprite::create("quad.png");
  ASSERT_NE(s, nullptr);
  Texture2D* before = s->getTexture();
  // The failed load must leave the old texture in place instead of clearing it.
  s->setTexture("nothere.png");
  EXPECT_EQ(s->getTexture(), before);
}

TEST_F(SpriteTest, TextureRectsRotatedAndTrimmedFramesSampleTheRightTexels) {
  // An 8 x 8 magenta texture holding the 4 x 2 quadrant picture at (3, 1),
  // stored turned clockwise (2 wide, 4 tall), as atlases pack frames.
  const Color4B magenta(255, 0, 255, 255);
  std::vector<Color4B> picture = quadrants(4, 2);
  // Magenta is expected by no case, so a probe that strays outside the packed picture is certain
  // to fail.
  std::vector<Color4B> atlas(64, magenta);
  // A clockwise turn makes the picture's bottom row the left column. At sx = 0, sy = 0 the source
  // is picture[4], blue; at sx = 1, sy = 0 it is picture[0], red. Downwards, the left column reads
  // blue, blue, white, white and the right one red, red, green, green.
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 2; ++sx) atlas[(1 + sy) * 8 + 3 + sx] = picture[(1 - sx) * 4 + sy];
  writePicture(dir + "atlas.png", 8, 8, atlas);
  Texture2D* atlasTexture = TextureCache::getInstance()->addImage("atlas.png");
  Texture2D* quadTexture = TextureCache::getInstance()->addImage("quad.png");
  ASSERT_NE(atlasTexture, nullptr);
  ASSERT_NE(quadTexture, nullptr);
  // With linear filtering the magenta surround and neighbouring quadrants would bleed into these
  // tiny rects once magnified.
  atlasTexture->setAliasTexParameters();
  quadTexture->setAliasTexParameters();

  // A rotated frame's rect gives the upright size, 4 x 2, although it is stored 2 wide and 4 tall.
  // dx and dy are a quarter of the size on screen: 4 x 2 at scale 10 is 40 x 20, hence 10 and 5.
  // Flipping a trimmed frame mirrors its offset as well, from (-2, 2) to (2, 2), so red moves to
  // the top-right.
  struct Case {
    const char* name;
    SpriteFrame* frame;
    bool flipX;
    Size size;
    float dx, dy;
    Color4B tl, tr, bl, br;
  } cases[] = {
      {"rect of the top-right quadrant", SpriteFrame::createWithTexture(quadTexture, Rect(4, 0, 4, 4)), false,
       Size(4, 4), 10, 10, kGreen, kGreen, kGreen, kGreen},
      {"rect of the bottom half", SpriteFrame::createWithTexture(quadTexture, Rect(0, 4, 8, 4)), false, Size(8, 4),
       20, 10, kBlue, kWhite, kBlue, kWhite},
      {"rotated frame", SpriteFrame::createWithTexture(atlasTexture, Rect(3, 1, 4, 2), true), false, Size(4, 2), 10,
       5, kRed, kGreen, kBlue, kWhite},
      {"rotated frame flipped", SpriteFrame::createWithTexture(atlasTexture, Rect(3, 1, 4, 2), true), true,
       Size(4, 2), 10, 5, kGreen, kRed, kWhite, kBlue},
      // The red quadrant trimmed out of the 8 x 8 picture: its centre lies
      // (-2, +2) from the untrimmed centre.
      {"trimmed frame", SpriteFrame::createWithTexture(quadTexture, Rect(0, 0, 4, 4), false, Vec2(-2, 2), Size(8, 8)),
       false, Size(8, 8), 20, 20, kRed, kNone, kNone, kNone},
      {"trimmed frame flipped", SpriteFrame::createWithTexture(quadTexture, Rect(0, 0, 4, 4), false, Vec2(-2, 2),
                                                               Size(8, 8)),
       true, Size(8, 8), 20, 20, kNone, kRed, kNone, kNone},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.frame, nullptr) << c.name;
    Sprite* s = Sprite::createWithSpriteFrame(c.frame);
    ASSERT_NE(s, nullptr) << c.name;
    // For a trimmed frame this is the untrimmed 8 x 8, not the 4 x 4 rect, so anchors and layout
    // ignore the trimming.
    EXPECT_EQ(s->getContentSize(), c.size) << c.name;
    s->setFlippedX(c.flipX);
    s->setPosition(300, 400);
    s->setScale(10);
    scene->addChild(s);
    Image* img = app.screenPixels();
    expectQuadrants(img, Vec2(300, 400), c.dx, c.dy, c.tl, c.tr, c.bl, c.br, c.name);
    if (std::string(c.name) == "rotated frame") app.saveScreenshot("sprite_rotated_frame.png");
    s->removeFromParent();
  }
}

TEST_F(SpriteTest, OpacityAndColourArePremultipliedForPremultipliedTextures) {
  writePicture(dir + "white.png", 2, 2, std::vector<Color4B>(4, kWhite));
  writePicture(dir + "halfred.png", 2, 2, std::vector<Color4B>(4, Color4B(255, 0, 0, 128)));
  {
    // JPEG stores no alpha, which gives a texture that is not premultiplied. The 16 bytes are 2 x
    // 2 pixels of 4 bytes, read directly from the Color4B array.
    std::vector<Color4B> px(4, kWhite);
    Image jpeg;
    ASSERT_TRUE(jpeg.initWithRawData(&px[0].r, 16, 2, 2, 8));
    ASSERT_TRUE(jpeg.saveToFile(dir + "white.jpg"));
  }
  // The screen is black, so the wanted colour is the sprite's own contribution. Half-transparent
  // red is premultiplied to (128, 0, 0, 128); opacity 128 scales that again, 128 * 128 / 255 = 64.
  struct Case {
    const char* file;
    Color3B color;
    uint8_t opacity;
    BlendFunc blend;
    Color4B want;
  } cases[] = {
      {"white.png", Color3B::WHITE, 255, BlendFunc::ALPHA_PREMULTIPLIED, kWhite},
      {"white.png", Color3B::WHITE, 128, BlendFunc::ALPHA_PREMULTIPLIED, Color4B(128, 128, 128, 255)},
      {"white.png", Color3B(255, 0, 0), 128, BlendFunc::ALPHA_PREMULTIPLIED, Color4B(128, 0, 0, 255)},
      {"white.png", Color3B(0, 255, 0), 255, BlendFunc::ALPHA_PREMULTIPLIED, kGreen},
      {"halfred.png", Color3B::WHITE, 255, BlendFunc::ALPHA_PREMULTIPLIED, Color4B(128, 0, 0, 255)},
      {"halfred.png", Color3B::WHITE, 128, BlendFunc::ALPHA_PREMULTIPLIED, Color4B(64, 0, 0, 255)},
      // Pictures without alpha are straight: the vertex alpha does the fading.
      {"white.jpg", Color3B::WHITE, 128, BlendFunc::ALPHA_NON_PREMULTIPLIED, Color4B(128, 128, 128, 255)},
  };
  for (const Case& c : cases) {
    Sprite* s = Sprite::create(c.file);
    ASSERT_NE(s, nullptr) << c.file;
    // Checked before any setter runs: the sprite takes its blend function from the kind of texture
    // it was created with.
    EXPECT_EQ(s->getBlendFunc(), c.blend) << c.file;
    s->setColor(c.color);
    s->setOpacity(c.opacity);
    s->setPosition(300, 400);
    s->setScale(20);
    scene->addChild(s);
    Color4B got = pixel(app.screenPixels(), 300, 400);
    EXPECT_TRUE(colorsClose(got, c.want)) << c.file << " opacity " << int(c.opacity) << ": got " << str(got) << " want "
                                    << str(c.want);
    s->removeFromParent();
  }
}

TEST_F(SpriteTest, CustomProgramWithItsOwnUniformDrawsTheSprite) {
  // The shader leaves v_fragmentColor out of the product, so only u_tint can change the colours.
  // The precision line is guarded because it is needed on GL ES only.
  const char* frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_tint;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * u_tint;
}
)";
  GLProgram* program = GLProgram::createWithByteArrays(GLProgram::kStandardVertexShader, frag);
  ASSERT_NE(program, nullptr);
  Sprite* s = Sprite::create("quad.png");
  ASSERT_NE(s, nullptr);
  s->getTexture()->setAliasTexParameters();
  s->setGLProgram(program);
  s->setPosition(300, 400);
  s->setScale(10);
  scene->addChild(s);
  struct Case {
    Vec4 tint;
    Color4B whiteQuadrant, redQuadrant;
  } cases[] = {
      {Vec4(0, 1, 0, 1), kGreen, kNone},
      {Vec4(0, 0, 1, 1), kBlue, kNone},
      {Vec4(1, 1, 1, 1), kWhite, kRed},
  };
  for (const Case& c : cases) {
    // Only the program is touched between frames; the sprite has to pick up the new value at its
    // next draw.
    program->setUniformVec4("u_tint", c.tint);
    Image* img = app.screenPixels();
    // (320, 380) lies in the white quadrant and shows the tint itself. (280, 420) lies in the red
    // one, where a green or blue tint multiplies to black.
    EXPECT_TRUE(colorsClose(pixel(img, 320, 380), c.whiteQuadrant)) << str(pixel(img, 320, 380));
    EXPECT_TRUE(colorsClose(pixel(img, 280, 420), c.redQuadrant)) << str(pixel(img, 280, 420));
    if (c.tint.y == 1 && c.tint.x == 0) app.saveScreenshot("sprite_custom_program.png");
  }
}

TEST_F(SpriteTest, FramesRoundTripAndTheLookupHookFindsNamedFrames) {
  Texture2D* texture = TextureCache::getInstance()->addImage("quad.png");
  ASSERT_NE(texture, nullptr);
  SpriteFrame* trimmed = SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4), true, Vec2(-2, 2), Size(8, 8));
  Sprite* s = Sprite::createWithSpriteFrame(trimmed);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isFrameDisplayed(trimmed));
  // The frame is compared field by field, so the test holds whether the sprite hands back the same
  // object or an equal new one.
  SpriteFrame* copy = s->getSpriteFrame();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getTexture(), texture);
  EXPECT_EQ(copy->getRect(), Rect(0, 0, 4, 4));
  EXPECT_TRUE(copy->isRotated());
  EXPECT_EQ(copy->getOffset(), Vec2(-2, 2));
  EXPECT_EQ(copy->getOriginalSize(), Size(8, 8));
  EXPECT_TRUE(s->isFrameDisplayed(copy));

  SpriteFrame* other = SpriteFrame::createWithTexture(texture, Rect(4, 4, 4, 4));
  EXPECT_FALSE(s->isFrameDisplayed(other));
  s->setSpriteFrame(other);
  EXPECT_TRUE(s->isFrameDisplayed(other));
  // Changing the frame also resizes the sprite, from the untrimmed 8 x 8 to 4 x 4.
  EXPECT_EQ(s->getContentSize(), Size(4, 4));
  EXPECT_EQ(other->getOriginalSize(), Size(4, 4)) << "an untrimmed frame is as large as its rect";

  // A blend function chosen by the game survives texture changes.
  s->setBlendFunc(BlendFunc::ADDITIVE);
  writePicture(dir + "white.png", 2, 2, std::vector<Color4B>(4, kWhite));
  s->setTexture("white.png");
  EXPECT_EQ(s->getBlendFunc(), BlendFunc::ADDITIVE);

  auto saved = spriteFrameLookup();
  spriteFrameLookup() = [&](const std::string& name) { return name == "red" ? trimmed : nullptr; };
  Sprite* named = Sprite::createWithSpriteFrameName("red");
  // The hook is global and the lambda refers to a local variable, so it is put back before the
  // ASSERT, which could leave the test early.
  spriteFrameLookup() = saved;
  ASSERT_NE(named, nullptr);
  EXPECT_TRUE(named->isFrameDisplayed(trimmed));
}

TEST_F(SpriteTest, ColourLayersFillTheirSizeWithTheirColourAndOpacity) {
  // Opacity 0 and a zero size mean that the setter is not called. Over black, an alpha of 128
  // turns full blue into 128, and a node opacity of 64 turns full green into 64.
  struct Case {
    const char* name;
    Color4B color;
    uint8_t opacity;
    Size resize;
    Color4B inside;
  } cases[] = {
      {"opaque", Color4B(255, 0, 0, 255), 255, Size::ZERO, kRed},
      {"colour alpha", Color4B(0, 0, 255, 128), 0, Size::ZERO, Color4B(0, 0, 128, 255)},
      {"node opacity", Color4B(0, 255, 0, 255), 64, Size::ZERO, Color4B(0, 64, 0, 255)},
      {"resized", Color4B(255, 255, 255, 255), 255, Size(300, 80), kWhite},
  };
  for (const Case& c : cases) {
    LayerColor* layer = LayerColor::create(c.color, 100, 50);
    ASSERT_NE(layer, nullptr);
    if (c.opacity) layer->setOpacity(c.opacity);
    if (c.resize.width > 0) layer->changeWidthAndHeight(c.resize.width, c.resize.height);
    // A layer's position is its bottom-left corner, unlike a sprite's, so the inside probes start
    // just above and to the right of (100, 200).
    layer->setPosition(100, 200);
    scene->addChild(layer);
    Size size = layer->getContentSize();
    Image* img = app.screenPixels();
    EXPECT_TRUE(colorsClose(pixel(img, 102, 202), c.inside)) << c.name << " " << str(pixel(img, 102, 202));
    // Taken from the size after any resize: 100 x 50 ends at (200, 250), and 300 x 80 at (400,
    // 280). Probes 2 pixels either side check that the fill stops there.
    int right = 100 + static_cast<int>(size.width), top = 200 + static_cast<int>(size.height);
    EXPECT_TRUE(colorsClose(pixel(img, right - 2, top - 2), c.inside)) << c.name;
    EXPECT_TRUE(colorsClose(pixel(img, right + 2, 202), kNone)) << c.name;
    EXPECT_TRUE(colorsClose(pixel(img, 102, top + 2), kNone)) << c.name;
    EXPECT_TRUE(colorsClose(pixel(img, 98, 198), kNone)) << c.name;
    layer->removeFromParent();
  }

  LayerColor* window = LayerColor::create(Color4B(0, 0, 0, 160));
  EXPECT_EQ(window->getContentSize(), app.director()->getWinSize());

  LayerGradient* gradient = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
  gradient->changeWidthAndHeight(100, 200);
  gradient->setPosition(400, 100);
  scene->addChild(gradient);
  Image* img = app.screenPixels();
  // The gradient covers y from 100 to 300 with its first colour at the top. The probes sit just
  // inside both ends and halfway, where red and blue are each near 128.
  Color4B top = pixel(img, 450, 298), middle = pixel(img, 450, 200), bottom = pixel(img, 450, 101);
  EXPECT_GT(top.r, 240);
  EXPECT_LT(top.b, 15);
  EXPECT_GT(bottom.b, 240);
  EXPECT_LT(bottom.r, 15);
  EXPECT_NEAR(middle.r, 128, 6);
  EXPECT_NEAR(middle.b, 128, 6);
  app.saveScreenshot("layer_gradient.png");
}
