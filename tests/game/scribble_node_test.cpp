// The reveal painter on real render textures: a stamp copies the hidden
// target's texels where the brush has alpha and nowhere else, points off the
// canvas are skipped whole, each blend type of the brush meets the canvas as
// it should, and the utilities behind it (segment points, program names, the
// clock) stay within their bounds.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "PictureHelpers.h"
#include "TestApp.h"
#include "engine/platform/Image.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "v2.0/Scribble.h"
#include "v2.0/ScribbleNode.h"
#include "v2.0/ScribbleUtil.h"

using namespace engine;
using testing_support::colorsCloseWithAlpha;
using testing_support::TestApp;

namespace {
// With 64 columns and rows, the gradient's largest value is 4 x 63 = 252, which still fits a
// colour byte.
constexpr int kCanvas = 64;
// A stamp reaches 4 pixels to either side of its point: centred on 20 it covers pixels 16 to 23.
constexpr int kBrush = 8;

// A texture of straight-alpha pixels given by column and row (row 0 at the top).
Texture2D* makeTexture(const std::string& key, int w, int h, const std::function<Color4B(int, int)>& pixel) {
  // Filled row by row from the top with four bytes a pixel, the layout that initWithRawData is
  // given below.
  std::vector<unsigned char> data;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      Color4B c = pixel(col, row);
      data.insert(data.end(), {c.r, c.g, c.b, c.a});
    }
  auto* image = new Image();
  image->initWithRawData(data.data(), data.size(), w, h, 8, false);
  // The texture is stored in the cache under this key, so painters living in one test take
  // different names. The image was made with new and is released once the texture exists.
  Texture2D* texture = TextureCache::getInstance()->addImage(image, key);
  image->release();
  return texture;
}

// Every texel tells where it lies: red = 4 x column, green = 4 x row from the top.
Color4B gradient(int col, int row) {
  // Neighbouring texels differ by 4 in one channel, so a copy shifted by a single pixel fails a
  // comparison with tolerance 1.
  return Color4B(static_cast<uint8_t>(col * 4), static_cast<uint8_t>(row * 4), 100, 255);
}

// Bundles a painter node with a target and a brush made from pixel functions. The node is held by
// a plain pointer and belongs to the frame's release pool, so a Painter must not be used after
// app.tick().
struct Painter {
  ScribbleNode* node = nullptr;
  Sprite* target = nullptr;

  explicit Painter(const std::string& name, std::function<Color4B(int, int)> targetPixel = gradient,
                   std::function<Color4B(int, int)> brushPixel = [](int, int) { return Color4B(255, 255, 255, 255); }) {
    node = ScribbleNode::create(Size(kCanvas, kCanvas));
    node->setPosition(200, 300);
    target = Sprite::createWithTexture(makeTexture(name + "-target", kCanvas, kCanvas, targetPixel));
    // The target is centred on a canvas of its own size, so target pixel (x, y) lies on canvas
    // pixel (x, y) and the expected colours need no offset.
    node->useTarget(target, Vec2(kCanvas / 2.0f, kCanvas / 2.0f));
    node->getScribble()->setBrush(makeTexture(name + "-brush", kBrush, kBrush, brushPixel));
  }
  // The world point of a canvas point (origin at the canvas's bottom-left corner).
  Vec2 world(float x, float y) const { return node->getCanvas()->getSprite()->convertToWorldSpace(Vec2(x, y)); }
  // paint takes world points, so the canvas point goes through world first. The node sits at (200,
  // 300), and a raw canvas point would miss the canvas.
  void stampAt(float x, float y) { node->paint(world(x, y)); }
  // Canvas pixels, rows top-down.
  std::vector<Color4B> pixels() const {
    // newImage hands over an image that the caller has to release, so the pixels are copied out
    // first. A result of pixels() is a snapshot and does not follow later stamps.
    Image* image = node->getCanvas()->newImage(true);
    std::vector<Color4B> out;
    const unsigned char* p = image->getData();
    for (int i = 0; i < kCanvas * kCanvas; ++i) out.emplace_back(p[i * 4], p[i * 4 + 1], p[i * 4 + 2], p[i * 4 + 3]);
    image->release();
    return out;
  }
  // The pixel at canvas column x and row y counted from the bottom.
  static Color4B at(const std::vector<Color4B>& px, int x, int y) { return px[(kCanvas - 1 - y) * kCanvas + x]; }
};

// Channels are turned into decimal text, because a byte written straight to a stream would print
// as a character.
std::string describe(Color4B c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}
}  // namespace

