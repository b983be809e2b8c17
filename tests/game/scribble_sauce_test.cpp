// The sauce painter on a real canvas: strokes by touch and by direct calls,
// read back pixel by pixel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Events.h"
#include "engine/scene/Scene.h"
#include "v2.0/ScribbleSauce.h"

using namespace engine;
using testing_support::TestApp;
using Phase = ScribbleSauce::touchType;

namespace {

// An opaque square brush of one colour, known to the texture cache.
Texture2D* brush(int side, Color4B color) {
  // The key holds the side and the three colour channels but not alpha. Two brushes that differ in
  // alpha alone would share a texture, so callers pass opaque colours.
  std::string key = "test/brush_" + std::to_string(side) + "_" + std::to_string(color.r) + "_" +
                    std::to_string(color.g) + "_" + std::to_string(color.b) + ".png";
  if (Texture2D* known = TextureCache::getInstance()->getTextureForKey(key)) return known;
  std::vector<unsigned char> pixels;
  for (int i = 0; i < side * side; ++i) {
    pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
  }
  RefPtr<Image> image(new Image());
  // new leaves a count of one and RefPtr adds its own. Dropping the first makes the RefPtr the
  // sole owner, so the image goes when the function returns.
  image->release();
  image->initWithRawData(pixels.data(), pixels.size(), side, side, 8);
  return TextureCache::getInstance()->addImage(image.get(), key);
}

// The canvas read back; pixels addressed in the painter's own points
// (origin bottom left).
struct Canvas {
  RefPtr<Image> image;
  // The point has to lie on the canvas, as nothing is checked here. On the 80-point canvas, y = 0
  // reads image row 79 and y = 79 reads row 0.
  Color4B at(int x, int y) const {
    const int row = image->getHeight() - 1 - y;  // newImage gives rows top-down
    const unsigned char* p = image->getData() + (static_cast<size_t>(row) * image->getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // Counts pixels with alpha above 200, so faint traces do not register. Tests use it to show that
  // a canvas holds no solid paint.
  int opaqueCount() const {
    int n = 0;
    for (size_t i = 3; i < image->getDataLen(); i += 4) n += image->getData()[i] > 200 ? 1 : 0;
    return n;
  }
};

// Puts a 120 x 80 painter into a running scene and logs the phases it reports. The scene keeps the
// painter alive as its child, so unlike a loose node it may be used across frames.
struct PainterFixture : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  ScribbleSauce* painter = nullptr;
  std::vector<Phase> phases;
  // Where the painter's origin sits in the world.
  const Vec2 origin{100, 200};

  void SetUp() override {
    scene = Scene::create();
    app.director()->runWithScene(scene);
    painter = ScribbleSauce::create(Size(120, 80));
    ASSERT_NE(painter, nullptr);
    painter->setPosition(origin);
    scene->addChild(painter, 1);
    painter->touchCallback = [this](Touch*, Phase phase) { phases.push_back(phase); };
    // One frame lets the scene become the running one before touches are sent to it.
    app.tick();
  }

  // Gives a snapshot of the canvas, so a test has to read again after further painting.
  Canvas read() {
    Image* image = painter->getCanvas()->newImage(true);
    RefPtr<Image> held(image);
    image->release();
    return Canvas{held};
  }

  // Adding the origin is enough because the painter is a direct child of an unscaled scene.
  Vec2 world(float x, float y) const { return origin + Vec2(x, y); }
};

}  // namespace

TEST(ScribbleInterpolate, StampPointsStopBeforeTheEnd) {
  // The end point gets no stamp: length 3 with step 3 gives just the start. The length is cut to
  // whole points first, so 3.5 gives the same result and 0.5 gives nothing.
  struct Case {
    float length;
    float step;
    std::vector<float> distances;
  } cases[] = {
      {10, 3, {0, 3, 6, 9}},
      {9.5f, 3, {0, 3, 6}},
      {2.9f, 3, {0}},
      {3, 3, {0}},
      {3.5f, 3, {0}},
      {0.5f, 3, {}},
      {4, 0, {0, 1, 2, 3}},     // a step that would never advance moves by one
      {4, 0.5f, {0, 1, 2, 3}},
      {4, -2, {0, 1, 2, 3}},
  };
  const Vec2 from(5, 7);
  const Vec2 direction(1, 0);
  for (const auto& c : cases) {
    auto points = ScribbleSauce::interpolate(from, from + direction * c.length, c.step);
    ASSERT_EQ(points.size(), c.distances.size()) << "length " << c.length << " step " << c.step;
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].distance(from), c.distances[i], 1e-3) << "length " << c.length << " point " << i;
    }
  }
  // Along a slant the points lie on the segment.
  auto slanted = ScribbleSauce::interpolate(from, from + Vec2(6, 8), 3);
  // The slant is 6-8-10, so its direction is (0.6, 0.8). The third point lies at distance 6, which
  // is (3.6, 4.8) from the start.
  ASSERT_EQ(slanted.size(), 4u);
  EXPECT_NEAR(slanted[2].x, from.x + 3.6f, 1e-3);
  EXPECT_NEAR(slanted[2].y, from.y + 4.8f, 1e-3);
}

