/*
 * Draws into off-screen textures, reads the pixels back and compares them with colours worked out
 * by hand. A shared fixture starts an app with a running scene and writes a small four-colour
 * picture that the tests turn into sprites. A drawing pass is opened with begin or beginWithClear
 * and closed with end, and only then is the result read through newImage, whose rows run top-down,
 * or shown in the scene and read from the screen, whose points count from the bottom left. Images
 * that newImage returns belong to the caller, so the tests hand them to the fixture to be
 * released.
 */
#include <gtest/gtest.h>

#include "PictureHelpers.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "TestApp.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Events.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using testing_support::colorsCloseWithAlpha;
using testing_support::TestApp;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);
const Color4B kClear(0, 0, 0, 0);

// RGBA of an image at a column and a row counted from its first row.
Color4B at(const Image* img, int col, int row) {
  // A missing image is recorded as a failure without stopping the test, so the caller's remaining
  // checks still run and nothing is read through a null pointer.
  if (!img) {
    ADD_FAILURE() << "no image";
    return {};
  }
  // Rows are taken as tightly packed. In a 16-wide RGBA image, column 8 of row 4 starts at byte (4
  // * 16 + 8) * 4 = 288. There is no bounds check, so callers must stay inside the image.
  const unsigned char* p = img->getData() + (static_cast<size_t>(row) * img->getWidth() + col) * img->getBytesPerPixel();
  return Color4B(p[0], p[1], p[2], img->hasAlpha() ? p[3] : 255);
}

// Screen pixel, origin bottom-left, alpha ignored.
Color4B screen(Image* img, int x, int y) {
  if (!img) {
    ADD_FAILURE() << "no screen pixels";
    return {};
  }
  // The image stores its top row first, so y has to be turned over: in a picture 960 rows high, y
  // = 8 reads row 951.
  Color4B c = at(img, x, img->getHeight() - 1 - y);
  // Alpha is forced to opaque so that screen checks depend on the visible colour alone, whatever
  // alpha the frame was left with.
  c.a = 255;
  return c;
}

// Channels go through to_string because a byte streamed directly would print as a character, not
// as a number.
std::string str(const Color4B& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

// Each test gets its own fixture object, but FileUtils and TextureCache are singletons that
// outlive it. What SetUp changes there has to be undone in TearDown, or one test's folders and
// pictures would leak into the next.
class RenderTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // File names are appended to this path directly, so it must end in a separator.
    dir = testing_support::scratchDir("render-texture");
    // Both settings are read before the lines below change them; saving them afterwards would make
    // TearDown restore the test's own folders.
    savedPaths = FileUtils::getInstance()->getSearchPaths();
    savedWritable = FileUtils::getInstance()->getWritablePath();
    FileUtils::getInstance()->addSearchPath(dir, true);
    FileUtils::getInstance()->setWritablePath(dir + "writable/");
    // 8 x 8: red top-left, green top-right, blue bottom-left, white bottom-right.
    std::vector<Color4B> px;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) px.push_back(y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite));
    Image image;
    // The pixel vector is passed as raw bytes, 64 * 4 = 256 of them, which relies on Color4B being
    // four bytes in r, g, b, a order. A fatal failure here makes gtest skip the test body, so
    // tests don't meet a null scene.
    ASSERT_TRUE(image.initWithRawData(&px[0].r, px.size() * 4, 8, 8, 8));
    ASSERT_TRUE(image.saveToFile(dir + "quad.png", false));
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }
  void TearDown() override {
    FileUtils::getInstance()->setSearchPaths(savedPaths);
    FileUtils::getInstance()->setWritablePath(savedWritable);
    // Textures are dropped while app still exists, since members are destroyed only after TearDown
    // has run.
    TextureCache::getInstance()->removeAllTextures();
  }
  Sprite* quadSprite(float scale, Vec2 position) {
    Sprite* s = Sprite::create("quad.png");
    if (!s) return nullptr;
    // Nearest sampling keeps the quadrant borders sharp when the 8 x 8 picture is enlarged;
    // smoothing would mix neighbouring colours near the probes.
    s->getTexture()->setAliasTexParameters();
    s->setScale(scale);
    s->setPosition(position);
    return s;
  }
  // Owned image, released when the test ends.
  Image* keep(Image* img) {
    // The order matters: the vector takes its reference first, then the caller's one is given up.
    // Releasing first would destroy an image whose count is 1. Null is passed through, so the test
    // can still assert on the result.
    if (img) owned.emplace_back(img), img->release();
    return img;
  }

  // Declared first and therefore destroyed last, so the images in owned are released before the
  // app goes away.
  TestApp app;
  Scene* scene = nullptr;
  std::string dir, savedWritable;
  std::vector<std::string> savedPaths;
  std::vector<RefPtr<Image>> owned;
};

}  // namespace