TEST(ScribbleNode, AStampCopiesTheTargetWhereTheBrushHasAlpha) {
  TestApp app;
  // Only the brush's left half is opaque.
  Painter painter("half-brush", gradient, [](int col, int) { return Color4B(255, 255, 255, col < kBrush / 2 ? 255 : 0); });
  ASSERT_NE(painter.node, nullptr);
  // The brush covers x 16 to 23 and y 26 to 33 here. Its opaque columns 0 to 3 land on x 16 to 19,
  // the block tested below.
  painter.stampAt(20, 30);
  const auto px = painter.pixels();
  int copied = 0;
  for (int y = 0; y < kCanvas; ++y)
    for (int x = 0; x < kCanvas; ++x) {
      const Color4B got = Painter::at(px, x, y);
      const bool underOpaqueHalf = x >= 16 && x < 20 && y >= 26 && y < 34;
      if (underOpaqueHalf) {
        // The canvas point (x, y) shows the target's own pixel (x, y).
        EXPECT_TRUE(colorsCloseWithAlpha(got, gradient(x, kCanvas - 1 - y), 1))
            << "at " << x << "," << y << " " << describe(got);
        ++copied;
      } else {
        EXPECT_EQ(got.a, 0) << "untouched at " << x << "," << y << " " << describe(got);
      }
    }
  EXPECT_EQ(copied, 4 * 8);
}

TEST(ScribbleNode, PointsOnTheEdgeAreStampedPointsOutsideAreSkippedWhole) {
  TestApp app;
  // Both edges belong to the canvas: 0 and 64 are stamped, although 63 is the last pixel. The
  // probes show that an outside point is skipped and not clipped: a stamp at x = -1 would cover x
  // -5 to 2, so pixel 1 would be painted if the overlap were drawn.
  struct Case {
    const char* what;
    Vec2 point;
    Vec2 probe;  // a canvas pixel the brush would cover
    bool stamped;
  } cases[] = {
      {"left edge", {0, 32}, {1, 32}, true},
      {"one point left of the canvas", {-1, 32}, {1, 32}, false},
      {"top edge", {32, kCanvas}, {32, kCanvas - 2}, true},
      {"one point above the canvas", {32, kCanvas + 1}, {32, kCanvas - 2}, false},
      {"right edge", {kCanvas, 10}, {kCanvas - 2, 10}, true},
      {"below the canvas", {10, -1}, {10, 1}, false},
  };
  for (const auto& c : cases) {
    // A fresh painter for each case starts with an empty canvas, so alpha at the probe can come
    // from this stamp alone.
    Painter painter(std::string("edge-") + c.what);
    painter.stampAt(c.point.x, c.point.y);
    const Color4B got = Painter::at(painter.pixels(), static_cast<int>(c.probe.x), static_cast<int>(c.probe.y));
    EXPECT_EQ(got.a, c.stamped ? 255 : 0) << c.what << " " << describe(got);
  }
}

TEST(ScribbleNode, EachBrushTypeMeetsTheCanvasByItsBlendFunction) {
  TestApp app;
  // Target: red at half alpha (premultiplied 128, 0, 0, 128); canvas: opaque blue.
  auto halfRed = [](int, int) { return Color4B(255, 0, 0, 128); };
  // With source alpha near one half, the premultiplied blend adds the source to half the canvas:
  // blue 127 and alpha 128 + 127 = 255. The alpha blend multiplies the source by its alpha once
  // more, so red drops to 64 and alpha to 64 + 127 = 191. Fade takes no colour from the target and
  // keeps about half of the blue; erase leaves nothing.
  struct Case {
    const char* what;
    Scribble::BrushType type;
    Color4B expected;
  } cases[] = {
      {"replace", Scribble::BrushType::Replace, {128, 0, 0, 128}},
      {"premultiplied blend", Scribble::BrushType::PremultipliedBlend, {128, 0, 127, 255}},
      {"alpha blend", Scribble::BrushType::AlphaBlend, {64, 0, 127, 191}},
      {"fade", Scribble::BrushType::Fade, {0, 0, 128, 128}},
      {"erase", Scribble::BrushType::Erase, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Painter painter(std::string("blend-") + c.what, halfRed);
    // The blue has to be laid down before the stamp, since four of the five types are told apart
    // by what they leave of it.
    painter.node->getCanvas()->clear(0, 0, 1, 1);
    // Changes the type and keeps the white brush texture set by Painter.
    painter.node->useBrush(c.type);
    painter.stampAt(32, 32);
    const auto px = painter.pixels();
    const Color4B got = Painter::at(px, 32, 32);
    EXPECT_TRUE(colorsCloseWithAlpha(got, c.expected, 2)) << c.what << ": " << describe(got);
    // The stamp covers 28 to 35 on both axes, so (5, 5) lies well outside it and has to stay
    // exactly blue.
    EXPECT_TRUE(colorsCloseWithAlpha(Painter::at(px, 5, 5), Color4B(0, 0, 255, 255), 0)) << c.what << " off the brush";
  }
}

TEST(ScribbleNode, SettingsStayWithTheirOwnPainter) {
  TestApp app;
  Painter first("own-first");
  Painter second("own-second");
  const GLProgram* a = first.node->getScribble()->getBrush()->getGLProgram();
  const GLProgram* b = second.node->getScribble()->getBrush()->getGLProgram();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b) << "each painter compiles a program of its own";
  // The name is made from the prefix and the scribble's address, so asking again with the same
  // scribble gives the key its program is cached under.
  const std::string name =
      ScribbleUtil::getInstance()->createUniqueGLProgramName("kScribbleShaderName", first.node->getScribble());
  EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram(name), a);

  // Changed on the first painter before either one paints, so a setting shared through a common
  // program would show up in the second painter's stamp. A rate of 0.25 leaves alpha 0.75 x 255,
  // about 191.
  first.node->setBrushSolid(false, 0.25f);
  first.stampAt(32, 32);
  second.stampAt(32, 32);
  EXPECT_TRUE(colorsCloseWithAlpha(Painter::at(first.pixels(), 32, 32), Color4B(0, 0, 0, 191), 2))
      << "not solid: black at alpha 1 - rate";
  EXPECT_TRUE(colorsCloseWithAlpha(Painter::at(second.pixels(), 32, 32), gradient(32, kCanvas - 1 - 32), 1))
      << "the other painter still reveals its target";
}

