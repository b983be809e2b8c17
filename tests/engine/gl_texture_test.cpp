/*
 * Exercises texture creation, upload and sampling on a headless GL screen. A test builds a texture
 * from an Image or raw bytes, draws it over a 200 x 200 quad and reads single pixels back, so
 * conversion, premultiplied alpha and row order are judged by what reaches the screen. Wrap and
 * filter settings are read from GL itself instead. The last test feeds in bad sizes and short data
 * and expects a refusal with one log line apiece.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessGL.h"
#include "LogCapture.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::makeQuad;
using testing_support::makeTexture;
using PF = Texture2D::PixelFormat;

namespace {

class TextureTest : public testing_support::HeadlessGLTest {
 protected:
  // With a 2 x 2 texture each texel covers 100 x 100 pixels, so samples at 50 and 150 hit texel
  // centres, where linear filtering mixes in no neighbour. Larger y is the top row.
  void drawFull(Texture2D* t, const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED) {
    Renderer::getInstance()->drawQuad(makeQuad(Rect(0, 0, 200, 200), Color4B::WHITE), Mat4::IDENTITY, t, nullptr,
                                      blend);
  }
  // Asks GL for the value in force, not the one that was requested. The texture stays bound to the
  // active unit afterwards.
  static GLint texParam(Texture2D* t, GLenum what) {
    GLint v = 0;
    glBindTexture(GL_TEXTURE_2D, t->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
    return v;
  }
};

// 2 x 2: top row red (opaque), green (half); bottom row blue (clear), white (quarter).
const std::vector<Color4B> kQuadrants = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {255, 255, 255, 64}};

}  // namespace

TEST_F(TextureTest, ImagePixelsArePremultipliedAndDrawnTopUp) {
  Texture2D* t = makeTexture(2, 2, kQuadrants);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->hasPremultipliedAlpha());
  EXPECT_EQ(t->getPixelFormat(), PF::RGBA8888);
  EXPECT_EQ(t->getPixelsWide(), 2);
  EXPECT_EQ(t->getPixelsHigh(), 2);
  EXPECT_EQ(t->getContentSize(), Size(2, 2));
  EXPECT_EQ(t->getContentSizeInPixels(), Size(2, 2));
  EXPECT_NE(t->getName(), 0u);

  // Onto a transparent screen the premultiplied texels land unchanged.
  drawFull(t);
  // Colour times alpha / 255: green 255 at alpha 128 gives 128, white at alpha 64 gives 64 in each
  // channel, and blue at alpha 0 vanishes.
  EXPECT_TRUE(near(pixelAt(50, 150), Color4B(255, 0, 0, 255)));
  EXPECT_TRUE(near(pixelAt(150, 150), Color4B(0, 128, 0, 128)));
  EXPECT_TRUE(near(pixelAt(50, 50), Color4B(0, 0, 0, 0)));
  EXPECT_TRUE(near(pixelAt(150, 50), Color4B(64, 64, 64, 64)));

  // Onto opaque white: src + dst * (1 - src alpha).
  Renderer::getInstance()->clear(Color4F(1, 1, 1, 1));
  // Green over white: red and blue keep 255 * (1 - 128 / 255) = 127, green adds its 128 to reach
  // 255. The quarter white gives 64 + 191 = 255.
  drawFull(t);
  EXPECT_TRUE(near(pixelAt(50, 150), Color4B(255, 0, 0, 255)));
  EXPECT_TRUE(near(pixelAt(150, 150), Color4B(127, 255, 127, 255)));
  EXPECT_TRUE(near(pixelAt(50, 50), Color4B(255, 255, 255, 255)));
  EXPECT_TRUE(near(pixelAt(150, 50), Color4B(255, 255, 255, 255)));
}

TEST_F(TextureTest, PremultipliedImagesAreNotPremultipliedTwice) {
  const unsigned char px[] = {100, 50, 0, 128};
  Image image;
  // The last argument marks the pixels as premultiplied already. A second pass would turn 100 into
  // 100 * 128 / 255 = 50.
  ASSERT_TRUE(image.initWithRawData(px, 4, 1, 1, 8, true));
  Texture2D t;
  ASSERT_TRUE(t.initWithImage(&image));
  EXPECT_TRUE(t.hasPremultipliedAlpha());
  drawFull(&t);
  EXPECT_TRUE(near(pixelAt(100, 100), Color4B(100, 50, 0, 128)));
}

TEST_F(TextureTest, PixelFormatsConvertOnUpload) {
  // The expected colours show the rounding of the smaller formats. In RGB565 red 200 keeps 5 bits,
  // 200 / 8 = 25, and expands to 25 * 255 / 31 = 206. The grey 124 is 0.299 * 200 + 0.587 * 100 +
  // 0.114 * 50.
  struct Case {
    PF format;
    Color4B source;
    Color4B drawn;
    int tolerance;
    int bits;
  } cases[] = {
      {PF::RGBA8888, {200, 100, 50, 255}, {200, 100, 50, 255}, 0, 32},
      {PF::RGB888, {200, 100, 50, 255}, {200, 100, 50, 255}, 0, 24},
      {PF::RGBA4444, {200, 100, 50, 255}, {204, 102, 51, 255}, 1, 16},
      {PF::RGB565, {200, 100, 50, 255}, {206, 101, 49, 255}, 2, 16},
      {PF::RGB5A1, {200, 100, 50, 255}, {206, 99, 49, 255}, 2, 16},
      {PF::I8, {200, 100, 50, 255}, {124, 124, 124, 255}, 1, 8},
      {PF::AI88, {200, 100, 50, 255}, {124, 124, 124, 255}, 1, 16},
      // Glyph textures: the vertex colour times the alpha.
      {PF::A8, {200, 100, 50, 128}, {128, 128, 128, 128}, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Texture2D::getStringForFormat(c.format));
    Image image;
    ASSERT_TRUE(image.initWithRawData(&c.source.r, 4, 1, 1, 8));
    Texture2D t;
    ASSERT_TRUE(t.initWithImage(&image, c.format));
    EXPECT_EQ(t.getPixelFormat(), c.format);
    EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(c.format), c.bits);
    // Without this clear the half-transparent A8 result would blend with the grey left by the case
    // before it.
    Renderer::getInstance()->clear(Color4F(0, 0, 0, 0));
    drawFull(&t);
    EXPECT_TRUE(near(pixelAt(100, 100), c.drawn, c.tolerance));
  }
}

TEST_F(TextureTest, OpaqueImagesBecomeRgbTextures) {
  const unsigned char px[] = {200, 100, 50, 255};
  Image rgba;
  ASSERT_TRUE(rgba.initWithRawData(px, 4, 1, 1, 8));
  std::vector<unsigned char> jpeg = rgba.encodeJpeg(100);
  Image image;
  ASSERT_TRUE(image.initWithImageData(jpeg.data(), jpeg.size()));
  Texture2D t;
  ASSERT_TRUE(t.initWithImage(&image));
  EXPECT_EQ(t.getPixelFormat(), PF::RGB888);
  EXPECT_FALSE(t.hasPremultipliedAlpha());
  drawFull(&t);
  EXPECT_TRUE(near(pixelAt(100, 100), Color4B(200, 100, 50, 255), 4));
}

TEST_F(TextureTest, NonPowerOfTwoTexturesClampToTheEdge) {
  Texture2D* npot = makeTexture(3, 2, std::vector<Color4B>(6, Color4B::RED));
  Texture2D* pot = makeTexture(4, 4, std::vector<Color4B>(16, Color4B::RED));
  ASSERT_TRUE(npot && pot);
  EXPECT_FALSE(npot->isPowerOfTwo());
  EXPECT_TRUE(pot->isPowerOfTwo());
  // GL ES 2 samples a texture with a non-power-of-two side only when both axes clamp and no mipmap
  // filter is set. Hence T is clamped on the 3 x 2 texture too, although 2 is a power of two.
  for (Texture2D* t : {npot, pot}) t->setTexParameters(GL_LINEAR, GL_NEAREST, GL_REPEAT, GL_MIRRORED_REPEAT);
  EXPECT_EQ(texParam(npot, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(texParam(npot, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(texParam(pot, GL_TEXTURE_WRAP_S), GL_REPEAT);
  EXPECT_EQ(texParam(pot, GL_TEXTURE_WRAP_T), GL_MIRRORED_REPEAT);
  EXPECT_EQ(texParam(pot, GL_TEXTURE_MAG_FILTER), GL_NEAREST);

  // Mipmap filters need mipmaps; without them the texture would sample black.
  pot->setTexParameters(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
  EXPECT_EQ(texParam(pot, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  LogCapture logs;
  EXPECT_FALSE(npot->generateMipmap());
  EXPECT_EQ(logs.count("mipmaps need power-of-two sizes"), 1);
  EXPECT_TRUE(pot->generateMipmap());
  pot->setTexParameters(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
  EXPECT_EQ(texParam(pot, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);

  npot->setAntiAliasTexParameters();
  EXPECT_EQ(texParam(npot, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(texParam(npot, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  npot->setAliasTexParameters();
  EXPECT_EQ(texParam(npot, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
  EXPECT_EQ(texParam(npot, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
}

TEST_F(TextureTest, RawDataAndUpdates) {
  // Raw rows go in memory order: the first row is t = 0, the top of a quad.
  const unsigned char rows[] = {255, 0, 0, 255, /**/ 0, 0, 255, 255};
  Texture2D t;
  ASSERT_TRUE(t.initWithData(rows, sizeof rows, PF::RGBA8888, 1, 2, Size(10, 20)));
  EXPECT_EQ(t.getContentSize(), Size(10, 20));
  EXPECT_FALSE(t.hasPremultipliedAlpha());
  t.setAliasTexParameters();
  drawFull(&t);
  EXPECT_TRUE(near(pixelAt(100, 150), Color4B(255, 0, 0, 255), 0));
  EXPECT_TRUE(near(pixelAt(100, 50), Color4B(0, 0, 255, 255), 0));

  const unsigned char green[] = {0, 255, 0, 255};
  // Replaces the 1 x 1 block at x 0, y 1: the second row, seen in the lower half of the quad.
  ASSERT_TRUE(t.updateWithData(green, 0, 1, 1, 1));
  drawFull(&t);
  EXPECT_TRUE(near(pixelAt(100, 50), Color4B(0, 255, 0, 255), 0));

  // Render targets start without pixels and attach to a framebuffer.
  Texture2D target;
  ASSERT_TRUE(target.initWithData(nullptr, 0, PF::RGBA8888, 64, 32, Size(64, 32)));
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.getName(), 0);
  EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  // Rebinding the view's screen comes before the delete: GL falls back to framebuffer 0 when the
  // bound one is deleted, and the headless screen is another object.
  view->bindDefaultFramebuffer();
  glDeleteFramebuffers(1, &fbo);
}