TEST_F(PainterFixture, ADragPaintsItsPathOnTheCanvasAndNothingElse) {
  painter->setBrush(brush(6, Color4B(200, 40, 20, 255)));
  painter->setDrawing(true);
  app.touchDown(world(20, 40));
  app.touchMove(world(50, 40));
  app.touchMove(world(80, 40));
  app.touchUp(world(80, 40));
  Canvas canvas = read();
  // The brush is 6 wide and reaches 3 to either side, so x = 18 is already covered by the first
  // stamp at 20. The stroke thus begins at the touch-down point, not at the first move.
  for (int x = 18; x <= 80; x += 4) {
    EXPECT_GT(canvas.at(x, 40).a, 200) << "on the stroke at x " << x;
  }
  EXPECT_EQ(canvas.at(20, 60).a, 0) << "above the stroke";
  EXPECT_EQ(canvas.at(100, 40).a, 0) << "beyond its end";
  EXPECT_EQ(canvas.at(10, 40).a, 0) << "before its start";
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::Began, Phase::Moved, Phase::Moved, Phase::Ended}));
}

TEST_F(PainterFixture, ATapPaintsOnlyWithTouchBeginPainting) {
  painter->setBrush(brush(6, Color4B(200, 40, 20, 255)));
  painter->setDrawing(true);
  app.tap(world(30, 30));
  // The blank canvas matters for the next step: the second tap hits the same spot, so paint found
  // there comes from the changed setting.
  EXPECT_EQ(read().opaqueCount(), 0);
  painter->setTouchBeginEnable(true);
  app.tap(world(30, 30));
  EXPECT_GT(read().at(30, 30).a, 200);
}

TEST_F(PainterFixture, AMoveShorterThanAPointReportsButPaintsNothing) {
  painter->setBrush(brush(6, Color4B(200, 40, 20, 255)));
  painter->setDrawing(true);
  app.touchDown(world(30, 30));
  // Half a point is cut to length 0, so interpolate returns no stamp points. Drawing is on and a
  // brush is set, so the move is still reported.
  app.touchMove(world(30.5f, 30));
  app.touchUp(world(30.5f, 30));
  EXPECT_EQ(read().opaqueCount(), 0);
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::Began, Phase::Moved, Phase::Ended}));
}

