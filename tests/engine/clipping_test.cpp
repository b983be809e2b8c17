/*
 * Renders small scenes and compares single pixels with expected colours to check stencil clipping
 * and shape drawing. The fixture sets up an app with a scene; a test adds nodes to it, takes the
 * screen's pixels and passes them with a list of probes to expectProbes, which reads them through
 * screen(). Render textures are read back through at() instead, which counts rows from the top and
 * keeps alpha. Cases looping over one scene remove their nodes before the next case, so that a
 * pixel shows only the current one. Search paths and the texture cache outlive a test, so TearDown
 * resets them.
 */
#include <gtest/gtest.h>

#include "PictureHelpers.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "TestApp.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using testing_support::colorsCloseWithAlpha;
using testing_support::TestApp;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kYellow(255, 255, 0, 255);
// Also the expected colour wherever nothing was drawn or a clip cut the drawing away.
const Color4B kBlack(0, 0, 0, 255);

// Takes y counted from the bottom, as node positions are, while the image stores its top row
// first, hence the flip: in an image 960 rows high, y = 20 reads row 939. Alpha is reported as 255
// whatever the image holds, so expected screen colours must be opaque. Coordinates are not
// range-checked.
Color4B screen(Image* img, int x, int y) {
  if (!img) {
    ADD_FAILURE() << "no screen pixels";
    return {};
  }
  const unsigned char* p = img->getData() + ((img->getHeight() - 1 - y) * img->getWidth() + x) * 4;
  return Color4B(p[0], p[1], p[2], 255);
}

// RGBA of an image row counted from the top.
Color4B at(const Image* img, int col, int row) {
  // ADD_FAILURE marks the test failed but does not stop it, so a value still has to be returned.
  if (!img) {
    ADD_FAILURE() << "no image";
    return {};
  }
  const unsigned char* p = img->getData() + (static_cast<size_t>(row) * img->getWidth() + col) * 4;
  return Color4B(p[0], p[1], p[2], p[3]);
}

// std::to_string prints the channels as numbers; streaming byte-sized channels directly would
// print characters.
std::string str(const Color4B& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

// A point in screen coordinates, y upwards, and the opaque colour expected there.
struct Probe {
  int x, y;
  Color4B want;
};

// The position is relative to the parent: -100, -100 with size 200 x 200 spans -100 to 100 both
// ways, centred on the parent's origin.
LayerColor* square(Color4B c, float x, float y, float w, float h) {
  LayerColor* l = LayerColor::create(c, w, h);
  l->setPosition(x, y);
  return l;
}

// Centred on its own origin, so as a stencil it sits at the position of the clipping node that
// uses it.
DrawNode* disc(float radius) {
  DrawNode* d = DrawNode::create();
  d->drawDot(Vec2::ZERO, radius, Color4F(1, 1, 1, 1));
  return d;
}

// Takes two opposite corners, not a corner and a size.
DrawNode* rect(Vec2 from, Vec2 to) {
  DrawNode* d = DrawNode::create();
  d->drawSolidRect(from, to, Color4F(1, 1, 1, 1));
  return d;
}

class ClippingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::scratchDir("clipping");
    // Has to be read before addSearchPath, or TearDown would restore a list that still contains
    // the scratch directory.
    savedPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(dir, true);
    scene = Scene::create();
    app.director()->runWithScene(scene);
    // Runs a frame before the test body. StencilEntersAndExitsWithTheClippingNode relies on the
    // scene already running, since it expects a stencil to run as soon as its clipping node is
    // added.
    app.tick();
  }
  void TearDown() override {
    FileUtils::getInstance()->setSearchPaths(savedPaths);
    TextureCache::getInstance()->removeAllTextures();
  }
  // Uses EXPECT rather than ASSERT, so one run reports each wrong probe. The text in what names
  // the case, as several cases share the same coordinates.
  void expectProbes(Image* img, const std::vector<Probe>& probes, const std::string& what) {
    for (const Probe& p : probes) {
      Color4B got = screen(img, p.x, p.y);
      EXPECT_TRUE(colorsCloseWithAlpha(got, p.want)) << what << " at " << p.x << "," << p.y << ": got " << str(got) << " want "
                                      << str(p.want);
    }
  }

  TestApp app;
  Scene* scene = nullptr;
  std::string dir;
  std::vector<std::string> savedPaths;
};