// Reads a texture twice per format, once untouched and once after a clear, then checks that
// unusable formats and sizes are refused.
TEST_F(RenderTextureTest, ClearsToAColourAndReadsItBack) {
  struct Case {
    Texture2D::PixelFormat format;
    float r, g, b, a;
    Color4B want;
    // The tolerance follows the format's precision. Four bits per channel give steps of 255 / 15 =
    // 17, five bits give steps of about 8, and with eight bits 0.5 may round to 127 or 128.
    int tolerance;
  } cases[] = {
      {Texture2D::PixelFormat::RGBA8888, 1, 0, 0, 1, kRed, 1},
      {Texture2D::PixelFormat::RGBA8888, 0, 0.5f, 1, 0.5f, Color4B(0, 128, 255, 128), 1},
      {Texture2D::PixelFormat::RGBA8888, 0, 0, 0, 0, kClear, 0},
      {Texture2D::PixelFormat::RGB565, 0, 0, 1, 1, kBlue, 8},
      {Texture2D::PixelFormat::RGBA4444, 1, 1, 1, 1, kWhite, 17},
  };
  for (const Case& c : cases) {
    RenderTexture* rt = RenderTexture::create(16, 8, c.format);
    ASSERT_NE(rt, nullptr) << Texture2D::getStringForFormat(c.format);
    EXPECT_EQ(rt->getPixelFormat(), c.format);
    Image* fresh = keep(rt->newImage());
    ASSERT_NE(fresh, nullptr);
    // RGB565 stores no alpha, so at() reports 255 for it even when the texture is empty.
    EXPECT_EQ(at(fresh, 3, 3).a, c.format == Texture2D::PixelFormat::RGB565 ? 255 : 0) << "new textures are empty";
    rt->clear(c.r, c.g, c.b, c.a);
    Image* img = keep(rt->newImage());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getWidth(), 16);
    EXPECT_EQ(img->getHeight(), 8);
    // The first pixel, the last one and one in the middle: a clear that missed part of the 16 x 8
    // area would show at a corner.
    for (auto [col, row] : {std::pair{0, 0}, std::pair{15, 7}, std::pair{8, 4}})
      EXPECT_TRUE(colorsCloseWithAlpha(at(img, col, row), c.want, c.tolerance))
          << Texture2D::getStringForFormat(c.format) << " at " << col << "," << row << ": " << str(at(img, col, row));
  }

  // Emptied first so that the two lines counted below come from the two refused calls, one for the
  // A8 format and one for the zero width.
  app.log().clear();
  EXPECT_EQ(RenderTexture::create(16, 8, Texture2D::PixelFormat::A8), nullptr);
  EXPECT_EQ(RenderTexture::create(0, 8), nullptr);
  EXPECT_EQ(app.log().count("render texture:"), 2);
}