TEST_F(PainterFixture, WithDrawingOffOrNoBrushMovesAreNeitherReportedNorPainted) {
  // No brush yet, drawing on.
  painter->setDrawing(true);
  // Drawing alone is not enough: without a brush the four moves are dropped, and the log gets just
  // Began and Ended.
  app.drag(world(10, 10), world(90, 10), 4);
  // Brush, drawing off; a cancelled touch too.
  painter->setBrush(brush(6, Color4B(200, 40, 20, 255)));
  painter->setDrawing(false);
  app.drag(world(10, 20), world(90, 20), 4);
  app.touchDown(world(10, 30));
  app.touchCancel(world(10, 30));
  EXPECT_EQ(read().opaqueCount(), 0);
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::Began, Phase::Ended, Phase::Began, Phase::Ended, Phase::Began,
                                        Phase::Cancelled}));
}

TEST_F(PainterFixture, OtherListenersStillReceiveTheTouch) {
  int belowBegan = 0;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch*, Event*) {
    ++belowBegan;
    return true;
  };
  Node* back = Node::create();
  // Placed behind the painter, so this listener is reached after it. A painter that swallowed the
  // touch would leave the count at 0.
  scene->addChild(back, -10);
  app.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, back);
  app.tap(world(30, 30));
  EXPECT_EQ(belowBegan, 1);
  EXPECT_EQ(phases.front(), Phase::Began);
}

TEST_F(PainterFixture, DirectCallsPaintWithDrawingOffAndTheListFormTints) {
  painter->setBrush(brush(4, Color4B(255, 255, 255, 255)));
  // Drawing is left off in this test, as it governs touches and not direct calls. Colour and scale
  // are set before both calls, so the two forms differ in whether they apply them.
  painter->setDrawColor(Color3B(0, 255, 0));
  painter->setBrushScale(2.0f);
  painter->paint(world(20, 20));  // plain: white, 4 points wide
  painter->paint(world(60, 20), world(90, 20));
  Canvas canvas = read();
  Color4B plain = canvas.at(20, 20);
  EXPECT_GT(plain.r, 240);
  EXPECT_GT(plain.a, 240);
  // A plain 4-point stamp at 20 covers 18 to 21. Scaled by 2 it would cover 16 to 23 and reach
  // this pixel, as the list form does at (60, 23) below.
  EXPECT_EQ(canvas.at(23, 20).a, 0) << "the plain stamp is not scaled";
  Color4B tinted = canvas.at(61, 20);
  EXPECT_LT(tinted.r, 15);
  EXPECT_GT(tinted.g, 240);
  EXPECT_GT(canvas.at(60, 23).a, 240) << "the list form scales the stamp";
}

TEST_F(PainterFixture, AStampPartlyOffTheCanvasKeepsTheRestAndResetEmptiesIt) {
  painter->setBrush(brush(10, Color4B(200, 40, 20, 255)));
  // Centred on the corner, the stamp covers -5 to 4 on both axes. The part from 0 to 4 is kept,
  // and (8, 8) lies beyond it.
  painter->paint(world(0, 0));
  Canvas corner = read();
  EXPECT_GT(corner.at(2, 2).a, 200);
  EXPECT_EQ(corner.at(8, 8).a, 0);

  painter->reset();
  EXPECT_EQ(read().opaqueCount(), 0);
  // The brush is not set again, so this also shows that a reset clears the canvas and keeps the
  // brush.
  painter->paint(world(40, 40), world(60, 40));
  EXPECT_GT(read().at(50, 40).a, 200) << "painting goes on after a reset";
}

TEST_F(PainterFixture, TheCanvasShowsWhereThePainterSits) {
  painter->setBrush(brush(8, Color4B(200, 40, 20, 255)));
  painter->paint(world(30, 30), world(60, 30));
  app.tick();
  // Reading the canvas cannot show where it is drawn, so this takes the frame itself at (140,
  // 230), which is canvas point (40, 30) on the stroke. High red with low green tells the brush
  // colour from a white or grey background.
  Color4B onScreen = app.screenPixel(static_cast<int>(origin.x) + 40, static_cast<int>(origin.y) + 30);
  EXPECT_GT(onScreen.r, 150);
  EXPECT_LT(onScreen.g, 80);
}