// Draws its content into a render texture from inside the scene's visit, as
// pictures of parts of the scene are made while a clipping node is drawing.
struct PaintIntoTexture : Node {
  // Plain pointers that nothing here retains: both objects must stay alive until the frame that
  // visits this node.
  RenderTexture* target = nullptr;
  Node* content = nullptr;
  static PaintIntoTexture* make(RenderTexture* t, Node* c) {
    auto* p = createObject<PaintIntoTexture>();
    p->target = t;
    p->content = c;
    return p;
  }
  // The content is visited without the parent's matrix, so its positions are texture coordinates
  // and do not shift with the clipping node around it. begin and end enclose just that visit; the
  // node's own visit follows on the outer target.
  void visit(Renderer* r, const Mat4& parent, uint32_t flags) override {
    target->beginWithClear(0, 0, 0, 0, 1, 0);
    content->visit();
    target->end();
    Node::visit(r, parent, flags);
  }
};

}  // namespace

TEST_F(ClippingTest, CircleStencilClipsASquareInsideOrOutside) {
  struct Case {
    const char* name;
    bool withStencil;
    bool inverted;
    // With radius 50, nearEdgeInside lies 45 from the centre and nearEdgeOutside 55. The corner at
    // (-90, 90) is about 127 away, outside the disc yet inside the red square, which reaches 100.
    // Without a stencil nothing shows, and inverting that shows everything.
    Color4B centre, nearEdgeInside, nearEdgeOutside, corner;
  } cases[] = {
      {"clipped", true, false, kRed, kRed, kBlack, kBlack},
      {"inverted", true, true, kBlack, kBlack, kRed, kRed},
      {"no stencil", false, false, kBlack, kBlack, kBlack, kBlack},
      {"no stencil inverted", false, true, kRed, kRed, kRed, kRed},
  };
  for (const Case& c : cases) {
    ClippingNode* clip = c.withStencil ? ClippingNode::create(disc(50)) : ClippingNode::create();
    ASSERT_NE(clip, nullptr);
    // 1.0 is the threshold that applies no alpha test, so the disc counts by its shape alone.
    EXPECT_EQ(clip->getAlphaThreshold(), 1.0f);
    clip->setInverted(c.inverted);
    clip->setPosition(320, 480);
    clip->addChild(square(kRed, -100, -100, 200, 200));
    scene->addChild(clip);
    // Drawn after the clipping node: the stencil test is off again.
    LayerColor* after = square(kGreen, 0, 0, 40, 40);
    scene->addChild(after);
    Image* img = app.screenPixels();
    // The point 150 to the right lies beyond the red square and stays black in each case, inverted
    // ones included.
    expectProbes(img, {{320, 480, c.centre}, {320 + 45, 480, c.nearEdgeInside}, {320 + 55, 480, c.nearEdgeOutside},
                       {320 - 90, 480 + 90, c.corner}, {320 + 150, 480, kBlack}, {20, 20, kGreen}},
                 c.name);
    if (c.withStencil && !c.inverted) app.saveScreenshot("clipping_circle.png");
    if (c.withStencil && c.inverted) app.saveScreenshot("clipping_circle_inverted.png");
    // Both nodes go before the next case, whose probes would otherwise read leftovers, such as red
    // under an expected black.
    clip->removeFromParent();
    after->removeFromParent();
  }
}