TEST_F(RenderTextureTest, VisitedSpriteLandsInTheTextureInItsOwnPixelSpace) {
  RenderTexture* rt = RenderTexture::create(64, 32);
  ASSERT_NE(rt, nullptr);
  // 32 x 32 sprite centred at (16, 16): the left half of the texture.
  Sprite* s = quadSprite(4, Vec2(16, 16));
  ASSERT_NE(s, nullptr);
  // The sprite is visited between begin and end, so its draw goes to the texture and not to the
  // screen.
  rt->beginWithClear(0, 0, 0, 0);
  s->visit();
  rt->end();
  Image* img = keep(rt->newImage());
  ASSERT_NE(img, nullptr);
  // Rows top-down: the sprite's top-left quadrant is in the first rows.
  EXPECT_TRUE(colorsCloseWithAlpha(at(img, 8, 8), kRed)) << str(at(img, 8, 8));
  EXPECT_TRUE(colorsCloseWithAlpha(at(img, 24, 8), kGreen)) << str(at(img, 24, 8));
  EXPECT_TRUE(colorsCloseWithAlpha(at(img, 8, 24), kBlue)) << str(at(img, 8, 24));
  EXPECT_TRUE(colorsCloseWithAlpha(at(img, 24, 24), kWhite)) << str(at(img, 24, 24));
  // Column 40 lies past the sprite's right edge at 32, so it must still hold the clear colour.
  EXPECT_TRUE(colorsCloseWithAlpha(at(img, 40, 16), kClear)) << str(at(img, 40, 16));
  // The screen got none of it.
  Image* shot = app.screenPixels();
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 8, 8), Color4B(0, 0, 0, 255)));

  // begin() without clearing keeps the picture; a later draw goes on top.
  Sprite* again = quadSprite(2, Vec2(48, 16));
  // The second sprite is 16 x 16 around (48, 16), so it spans columns 40 to 55 and rows 8 to 23.
  // Its top-left quadrant holds (44, 12) and its bottom-right one (52, 20), while (8, 8) must
  // still show the first sprite.
  rt->begin();
  // Uses the visit overload with an explicit renderer and transform, where the first sprite used
  // the one without arguments; both must reach the texture.
  again->visit(app.director()->getRenderer(), Mat4::IDENTITY, 0);
  rt->end();
  Image* both = keep(rt->newImage());
  EXPECT_TRUE(colorsCloseWithAlpha(at(both, 8, 8), kRed));
  EXPECT_TRUE(colorsCloseWithAlpha(at(both, 44, 12), kRed)) << str(at(both, 44, 12));
  EXPECT_TRUE(colorsCloseWithAlpha(at(both, 52, 20), kWhite)) << str(at(both, 52, 20));
}

// Opens one pass inside another and checks that each end puts back the framebuffer, viewport and
// projection that were in force before its begin, and that queued draws reach the target they were
// issued for.
TEST_F(RenderTextureTest, NestedBeginEndRestoresTheOuterTargetAndTheScreen) {
  // The view's framebuffer is asked for, not assumed to be 0, because the window surface may be
  // drawn through a framebuffer object.
  GLint screenFbo = static_cast<GLint>(app.view()->getDefaultFramebuffer());
  // A copy, taken before any pass changes the renderer's projection, to compare with at the end.
  Mat4 screenProjection = app.director()->getRenderer()->getProjection();
  RenderTexture* outer = RenderTexture::create(32, 32);
  RenderTexture* inner = RenderTexture::create(16, 16);
  ASSERT_TRUE(outer && inner);
  LayerColor* blue = LayerColor::create(Color4B(0, 0, 255, 255), 8, 8);
  LayerColor* white = LayerColor::create(Color4B(255, 255, 255, 255), 8, 8);
  blue->setPosition(0, 0);
  white->setPosition(24, 24);

  RenderTexture* twin = RenderTexture::create(32, 32);
  ASSERT_NE(twin, nullptr);
  outer->beginWithClear(1, 0, 0, 1);
  blue->visit();  // queued, not yet drawn: the next begin must send it to the outer texture
  twin->begin();  // same size, same projection: nothing else flushes
  twin->end();
  inner->beginWithClear(0, 1, 0, 1);
  GLint bound = 0;
  // GL itself is asked which framebuffer is bound, so the check doesn't depend on the engine's own
  // bookkeeping.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), inner->getFramebuffer());
  white->visit();  // at (24, 24), outside the 16 x 16 inner texture
  inner->end();
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), outer->getFramebuffer());
  white->visit();  // the outer texture's own projection and viewport are back
  outer->end();

  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(bound, screenFbo);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 640);
  EXPECT_EQ(viewport[3], 960);
  // Compared byte for byte: the old matrix must be put back exactly, not recomputed to something
  // close.
  EXPECT_EQ(std::memcmp(app.director()->getRenderer()->getProjection().m, screenProjection.m, sizeof(Mat4)), 0);

  Image* o = keep(outer->newImage());
  Image* i = keep(inner->newImage());
  // Image rows count from the top, so the blue layer at y 0 to 8 fills rows 24 to 31 of the 32,
  // and the white one at y 24 to 32 fills rows 0 to 7.
  EXPECT_TRUE(colorsCloseWithAlpha(at(o, 4, 28), kBlue)) << "bottom-left blue: " << str(at(o, 4, 28));
  EXPECT_TRUE(colorsCloseWithAlpha(at(o, 28, 4), kWhite)) << "top-right white: " << str(at(o, 28, 4));
  EXPECT_TRUE(colorsCloseWithAlpha(at(o, 16, 16), kRed)) << str(at(o, 16, 16));
  EXPECT_TRUE(colorsCloseWithAlpha(at(i, 8, 8), kGreen)) << str(at(i, 8, 8));
  EXPECT_TRUE(colorsCloseWithAlpha(at(i, 15, 0), kGreen)) << "white fell outside the inner texture";
  Image* t = keep(twin->newImage());
  // The twin was begun without a clear, so it must be as empty as when it was created. Blue here
  // would mean the queued layer was drawn after the switch of target.
  EXPECT_TRUE(colorsCloseWithAlpha(at(t, 4, 28), kClear)) << "the outer texture's draw stayed out of the twin: " << str(at(t, 4, 28));

  // Drawing on the screen afterwards still lands in design space.
  outer->setPosition(100, 100);
  // The 32 x 32 picture is centred on (100, 100) and spans 84 to 116 both ways. Point 88 is 4 in
  // from the bottom left, on the blue layer, and 112 is 28 in, on the white one.
  scene->addChild(outer);
  Image* shot = app.screenPixels();
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 88, 88), Color4B(0, 0, 255, 255))) << str(screen(shot, 88, 88));
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 112, 112), kWhite)) << str(screen(shot, 112, 112));
  app.saveScreenshot("render_texture_nested.png");
}