// A long session makes a painter per decoration scene: each one's program
// goes when the painter goes, from the cache and from GL.
TEST(ScribbleNode, APaintersProgramGoesWithThePainter) {
  constexpr int kPainters = 30;
  TestApp app;
  const size_t cachedBefore = GLProgramCache::getInstance()->size();
  for (int i = 0; i < kPainters; ++i) {
    // Both values are copied out of the inner block, because the scribble they come from is gone
    // when they are checked.
    GLuint glName = 0;
    std::string cacheName;
    {
      Painter painter("gone-" + std::to_string(i));
      Scribble* scribble = painter.node->getScribble();
      glName = scribble->getBrush()->getGLProgram()->getProgram();
      cacheName = ScribbleUtil::getInstance()->createUniqueGLProgramName("kScribbleShaderName", scribble);
      ASSERT_NE(GLProgramCache::getInstance()->getGLProgram(cacheName), nullptr) << "cached while painting";
      // Painting puts the program to use in GL, the state in which deleting it is deferred.
      painter.stampAt(32, 32);
    }
    // The frame's pool drain deletes the painter. GL keeps a deleted program
    // that is still in use until another one takes its place.
    app.tick();
    GLProgramCache::getInstance()->getGLProgram(kProgramTextureColor)->use();
    // A leftover entry could be mistaken for a later painter's: a new Scribble may be allocated at
    // the same address and would then get the same name.
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram(cacheName), nullptr) << "painter " << i;
    EXPECT_FALSE(glIsProgram(glName)) << "painter " << i << "'s program is still in GL";
  }
  // The total catches entries left under other names, which the lookups by cacheName would miss.
  EXPECT_EQ(GLProgramCache::getInstance()->size(), cachedBefore);
}

TEST(ScribbleNode, TargetsAreCachedByFileAndKeepTheirPlace) {
  TestApp app;
  const std::string file = "content/make/japanese/decoration/mayonnaise.png";
  ScribbleNode* painter = ScribbleNode::create(Size(440, 200));
  // With no place given, a target seen for the first time goes to the middle of the canvas: half
  // of 440 x 200 is (220, 100).
  painter->useTarget(file);
  Sprite* target = painter->getTargetFor(file);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(painter->getScribble()->getTarget(), target);
  EXPECT_EQ(target->getPosition(), Vec2(220, 100)) << "centred on the canvas";
  // The file is already known, so the same sprite is moved to the new place and no second one is
  // made.
  painter->useTarget(file, Vec2(10, 20));
  EXPECT_EQ(painter->getTargetFor(file), target);
  EXPECT_EQ(target->getPosition(), Vec2(10, 20));
  painter->useTarget(file);
  EXPECT_EQ(target->getPosition(), Vec2(10, 20)) << "the file alone keeps the place it had";

  // Another sprite of the same texture does not replace the target.
  Sprite* twin = Sprite::createWithTexture(target->getTexture());
  // Targets are compared by texture and not by sprite, so the call with the twin leaves the first
  // sprite in use.
  painter->useTarget(twin, Vec2(1, 1));
  EXPECT_EQ(painter->getScribble()->getTarget(), target);
}