TEST_F(ClippingTest, AlphaThresholdDecidesWhichStencilTexelsCount) {
  // 8 x 8 stencil picture: left half opaque, top-right alpha 100, bottom-right alpha 0.
  std::vector<Color4B> px;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      px.push_back(x < 4 ? Color4B(255, 255, 255, 255) : Color4B(255, 255, 255, y < 4 ? 100 : 0));
  Image image;
  // Hands the vector over as raw bytes, 64 pixels x 4 = 256, which requires Color4B to be exactly
  // four bytes in r, g, b, a order.
  ASSERT_TRUE(image.initWithRawData(&px[0].r, px.size() * 4, 8, 8, 8));
  // Written into the scratch directory, which SetUp put on the search path, so Sprite::create
  // finds it by its bare name. The path is joined without a separator, so dir must end with one.
  ASSERT_TRUE(image.saveToFile(dir + "mask.png", false));

  // Alpha 100 is 100 / 255 = 0.39: it fails at 0.5 and passes at 0.2. At 0.0 the texels with alpha
  // 0 are still cut, so alpha has to be greater than the threshold, not equal to it.
  struct Case {
    float threshold;
    bool left, topRight, bottomRight;
  } cases[] = {
      {1.0f, true, true, true},  // no alpha test: the whole quad
      {0.5f, true, false, false},
      {0.2f, true, true, false},
      {0.0f, true, true, false},
  };
  for (const Case& c : cases) {
    Sprite* mask = Sprite::create("mask.png");
    ASSERT_NE(mask, nullptr);
    // Nearest filtering keeps each texel a hard-edged block of 20 x 20 pixels; smoothing would
    // blend alpha 255, 100 and 0 along the borders.
    mask->getTexture()->setAliasTexParameters();
    mask->setScale(20);  // 160 x 160 around the clipping node's origin
    ClippingNode* clip = ClippingNode::create(mask);
    clip->setAlphaThreshold(c.threshold);
    clip->setPosition(320, 480);
    clip->addChild(square(kGreen, -150, -150, 300, 300));
    scene->addChild(clip);
    Image* img = app.screenPixels();
    auto want = [](bool on) { return on ? kGreen : kBlack; };
    // The mask reaches 80 from the centre and the green square 150, so the point 120 to the left
    // is black even when the whole quad counts.
    expectProbes(img, {{320 - 40, 480, want(c.left)}, {320 + 40, 480 + 40, want(c.topRight)},
                       {320 + 40, 480 - 40, want(c.bottomRight)}, {320 - 120, 480, kBlack}},
                 "threshold " + std::to_string(c.threshold));
    EXPECT_EQ(mask->getGLProgram(), nullptr) << "the stencil's own program comes back";
    if (c.threshold == 0.5f) app.saveScreenshot("clipping_alpha_threshold.png");
    clip->removeFromParent();
  }
}

TEST_F(ClippingTest, NestedClippingShowsTheIntersectionAndRestoresTheOuterClip) {
  // Outer: the left half of a 200 x 200 area; inner: its top half.
  ClippingNode* outer = ClippingNode::create(rect(Vec2(-100, -100), Vec2(0, 100)));
  ClippingNode* inner = ClippingNode::create(rect(Vec2(-100, 0), Vec2(100, 100)));
  inner->addChild(square(kBlue, -100, -100, 200, 200));
  outer->addChild(inner);
  // After the inner clipping node, still inside the outer one.
  outer->addChild(square(kYellow, -100, -100, 200, 40), 1);
  outer->setPosition(320, 480);
  scene->addChild(outer);
  Image* img = app.screenPixels();
  // The blue square fills the whole area, so black at the first four points can only come from
  // clipping. The yellow strip covers y 380 to 420, which keeps it clear of the probes at 440.
  expectProbes(img,
               {{270, 530, kBlue},     // top-left: both
                {370, 530, kBlack},    // top-right: inner only
                {270, 440, kBlack},    // bottom-left: outer only
                {370, 440, kBlack},    // bottom-right: neither
                {270, 390, kYellow},   // yellow strip, left part
                {370, 390, kBlack}},   // yellow strip, right part: cut by the outer clip
               "nested");
  app.saveScreenshot("clipping_nested.png");

  // An inverted inner clip inside a plain outer one: the left half minus the top half.
  inner->setInverted(true);
  img = app.screenPixels();
  // Blue moves to (270, 440), outside the inner shape but inside the outer one; (370, 440) stays
  // black because inverting the inner clip must not undo the outer.
  expectProbes(img, {{270, 530, kBlack}, {270, 440, kBlue}, {370, 440, kBlack}}, "nested inverted");
}