// Saves one half-transparent texture under several names and loads the files back. Alpha survives
// only when RGBA is asked for and the file type can hold it, so the JPEG loses it despite the
// flag.
TEST_F(RenderTextureTest, SavedFilesKeepAlphaOnlyAsRgbaPng) {
  RenderTexture* rt = RenderTexture::create(8, 4);
  ASSERT_NE(rt, nullptr);
  // Premultiplied half-transparent red: straight (255, 0, 0, 128) in a file.
  rt->clear(0.5f, 0, 0, 0.5f);
  // An absolute name is used as it stands, while the relative ones land in the writable folder.
  std::string absolute = dir + "absolute.png";
  struct Case {
    std::string name;
    bool isRGBA;
    std::string expectedPath;
    bool alpha;
  } cases[] = {
      {"shot.png", true, dir + "writable/shot.png", true},
      {"flat.png", false, dir + "writable/flat.png", false},
      {"photo.jpg", true, dir + "writable/photo.jpg", false},
      {absolute, true, absolute, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(rt->saveToFile(c.name, c.isRGBA)) << c.name;
    ASSERT_TRUE(std::filesystem::exists(c.expectedPath)) << c.expectedPath;
    Image img;
    ASSERT_TRUE(img.initWithImageFile(c.expectedPath)) << c.name;
    EXPECT_EQ(img.hasAlpha(), c.alpha) << c.name;
    EXPECT_EQ(img.getWidth(), 8);
    Color4B p = at(&img, 2, 2);
    if (c.alpha) {
      // The stored colour is divided by its alpha on saving: 0.5 / 0.5 gives full red, 255, with
      // alpha 128. Two steps of rounding are allowed.
      EXPECT_TRUE(colorsCloseWithAlpha(p, Color4B(255, 0, 0, 128), 2)) << c.name << " " << str(p);
    } else {
      // Loose bounds, because JPEG is lossy and these files have no alpha to compare: clearly red
      // and hardly any green is enough.
      EXPECT_GT(p.r, 100) << c.name;
      EXPECT_LT(p.g, 20) << c.name;
    }
  }
  // Cleared so that the single line counted below can only come from the refused save.
  app.log().clear();
  EXPECT_FALSE(rt->saveToFile(""));
  EXPECT_EQ(app.log().count("render texture: no file name"), 1);
}

TEST_F(RenderTextureTest, NewImageRowsRunTopDownAndTheCallerOwnsIt) {
  RenderTexture* rt = RenderTexture::create(10, 20);
  ASSERT_NE(rt, nullptr);
  LayerColor* topHalf = LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
  // The layer covers y 10 to 20 of a texture 20 high, which is its upper half and so the first ten
  // rows of a top-down image.
  topHalf->setPosition(0, 10);
  rt->beginWithClear(0, 0, 0, 0);
  topHalf->visit();
  rt->end();

  Image* img = rt->newImage();
  ASSERT_NE(img, nullptr);
  // Ownership is checked on the bare pointer, before keep() takes the reference over.
  EXPECT_EQ(img->getReferenceCount(), 1u);
  EXPECT_FALSE(AutoreleasePool::getInstance()->contains(img)) << "newImage hands its reference to the caller";
  keep(img);
  EXPECT_TRUE(img->hasPremultipliedAlpha());
  // Rows 9 and 10 lie on either side of the layer's edge, so a shift by one row would be caught.
  // Without the flip the order reverses: row 0 is the bottom of the texture and empty, row 19 is
  // the top and red.
  struct Row {
    bool flip;
    int row;
    Color4B want;
  } rows[] = {{true, 0, kRed}, {true, 9, kRed}, {true, 10, kClear}, {true, 19, kClear},
              {false, 0, kClear}, {false, 19, kRed}};
  Image* unflipped = keep(rt->newImage(false));
  for (const Row& r : rows) {
    Image* which = r.flip ? img : unflipped;
    EXPECT_TRUE(colorsCloseWithAlpha(at(which, 5, r.row), r.want)) << "flip " << r.flip << " row " << r.row << " "
                                                    << str(at(which, 5, r.row));
  }
}

TEST_F(RenderTextureTest, SpriteShowsTheContentUprightCentredOnThePosition) {
  RenderTexture* rt = RenderTexture::create(80, 80);
  ASSERT_NE(rt, nullptr);
  // Scaled by 10, the 8 x 8 picture fills the 80 x 80 texture exactly.
  Sprite* s = quadSprite(10, Vec2(40, 40));
  rt->beginWithClear(0, 0, 0, 0);
  s->visit();
  rt->end();
  rt->getSprite()->getTexture()->setAliasTexParameters();
  // The texture's rows start at the bottom, as the unflipped image shows, so the sprite has to be
  // turned over to appear upright.
  EXPECT_TRUE(rt->getSprite()->isFlippedY());
  EXPECT_EQ(rt->getSprite()->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
  EXPECT_EQ(rt->getSprite()->getParent(), rt);
  // Centred here, the texture spans 260 to 340 across and 460 to 540 up. The probes sit 20 points
  // from the centre in each direction, one per quadrant.
  rt->setPosition(300, 500);
  scene->addChild(rt);
  EXPECT_TRUE(rt->getSprite()->isRunning()) << "the sprite enters with its render texture";
  Image* shot = app.screenPixels();
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 280, 520), Color4B(255, 0, 0, 255))) << str(screen(shot, 280, 520));
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 320, 520), Color4B(0, 255, 0, 255))) << str(screen(shot, 320, 520));
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 280, 480), Color4B(0, 0, 255, 255))) << str(screen(shot, 280, 480));
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 320, 480), kWhite)) << str(screen(shot, 320, 480));
  app.saveScreenshot("render_texture_sprite.png");

  // Half opacity fades the premultiplied picture evenly.
  rt->getSprite()->setOpacity(128);
  shot = app.screenPixels();
  // Colour and alpha must both be scaled: full red at 128 / 255 over the black screen gives 128.
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 280, 520), Color4B(128, 0, 0, 255), 3)) << str(screen(shot, 280, 520));
}

