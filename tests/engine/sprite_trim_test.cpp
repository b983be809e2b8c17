// Sprites whose pictures have blank margins leave them out. The frame must
// come out byte for byte as with whole quads.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "TestApp.h"
#include "engine/platform/Image.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Straight RGBA pixels, rows top-down, with a pixel function.
template <class Pixel>
std::vector<uint8_t> picture(int w, int h, Pixel&& at) {
  // The size is widened to size_t before multiplying, so the byte count is not computed in int.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color4B c = at(x, y);
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  return px;
}

// A disc with soft edges and a hue that changes across it.
std::vector<uint8_t> disc(int w, int h) {
  // Distances are measured from pixel centres and scaled so that the rim is at 1. Alpha is full up
  // to 0.85 and then falls linearly to 0 at the rim; at 0.925 it is about 127.
  return picture(w, h, [&](int x, int y) {
    const float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > 1) return Color4B(0, 0, 0, 0);
    const auto a = static_cast<uint8_t>(d > 0.85f ? 255 * (1 - d) / 0.15f : 255);
    return Color4B(static_cast<uint8_t>(40 + x * 200 / w), static_cast<uint8_t>(250 - y * 200 / h), 90, a);
  });
}

// A small opaque blob off-centre on a wide blank picture.
std::vector<uint8_t> blob(int w, int h) {
  // For 100 x 80 the opaque part covers x 20 to 49 and y 26 to 59. Its colours wrap past 255,
  // which only adds variation.
  return picture(w, h, [&](int x, int y) {
    bool in = x >= w / 5 && x < w / 2 && y >= h / 3 && y < h * 3 / 4;
    return in ? Color4B(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), 200, 255) : Color4B(0, 0, 0, 0);
  });
}

Texture2D* textureOf(const std::vector<uint8_t>& px, int w, int h, const std::string& key) {
  auto* img = new Image();
  img->initWithRawData(px.data(), px.size(), w, h, 8);
  Texture2D* t = TextureCache::getInstance()->addImage(img, key);
  // Gives up the reference that came with new; the texture stays available through the cache under
  // its key.
  img->release();
  return t;
}

}  // namespace

TEST(VisibleRect, KeepsAMarginAroundEveryShowingTexelAndSkipsWhatDoesNotPay) {
  TestApp app;
  // The rectangle is the showing texels plus one on each side: the blob's 30 x 34 at (20, 26)
  // becomes 32 x 36 at (19, 25). The margin stops at the picture's edge, so x 20 to 39 and y 0 to
  // 5 give (19, 0, 21, 7). An alpha of 5 already counts as showing.
  struct Case {
    const char* what;
    int w, h;
    std::vector<uint8_t> px;
    bool trimmed;
    Rect visible;
  } cases[] = {
      {"blob", 100, 80, blob(100, 80), true, Rect(19, 25, 32, 36)},
      {"blob at the edges", 40, 30,
       picture(40, 30, [](int x, int y) { return x >= 20 && y < 6 ? Color4B(5, 5, 5, 5) : Color4B(0, 0, 0, 0); }), true,
       Rect(19, 0, 21, 7)},
      {"disc: its rectangle is the whole picture", 64, 64, disc(64, 64), false, {}},
      {"opaque", 32, 32, picture(32, 32, [](int, int) { return Color4B(1, 2, 3, 255); }), false, {}},
      {"blank", 32, 32, picture(32, 32, [](int, int) { return Color4B(0, 0, 0, 0); }), false, {}},
  };
  for (const Case& c : cases) {
    Texture2D* t = textureOf(c.px, c.w, c.h, c.what);
    ASSERT_NE(t, nullptr) << c.what;
    const Rect* visible = t->getVisibleRect();
    // Null means that nothing is to be trimmed, which covers opaque and wholly blank pictures as
    // well as the disc.
    ASSERT_EQ(visible != nullptr, c.trimmed) << c.what;
    if (visible) {
      EXPECT_EQ(*visible, c.visible) << c.what;
    }
  }
  TextureCache::getInstance()->removeAllTextures();
}