TEST(ScribbleNode, BrushesNearScaleOneShareTheCachedTexture) {
  TestApp app;
  const std::string brush = "content/brush.png";
  ScribbleNode* painter = ScribbleNode::create(Size(32, 32));
  Texture2D* cached = TextureCache::getInstance()->addImage(brush);
  // A scale this close to 1 counts as unscaled. The limit lies somewhere between 0.0005 and 0.002
  // away from 1, as the next scale already makes a new texture.
  ASSERT_TRUE(painter->useBrush(brush, Scribble::BrushType::Replace, 1.0005f));
  EXPECT_EQ(painter->getScribble()->getBrush()->getTexture(), cached);
  ASSERT_TRUE(painter->useBrush(brush, Scribble::BrushType::Replace, 1.002f));
  EXPECT_NE(painter->getScribble()->getBrush()->getTexture(), cached) << "pre-scaled into a texture of its own";
  ASSERT_TRUE(painter->useBrush(brush, Scribble::BrushType::Replace, 2.0f));
  // The scaling is baked into the texture, so the brush sprite itself reports the doubled size: 24
  // points become 48.
  EXPECT_EQ(painter->getScribble()->getBrush()->getContentSize(), Size(48, 48));
  EXPECT_FALSE(painter->useBrush("", Scribble::BrushType::Replace, 1.0f));
}

TEST(ScribbleNode, AWholePictureReplacesTheStrokes) {
  TestApp app;
  const std::string file = "content/make/japanese/decoration/mayonnaise.png";
  RefPtr<ScribbleNode> painter = ScribbleNode::create(Size(440, 200));  // kept across the frame
  painter->getCanvas()->clear(1, 1, 1, 1);
  // The canvas has to be transparent again before the picture goes on, since a leftover white fill
  // would fail the alpha comparison wherever the picture is see-through.
  painter->getCanvas()->clear(0, 0, 0, 0);
  painter->paint(file);
  app.tick();
  Image* canvas = painter->getCanvas()->newImage(true);
  auto* picture = new Image();
  ASSERT_TRUE(picture->initWithImageFile(file));
  ASSERT_EQ(canvas->getWidth(), picture->getWidth());
  ASSERT_EQ(canvas->getHeight(), picture->getHeight());
  int off = 0, opaque = 0;
  // Starts at 3 and steps by 4, so it visits the alpha bytes alone. Both images have the same size
  // and row order, so an upside-down canvas would give differences.
  for (size_t i = 3; i < canvas->getDataLen(); i += 4) {
    if (std::abs(canvas->getData()[i] - picture->getData()[i]) > 2) ++off;
    if (picture->getData()[i] == 255) ++opaque;
  }
  EXPECT_EQ(off, 0) << "the canvas holds exactly the picture, upright";
  // Guards the check before it, which an entirely transparent picture would pass with an empty
  // canvas.
  EXPECT_GT(opaque, 1000);
  canvas->release();
  picture->release();
}