TEST_F(RenderTextureTest, EraserBlendCutsHolesThatReadBackAsTransparent) {
  // A bite: a sprite drawn with (ZERO, ONE_MINUS_SRC_ALPHA) clears what it covers.
  RenderTexture* rt = RenderTexture::create(40, 40);
  ASSERT_NE(rt, nullptr);
  rt->clear(1, 1, 0, 1);
  std::vector<Color4B> px(4, kWhite);
  Image bite;
  ASSERT_TRUE(bite.initWithRawData(&px[0].r, 16, 2, 2, 8));
  ASSERT_TRUE(bite.saveToFile(dir + "bite.png", false));
  Sprite* eraser = Sprite::create("bite.png");
  ASSERT_NE(eraser, nullptr);
  // The destination is multiplied by one minus the source alpha. The white picture is opaque, so
  // the factor is 0 and both colour and alpha are wiped.
  eraser->setBlendFunc(BlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
  eraser->setScale(10);  // 20 x 20
  eraser->setPosition(10, 10);
  // Begun without a clear, because the yellow has to stay for the eraser to cut into.
  rt->begin();
  eraser->visit();
  rt->end();
  Image* img = keep(rt->newImage());
  int transparent = 0;
  for (int row = 0; row < 40; ++row)
    for (int col = 0; col < 40; ++col) transparent += at(img, col, row).a == 0;
  // 20 * 20 pixels of the 1600. An exact count also catches a bite that is off in size or pokes
  // out of the texture.
  EXPECT_EQ(transparent, 400) << "a quarter of the texture is bitten away";
  // The bite spans y 0 to 20, which is rows 20 to 39 of the image, so row 35 is inside it and (30,
  // 5) is outside.
  EXPECT_EQ(at(img, 5, 35).a, 0);
  EXPECT_TRUE(colorsCloseWithAlpha(at(img, 30, 5), Color4B(255, 255, 0, 255)));
}

TEST_F(RenderTextureTest, DepthStencilFormatsGiveTheBuffersAskedFor) {
  struct Case {
    GLuint format;
    bool depth, stencil;
  } cases[] = {
      {0, false, false},
      {GL_DEPTH24_STENCIL8_OES, true, true},
      {GL_DEPTH_COMPONENT16, true, false},
      {GL_STENCIL_INDEX8, false, true},
  };
  for (const Case& c : cases) {
    RenderTexture* rt = RenderTexture::create(8, 8, Texture2D::PixelFormat::RGBA8888, c.format);
    ASSERT_NE(rt, nullptr) << c.format;
    rt->beginWithClear(0, 0, 0, 0, 1, 0);
    // Asked between begin and end, because GL reports the bit depths of the framebuffer bound at
    // that moment.
    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    rt->end();
    // Only the presence of depth is compared, since a driver may provide more bits than the format
    // names.
    EXPECT_EQ(depthBits > 0, c.depth) << std::hex << c.format;
    EXPECT_EQ(stencilBits >= 8, c.stencil) << std::hex << c.format;
    // Checked per case, so an error is reported against the format that caused it and isn't
    // carried into the next one.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(RenderTextureTest, AutoDrawRendersChildrenIntoTheTextureEachFrame) {
  RenderTexture* rt = RenderTexture::create(20, 20);
  ASSERT_NE(rt, nullptr);
  // With auto draw on, no begin or end is called by hand: the texture is cleared with the given
  // flags and colour, and its children are drawn into it as part of the frame.
  rt->setAutoDraw(true);
  rt->setClearFlags(GL_COLOR_BUFFER_BIT);
  rt->setClearColor(Color4F(0, 0, 1, 1));
  LayerColor* dot = LayerColor::create(Color4B(255, 0, 0, 255), 5, 5);
  rt->addChild(dot);  // in the texture's space, at its bottom-left corner
  rt->setPosition(100, 100);
  scene->addChild(rt);
  // The 20 x 20 texture spans 90 to 110 on the screen. The 5 x 5 dot covers 90 to 95, so 92 is red
  // and 105 shows the blue clear colour.
  Image* shot = app.screenPixels();
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 92, 92), Color4B(255, 0, 0, 255))) << str(screen(shot, 92, 92));
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 105, 105), Color4B(0, 0, 255, 255))) << str(screen(shot, 105, 105));
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 2, 2), Color4B(0, 0, 0, 255))) << "the child is not drawn on the screen itself";
  // Now the dot covers 105 to 110, and its old place must turn blue again.
  dot->setPosition(15, 15);
  shot = app.screenPixels();
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 92, 92), Color4B(0, 0, 255, 255))) << "cleared again before each draw";
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 107, 107), Color4B(255, 0, 0, 255)));
}