// Renders each arrangement of sprites trimmed and whole over a varied background and demands
// identical bytes. It also counts the sprites that were trimmed, since equal frames alone would
// pass if trimming never happened.
class SpriteTrimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Scene::create();
    // A background with something in every pixel, so a blank fragment that
    // changed the target would show.
    scene->addChild(LayerColor::create(Color4B(30, 60, 120, 255)));
    Sprite* stripes = Sprite::createWithTexture(textureOf(
        picture(64, 64,
                [](int x, int y) { return Color4B(static_cast<uint8_t>(x * 4), 80, static_cast<uint8_t>(y * 4), 255); }),
        64, 64, "trim-backdrop"));
    stripes->setAnchorPoint(Vec2::ZERO);
    // 64 x 64 scaled by 10 and 15 covers 640 x 960 from the bottom-left corner.
    stripes->setScale(10, 15);
    scene->addChild(stripes);
    app.director()->runWithScene(scene);
    app.tick();
  }
  void TearDown() override { TextureCache::getInstance()->removeAllTextures(); }

  Sprite* add(Texture2D* texture, Vec2 at, float scaleX, float scaleY, float rotation) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(at);
    s->setScale(scaleX, scaleY);
    s->setRotation(rotation);
    scene->addChild(s);
    sprites.push_back(s);
    return s;
  }
  // The flag describes a sprite's latest draw, so the count is only meaningful right after a frame
  // has been rendered.
  size_t trimmedSprites() const {
    size_t n = 0;
    for (Sprite* s : sprites) n += s->getParent() && s->wasLastDrawTrimmed();
    return n;
  }

  // The frame drawn twice, trimmed where it can be and with whole quads.
  void expectSameFrameTrimmedAndWhole(const std::string& what, size_t trimmedWanted) {
    Renderer* renderer = Renderer::getInstance();
    std::vector<uint8_t> trimmed = app.screenBytes();
    EXPECT_EQ(trimmedSprites(), trimmedWanted) << what;
    // The switch belongs to the shared renderer. It is turned back off before the ASSERT below, so
    // an early return cannot leave later frames untrimmed.
    renderer->setPlainSprites(true);
    std::vector<uint8_t> whole = app.screenBytes();
    // Zero here proves that the reference frame really used whole quads.
    EXPECT_EQ(trimmedSprites(), 0u) << what;
    renderer->setPlainSprites(false);
    ASSERT_EQ(trimmed.size(), whole.size());
    size_t differing = 0, first = 0;
    // Only the first differing byte is remembered. Dividing its index by 4 gives the pixel, and
    // the 640-pixel row width gives the place: byte 5124 is pixel 1281, at x 1 and 2 rows from the
    // top.
    for (size_t i = 0; i < whole.size(); ++i)
      if (trimmed[i] != whole[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << what << ": first difference at pixel " << first / 4 << " ("
                             << (first / 4) % 640 << ", " << (first / 4) / 640 << " from the top)";
    if (differing) {
      app.saveScreenshot("trimmed-" + what + ".png");
    }
  }

  TestApp app;
  Scene* scene = nullptr;
  std::vector<Sprite*> sprites;
};

TEST_F(SpriteTrimTest, PicturesAreTheSameAsWithWholeQuads) {
  Texture2D* textures[] = {textureOf(blob(100, 80), 100, 80, "trim-blob"),
                           textureOf(blob(64, 64), 64, 64, "trim-square-blob"),
                           textureOf(blob(57, 93), 57, 93, "trim-odd-blob")};
  // Without a visible rectangle nothing could be trimmed, and the expected counts below would be
  // wrong.
  for (Texture2D* t : textures) ASSERT_NE(t->getVisibleRect(), nullptr);

  // Trimmed where the coordinates stay exact, whole elsewhere: the same pictures either way.
  struct Transform {
    float scaleX, scaleY, rotation;
  } transforms[] = {{1, 1, 0}, {2, 2, 0}, {0.5f, 0.25f, 0}, {-1, 1, 0}, {1, -4, 0}, {1, 1, 180},
                    {1.37f, 0.81f, 0}, {1, 1, 30}, {1.6f, 1.6f, 117}, {3.3f, 2.2f, 200}};
  // Keeps counting across transforms, so each of the 30 sprites gets its own mix of place, flips,
  // opacity and tint.
  int n = 0;
  for (const Transform& tf : transforms) {
    for (Texture2D* t : textures) {
      // Whole, half and quarter pixels, and positions that are not.
      const Vec2 at(40 + (n * 71) % 560 + (n % 4) * 0.25f, 60 + (n * 113) % 840 + (n % 3) * 0.3f);
      Sprite* s = add(t, at, tf.scaleX, tf.scaleY, tf.rotation);
      // The different divisors make the settings overlap: sprite 6 is flipped in x and faded, and
      // sprite 16 is flipped both ways.
      if (n % 5 == 1) s->setFlippedX(true);
      if (n % 7 == 2) s->setFlippedY(true);
      if (n % 3 == 0) s->setOpacity(140);
      if (n % 4 == 1) s->setColor(Color3B(255, 120, 40));
      ++n;
    }
    // A half turn leaves a sine of a few 1e-8: not exact.
    const bool exact = tf.rotation == 0 && tf.scaleX != 1.37f;
    expectSameFrameTrimmedAndWhole("transform " + std::to_string(tf.scaleX) + "," + std::to_string(tf.rotation),
                                   exact ? std::size(textures) : 0);
    // Sprites of one transform must not be drawn or counted with the next.
    for (Sprite* s : sprites) s->removeFromParent();
    sprites.clear();
  }
}

TEST_F(SpriteTrimTest, BlendsFiltersProgramsAndStencilsThatNeedTheWholeQuadGetIt) {
  Texture2D* blobTexture = textureOf(blob(64, 64), 64, 64, "trim-blob");
  // Trimming is allowed where a blank source leaves the target as it was. With GL_ZERO and
  // GL_ONE_MINUS_SRC_ALPHA the result is target * (1 - 0). Without blending a blank texel
  // overwrites the target, and multiplying turns it black, so both need the whole quad.
  struct Case {
    const char* what;
    BlendFunc blend;
    bool trimmed;
  } cases[] = {
      {"premultiplied", BlendFunc::ALPHA_PREMULTIPLIED, true},
      {"straight", BlendFunc::ALPHA_NON_PREMULTIPLIED, true},
      {"additive", BlendFunc::ADDITIVE, true},
      {"erasing", {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA}, true},
      {"no blending", BlendFunc::DISABLE, false},
      {"multiplying", {GL_DST_COLOR, GL_ZERO}, false},
  };
  for (const Case& c : cases) {
    Sprite* s = add(blobTexture, {200.5f, 300.25f}, 2, 2, 0);
    s->setBlendFunc(c.blend);
    expectSameFrameTrimmedAndWhole(c.what, c.trimmed ? 1 : 0);
    s->removeFromParent();
  }

  // Another program may colour blank texels; the built-in one set by hand trims.
  GLProgramCache* programs = GLProgramCache::getInstance();
  programs->loadDefaultGLPrograms();
  // This sprite stays in the scene to the end of the test, and the later counts of 0 or 1 refer to
  // it.
  Sprite* s = add(blobTexture, {200, 300}, 1, 1, 0);
  s->setGLProgram(programs->getGLProgram(kProgramTextureColorAlphaTest));
  expectSameFrameTrimmedAndWhole("another program", 0);
  s->setGLProgram(programs->getGLProgram(kProgramTextureColor));
  expectSameFrameTrimmedAndWhole("the built-in program", 1);

  // A rectangle of the texture, as an atlas frame shows, is not the texture's picture.
  s->setTextureRect(Rect(8, 8, 40, 40));
  expectSameFrameTrimmedAndWhole("part of the texture", 0);
  // Showing the full texture again makes the sprite eligible for trimming in the checks that
  // follow.
  s->setTextureRect(Rect(0, 0, 64, 64));

  // Mipmaps and repeating edges reach texels away from the fragment.
  blobTexture->generateMipmap();
  blobTexture->setAntiAliasTexParameters();
  EXPECT_EQ(blobTexture->getVisibleRect(), nullptr) << "mipmaps";
  blobTexture->setTexParameters(GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT);
  EXPECT_EQ(blobTexture->getVisibleRect(), nullptr) << "repeat";
  // The rectangle depends on the sampling settings as well as the pixels: nearest filtering reads
  // only the base level and clamping stops the wrap, so trimming comes back.
  blobTexture->setTexParameters(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
  expectSameFrameTrimmedAndWhole("nearest", 1);

  // A stencil counts every pixel its sprites cover.
  auto* clip = ClippingNode::create(Sprite::createWithTexture(blobTexture));
  clip->setPosition(400, 500);
  clip->addChild(LayerColor::create(Color4B(250, 250, 0, 255), 200, 200));
  scene->addChild(clip);
  // The one trimmed sprite is the one added above. The stencil sprite is not in the list, so its
  // whole quad is checked through the matching bytes.
  expectSameFrameTrimmedAndWhole("stencil", 1);
  clip->removeFromParent();

  // New pixels may show anywhere.
  std::vector<uint8_t> opaque(16 * 16 * 4, 255);
  blobTexture->updateWithData(opaque.data(), 0, 0, 16, 16);
  EXPECT_EQ(blobTexture->getVisibleRect(), nullptr) << "updated";
  expectSameFrameTrimmedAndWhole("updated", 0);
}