TEST_F(ClippingTest, ClipsInsideRenderTexturesWithTheirOwnStencil) {
  // The red square covers the full 100 x 100 texture while the disc reaches 20 from its middle.
  // The point (5, 5) is about 64 away, so it is red only if clipping fails.
  auto makeClip = [] {
    ClippingNode* clip = ClippingNode::create(disc(20));
    clip->setPosition(50, 50);
    clip->addChild(square(kRed, -50, -50, 100, 100));
    return clip;
  };
  RenderTexture* withStencil = RenderTexture::create(100, 100, Texture2D::PixelFormat::RGBA8888,
                                                     GL_DEPTH24_STENCIL8_OES);
  ASSERT_NE(withStencil, nullptr);
  ClippingNode* clip = makeClip();
  withStencil->beginWithClear(0, 0, 0, 0, 1, 0);
  clip->visit();
  withStencil->end();
  Image* img = withStencil->newImage();
  ASSERT_NE(img, nullptr);
  EXPECT_TRUE(colorsCloseWithAlpha(at(img, 50, 50), kRed)) << str(at(img, 50, 50));
  EXPECT_TRUE(colorsCloseWithAlpha(at(img, 5, 5), Color4B(0, 0, 0, 0))) << str(at(img, 5, 5));
  img->release();

  // Drawn into a texture while a clipping node of the screen is active: the
  // texture's stencil starts from its own first bit.
  RenderTexture* nested = RenderTexture::create(100, 100, Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8_OES);
  ClippingNode* screenClip = ClippingNode::create(rect(Vec2(0, 0), Vec2(300, 300)));
  Node* content = Node::create();
  content->addChild(makeClip());
  content->addChild(square(kGreen, 0, 0, 10, 10));  // unclipped, in the texture's corner
  // Added before the green square, so the texture is painted first and the square then shows
  // whether the screen's clip survived.
  screenClip->addChild(PaintIntoTexture::make(nested, content));
  screenClip->addChild(square(kGreen, 0, 0, 400, 400));
  scene->addChild(screenClip);
  // Must come before newImage: the texture is painted during this frame's visit.
  Image* shot = app.screenPixels();
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 150, 150), kGreen));
  EXPECT_TRUE(colorsCloseWithAlpha(screen(shot, 350, 150), kBlack)) << "the screen clip still clips after the texture was drawn";
  img = nested->newImage();
  EXPECT_TRUE(colorsCloseWithAlpha(at(img, 50, 50), kRed)) << str(at(img, 50, 50));
  EXPECT_TRUE(colorsCloseWithAlpha(at(img, 5, 5), Color4B(0, 0, 0, 0))) << str(at(img, 5, 5));
  // Row 95 from the top is y = 4 from the bottom, inside the 10 x 10 square at the texture's
  // origin.
  EXPECT_TRUE(colorsCloseWithAlpha(at(img, 5, 95), kGreen)) << "the screen's stencil test stays out of the texture";
  img->release();
  screenClip->removeFromParent();

  // No stencil buffer: logged, children drawn unclipped.
  RenderTexture* plain = RenderTexture::create(100, 100);
  clip = makeClip();
  app.log().clear();
  // Two passes, so a message repeated on each draw would count 2 and exceed the limit.
  for (int i = 0; i < 2; ++i) {
    plain->beginWithClear(0, 0, 0, 0);
    clip->visit();
    plain->end();
  }
  EXPECT_LE(app.log().count("clipping node: the target has no stencil buffer"), 1);
  img = plain->newImage();
  EXPECT_TRUE(colorsCloseWithAlpha(at(img, 5, 5), kRed)) << str(at(img, 5, 5));
  img->release();
}