TEST(ScribbleUtil, SegmentPointsAlwaysEnd) {
  ScribbleUtil* util = ScribbleUtil::getInstance();
  // The length is cut to whole points and a point is placed while its distance is below that: 9.5
  // becomes 9, so 0, 3 and 6 fit and 9 does not. The distance is cut to a whole number after each
  // step: 0 + 1.5 gives 1, then 2.5 gives 2. A step that would not advance moves by one, which
  // keeps the walk finite.
  struct Case {
    const char* what;
    Vec2 to;
    float step;
    std::vector<float> distances;
  } cases[] = {
      {"length 10, step 3", {10, 0}, 3, {0, 3, 6, 9}},
      {"length 9.5, step 3", {9.5f, 0}, 3, {0, 3, 6}},
      {"length 2.9", {2.9f, 0}, 3, {0}},
      {"shorter than one point", {0.5f, 0}, 3, {}},
      {"step 0 walks one point at a time", {4, 0}, 0, {0, 1, 2, 3}},
      {"a negative step too", {3, 0}, -2, {0, 1, 2}},
      {"step 0.5", {3, 0}, 0.5f, {0, 1, 2}},
      {"step 1.5 rounds down each time", {5, 0}, 1.5f, {0, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    const auto points = util->interpolate(Vec2(0, 0), c.to, c.step);
    // The sizes have to match before the loop, which indexes the expected distances by the
    // result's count. Comparing x is enough, as the segments run along the x axis.
    ASSERT_EQ(points.size(), c.distances.size()) << c.what;
    for (size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i].x, c.distances[i], 1e-4) << c.what;
  }
  // The zigzag's strokes: 27 points down, 24 up.
  EXPECT_EQ(util->interpolate(Vec2(0, 0), Vec2(48, -94), 4).size(), 27u);
  // The length is about 95.7, cut to 95, and the distances 0, 4, up to 92 make 24 points. The
  // stroke before it is about 105.5 long, so its distances run to 104 and make 27.
  EXPECT_EQ(util->interpolate(Vec2(0, 0), Vec2(18, 94), 4).size(), 24u);
}

TEST(ScribbleNode, ANarrowBrushStillPaintsASegmentAndEnds) {
  TestApp app;
  ScribbleNode* painter = ScribbleNode::create(Size(kCanvas, kCanvas));
  painter->useTarget(Sprite::createWithTexture(makeTexture("narrow-target", kCanvas, kCanvas, gradient)));
  // Two pixels wide, so the stamps have to follow one another closely to leave no gap.
  Texture2D* thin = makeTexture("narrow-brush", 2, 2, [](int, int) { return Color4B(255, 255, 255, 255); });
  painter->getScribble()->setBrush(thin);
  Sprite* canvasPicture = painter->getCanvas()->getSprite();
  // With one stamp a point, the centres run from 10 to 29 and the brush reaches one pixel to the
  // left, so about 21 columns are painted. The end point 30 gets no stamp.
  painter->paint(canvasPicture->convertToWorldSpace(Vec2(10, 10)), canvasPicture->convertToWorldSpace(Vec2(30, 10)));
  Image* image = painter->getCanvas()->newImage(true);
  // Canvas row 10 from the bottom is image row 53 from the top, at four bytes a pixel.
  const unsigned char* row = image->getData() + static_cast<size_t>(kCanvas - 1 - 10) * kCanvas * 4;
  int painted = 0;
  for (int x = 0; x < kCanvas; ++x) painted += row[x * 4 + 3] > 0;
  image->release();
  EXPECT_GE(painted, 20) << "one stamp a point along the 20-point segment";
}

TEST(ScribbleUtil, NamesAreBoundedAndTheClockCountsMillisecondsIn64Bits) {
  ScribbleUtil* util = ScribbleUtil::getInstance();
  const std::string longPrefix(700, 'p');
  // The prefix comes first and alone fills the 511 characters before the terminator, so the
  // pointer is cut off. Names are therefore distinct only for prefixes that leave it room.
  const std::string name = util->createUniqueGLProgramName(longPrefix, util);
  EXPECT_EQ(name.size(), 511u) << "cut to the 512-byte buffer";
  // The pointer serves purely as an identity, so any two live objects will do here.
  const std::string a = util->createUniqueGLProgramName("kScribbleShaderName", &name);
  const std::string b = util->createUniqueGLProgramName("kScribbleShaderName", &longPrefix);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind("kScribbleShaderName", 0), 0u);

  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // Despite its name, the method gives milliseconds since the epoch: the value has to lie within
  // 1000 of the system clock read just before it.
  const int64_t clock = util->getCurrentTimeByMicroseconds();
  EXPECT_GT(clock, int64_t{1} << 31) << "today's milliseconds do not fit 32 bits";
  EXPECT_NEAR(static_cast<double>(clock), static_cast<double>(now), 1000.0);
}

TEST(ScribbleUtil, ColourOfAnImagePixelIsClamped) {
  auto* image = new Image();
  std::vector<unsigned char> data;
  // Red is 10 x column and green is 10 x row from the top, so a colour tells which pixel was read.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) data.insert(data.end(), {static_cast<unsigned char>(col * 10), static_cast<unsigned char>(row * 10), 0, 200});
  image->initWithRawData(data.data(), data.size(), 4, 4, 8, false);
  ScribbleUtil* util = ScribbleUtil::getInstance();
  // y counts upwards: y = 3.5 is row int(4 - 3.5) = 0, the top row.
  EXPECT_EQ(util->getColor(image, Vec2(2.5f, 3.5f)), Color4B(20, 0, 0, 200));
  // Column and row are clamped separately: (-5, -5) becomes column 0 and row 3, giving green 30,
  // and (99, 99) below becomes column 3 and row 0, giving red 30.
  EXPECT_EQ(util->getColor(image, Vec2(-5, -5)), Color4B(0, 30, 0, 200)) << "clamped to the bottom-left pixel";
  EXPECT_EQ(util->getColor(image, Vec2(99, 99)), Color4B(30, 0, 0, 200));
  image->release();
}