TEST_F(TextureTest, BadInputIsLoggedAndRefused) {
  const unsigned char px[16] = {};
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // Each row has one fault. Four RGBA pixels need 16 bytes, so 15 is one short; the oversized row
  // passes no data, which is allowed by itself, leaving the size as the reason.
  struct Case {
    const char* name;
    const void* data;
    size_t len;
    PF format;
    int w, h;
  } cases[] = {
      {"short data", px, 15, PF::RGBA8888, 2, 2},
      {"zero size", px, 16, PF::RGBA8888, 0, 2},
      {"no pixel format", px, 16, PF::NONE, 2, 2},
      {"beyond the GL limit", nullptr, 0, PF::A8, maxSize + 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture logs;
    Texture2D t;
    EXPECT_FALSE(t.initWithData(c.data, c.len, c.format, c.w, c.h, Size(1, 1)));
    EXPECT_EQ(t.getName(), 0u);
    EXPECT_EQ(logs.lines().size(), 1u);
  }
  LogCapture logs;
  Texture2D t;
  EXPECT_FALSE(t.initWithImage(nullptr));
  ASSERT_TRUE(t.initWithData(px, 16, PF::RGBA8888, 2, 2, Size(2, 2)));
  // A 2 x 2 block at (1, 1) would reach 3 in a texture 2 wide. With the null image above that
  // makes the two lines counted next.
  EXPECT_FALSE(t.updateWithData(px, 1, 1, 2, 2));
  EXPECT_EQ(logs.lines().size(), 2u);
}