// The stencil is not added as a child, so the clipping node itself has to pass on entering and
// leaving, also when setStencil swaps stencils while it is running.
TEST_F(ClippingTest, StencilEntersAndExitsWithTheClippingNode) {
  Node* first = disc(10);
  Node* second = disc(10);
  ClippingNode* clip = ClippingNode::create(first);
  EXPECT_EQ(clip->getStencil(), first);
  EXPECT_FALSE(first->isRunning());
  scene->addChild(clip);
  EXPECT_TRUE(first->isRunning());
  clip->setStencil(second);
  EXPECT_FALSE(first->isRunning());
  EXPECT_TRUE(second->isRunning());
  clip->removeFromParent();
  EXPECT_FALSE(second->isRunning());
}

TEST_F(ClippingTest, DrawNodeShapesCoverTheirArea) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*draw)(DrawNode*);
    std::vector<Probe> probes;
  } cases[] = {
      {"solid rect", [](DrawNode* d) { d->drawSolidRect(Vec2(10, 10), Vec2(60, 40), Color4F(1, 0, 0, 1)); },
       {{30, 20, kRed}, {58, 38, kRed}, {62, 20, kBlack}, {30, 42, kBlack}}},
      {"dot", [](DrawNode* d) { d->drawDot(Vec2(100, 100), 20, Color4F(0, 1, 0, 1)); },
       {{100, 100, kGreen}, {100, 117, kGreen}, {100, 123, kBlack}, {116, 116, kBlack}}},
      {"solid circle", [](DrawNode* d) { d->drawSolidCircle(Vec2(100, 300), 30, 0, 48, Color4F(0, 0, 1, 1)); },
       {{125, 300, kBlue}, {100, 333, kBlack}}},
      {"segment", [](DrawNode* d) { d->drawSegment(Vec2(200, 100), Vec2(300, 100), 5, Color4F(1, 1, 0, 1)); },
       {{250, 103, kYellow}, {250, 108, kBlack}, {303, 100, kYellow}, {193, 100, kBlack}}},
      {"triangle poly",
       [](DrawNode* d) {
         const Vec2 v[] = {{400, 100}, {500, 100}, {450, 200}};
         d->drawSolidPoly(v, 3, Color4F(1, 0, 0, 1));
       },
       {{450, 130, kRed}, {420, 180, kBlack}}},
      {"poly with border",
       [](DrawNode* d) {
         const Vec2 v[] = {{400, 300}, {500, 300}, {500, 400}, {400, 400}};
         d->drawSolidPoly(v, 4, Color4F(0, 0, 1, 1), 6, Color4F(1, 1, 0, 1));
       },
       {{450, 350, kBlue}, {450, 301, kYellow}, {450, 296, kBlack}}},
      {"rect outline", [](DrawNode* d) { d->drawRect(Vec2(10, 500), Vec2(110, 600), Color4F(0, 1, 0, 1)); },
       {{60, 550, kBlack}, {60, 520, kBlack}}},
      {"cleared", [](DrawNode* d) {
         d->drawSolidRect(Vec2(0, 0), Vec2(640, 960), Color4F(1, 1, 1, 1));
         d->clear();
       },
       {{320, 480, kBlack}}},
  };
  for (const Case& c : cases) {
    DrawNode* d = DrawNode::create();
    c.draw(d);
    scene->addChild(d);
    Image* img = app.screenPixels();
    expectProbes(img, c.probes, c.name);
    if (std::string(c.name) == "rect outline") {
      // The 1-point line of the bottom edge lights some pixel around y = 500.
      bool lit = false;
      // Which pixel row a thin line lands on depends on rasterisation, so a lit pixel in any of
      // five rows is enough.
      for (int y = 498; y <= 502; ++y) lit |= screen(img, 60, y).g > 100;
      EXPECT_TRUE(lit);
    }
    d->removeFromParent();
  }

  DrawNode* faded = DrawNode::create();
  faded->drawSolidRect(Vec2(0, 0), Vec2(50, 50), Color4F(1, 1, 1, 1));
  faded->setOpacity(128);
  scene->addChild(faded);
  // White at opacity 128 over black gives 255 x 128 / 255 = 128; the alpha of 255 comes from
  // screen().
  EXPECT_TRUE(colorsCloseWithAlpha(screen(app.screenPixels(), 25, 25), Color4B(128, 128, 128, 255)));
}