TEST_F(RenderTextureTest, MadeAgainAtAnotherSizeItLetsTheOldFramebufferGoAndListensOnce) {
  RenderTexture* rt = RenderTexture::create(16, 8);
  ASSERT_NE(rt, nullptr);
  NotificationCenter* center = NotificationCenter::getInstance();
  // Counted after the first creation, so the handlers registered then are already included and a
  // second registration would raise the number.
  const size_t observers = center->observerCount();
  const GLuint first = rt->getFramebuffer();
  ASSERT_TRUE(rt->initWithWidthAndHeight(32, 24, Texture2D::PixelFormat::RGBA8888, 0));
  EXPECT_EQ(center->observerCount(), observers) << "the context handlers are registered once";
  EXPECT_NE(rt->getFramebuffer(), 0u);
  // GL may hand the freed name out again. Then the name is valid because it belongs to the new
  // framebuffer, and testing it would prove nothing.
  if (rt->getFramebuffer() != first) {
    EXPECT_FALSE(glIsFramebuffer(first)) << "the old framebuffer is deleted";
  }
  // A full pass on the remade texture shows that it can be drawn to, and the image read from it
  // must have the new size.
  rt->beginWithClear(0, 1, 0, 1);
  rt->end();
  Image* img = keep(rt->newImage());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->getWidth(), 32);
  EXPECT_EQ(img->getHeight(), 24);
}
