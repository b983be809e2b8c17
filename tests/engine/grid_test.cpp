/*
 * Tests grid effects: a NodeGrid draws its children into a texture, and an active grid then draws
 * that texture back as a mesh whose vertices an action moves. Picture tests take a reference
 * screen without a grid and compare it with the screen drawn through one, at rest or bent. Small
 * nodes paint the pictures: a checkerboard, and stencil masks that show whether the capture has a
 * stencil buffer of its own. The other tests check vertices, tiles, mesh limits, shuffled tile
 * order and page curl by numbers alone.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "TestApp.h"
#include "engine/actions/Actions.h"
#include "engine/actions/GridActions.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Grid.h"
#include "engine/scene/Scene.h"

using namespace engine;
using testing_support::TestApp;

namespace {

constexpr int W = 320, H = 480;

void quad(Renderer* r, const Mat4& t, Rect rc, Color4B c) {
  V3F_C4B_T2F_Quad q{};
  q.bl.vertices = {rc.getMinX(), rc.getMinY(), 0};
  q.br.vertices = {rc.getMaxX(), rc.getMinY(), 0};
  q.tl.vertices = {rc.getMinX(), rc.getMaxY(), 0};
  q.tr.vertices = {rc.getMaxX(), rc.getMaxY(), 0};
  q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = c;
  r->drawQuad(q, t, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
}

// A checkerboard of 40-point cells over the screen: every bend shows.
struct Checker : Node {
  static Checker* make() { return createObject<Checker>(); }
  void draw(Renderer* r, const Mat4& t, uint32_t) override {
    for (int y = 0; y < H; y += 40)
      for (int x = 0; x < W; x += 40)
        quad(r, t, Rect(float(x), float(y), 40, 40),
             ((x + y) / 40) % 2 ? Color4B(230, 120, 20, 255) : Color4B(20, 90, 200, 255));
  }
};

// Draws a colour only where its stencil mask (the left half) lets it.
struct StencilClip : Node {
  static StencilClip* make() { return createObject<StencilClip>(); }
  void draw(Renderer* r, const Mat4& t, uint32_t) override {
    // The stencil is cleared here, in whichever framebuffer is bound when the command runs. Under
    // an active grid that is the capture, so the node works there only if the capture has stencil
    // bits. GL_REPLACE in all three places writes the mark whatever the tests say.
    r->drawCustom([] {
      glEnable(GL_STENCIL_TEST);
      glStencilMask(0xFF);
      glClearStencil(0);
      glClear(GL_STENCIL_BUFFER_BIT);
      glStencilFunc(GL_ALWAYS, 1, 0xFF);
      glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    });
    quad(r, t, Rect(0, 0, W / 2.0f, H), Color4B::WHITE);
    r->drawCustom([] {
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glStencilFunc(GL_EQUAL, 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    });
    quad(r, t, Rect(0, 0, W, H), Color4B(40, 200, 60, 255));
    r->drawCustom([] { glDisable(GL_STENCIL_TEST); });
  }
};

// Masks everything drawn after it (its later siblings) to the bottom half of the screen.
struct OuterMask : Node {
  // The stencil test stays on when this node has drawn. An Unmask node must come later in the draw
  // order, or the clipping spreads over whatever follows.
  static OuterMask* make() { return createObject<OuterMask>(); }
  void draw(Renderer* r, const Mat4& t, uint32_t) override {
    r->drawCustom([] {
      glEnable(GL_STENCIL_TEST);
      glStencilMask(0xFF);
      glClearStencil(0);
      glClear(GL_STENCIL_BUFFER_BIT);
      glStencilFunc(GL_ALWAYS, 1, 0xFF);
      glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    });
    quad(r, t, Rect(0, 0, W, H / 2.0f), Color4B::WHITE);
    r->drawCustom([] {
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glStencilFunc(GL_EQUAL, 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    });
  }
};

struct Unmask : Node {
  static Unmask* make() { return createObject<Unmask>(); }
  void draw(Renderer* r, const Mat4&, uint32_t) override {
    r->drawCustom([] { glDisable(GL_STENCIL_TEST); });
  }
};

using Pixels = std::vector<unsigned char>;

int maxDifference(const Pixels& a, const Pixels& b) {
  // 256 is above the largest byte difference of 255, so pictures of unequal size fail the limits
  // used here.
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

// Share of pixels that differ by more than a little in some channel.
double changedShare(const Pixels& a, const Pixels& b) {
  if (a.size() != b.size() || a.empty()) return 1;
  // A pixel counts once, at its first colour channel off by more than 16; alpha is left out. At
  // 320 x 480 a share of 0.02 is 3072 of 153600 pixels.
  size_t changed = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(a[i + c]) - int(b[i + c])) > 16) {
        ++changed;
        break;
      }
  return double(changed) / double(a.size() / 4);
}

struct GridTest : ::testing::Test {
  TestApp app{Size(W, H)};
  NodeGrid* grid = nullptr;
  Pixels plain;

  // A scene with a grid node holding `content`; `plain` is its picture without a grid.
  void show(Node* content) {
    Scene* scene = Scene::create();
    grid = NodeGrid::create();
    grid->addChild(content);
    scene->addChild(grid);
    app.director()->runWithScene(scene);
    app.tick();
    plain = app.screenBytes();
    ASSERT_FALSE(plain.empty());
  }
};

}  // namespace

TEST_F(GridTest, GridsAtRestGiveThePictureBack) {
  struct Case {
    const char* name;
    std::function<GridBase*()> make;
  };
  const std::vector<Case> cases = {
      {"sheet", [] { return Grid3D::create(Size(8, 12)); }},
      {"tiles", [] { return TiledGrid3D::create(Size(5, 7)); }},
      {"part of the screen", [] { return Grid3D::create(Size(3, 3), Rect(40, 80, 200, 160)); }},
  };
  show(Checker::make());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridBase* g = c.make();
    ASSERT_NE(g, nullptr);
    g->setActive(true);
    grid->setGrid(g);
    Pixels through = app.screenBytes();
    // A grid that was skipped would match the plain picture too, so the texture proves that the
    // capture took place.
    ASSERT_NE(g->getTexture(), nullptr) << "the picture went through the grid";
    EXPECT_LE(maxDifference(plain, through), 2);
    // Inactive: drawn plainly.
    g->setActive(false);
    EXPECT_EQ(app.screenBytes(), plain);
  }
}

TEST_F(GridTest, NestedGridsAtRestGiveThePictureBack) {
  NodeGrid* inner = NodeGrid::create();
  inner->addChild(Checker::make());
  show(inner);
  // With both grids active the inner capture happens during the outer one, so the inner grid must
  // hand drawing back to the outer texture and not to the screen.
  for (NodeGrid* n : {grid, inner}) {
    GridBase* g = Grid3D::create(Size(6, 6));
    g->setActive(true);
    n->setGrid(g);
  }
  EXPECT_LE(maxDifference(plain, app.screenBytes()), 2);
}

TEST(Grid, ScaledScreenKeepsThePictureInPlace) {
  // 320 x 480 design points on a 480 x 720 pixel screen.
  TestApp app{Size(480, 720), Size(W, H)};
  Scene* scene = Scene::create();
  NodeGrid* node = NodeGrid::create();
  node->addChild(Checker::make());
  scene->addChild(node);
  app.director()->runWithScene(scene);
  app.tick();
  Pixels plain = app.screenBytes();
  GridBase* g = Grid3D::create(Size(8, 12));
  ASSERT_NE(g, nullptr);
  g->setActive(true);
  node->setGrid(g);
  Pixels through = app.screenBytes();
  ASSERT_EQ(through.size(), plain.size());
  ASSERT_EQ(g->getTexture()->getPixelsWide(), W) << "the capture is in design points";
  // Cell middles (away from the softened edges) keep their colour.
  for (int cy = 0; cy < H / 40; ++cy) {
    for (int cx = 0; cx < W / 40; ++cx) {
      // Design points times 1.5 give pixels, and rows are stored from the top. Cell (0, 0) has its
      // middle at (20, 20): px = 30 and py = 720 - 1 - 30 = 689.
      size_t px = size_t((cx * 40 + 20) * 1.5f), py = size_t(720 - 1 - int((cy * 40 + 20) * 1.5f));
      size_t i = (py * 480 + px) * 4;
      for (size_t ch = 0; ch < 3; ++ch) EXPECT_NEAR(through[i + ch], plain[i + ch], 2) << cx << "," << cy;
    }
  }
}

TEST_F(GridTest, StencilClippingWorksInsideAndAroundTheCapture) {
  struct Case {
    const char* name;
    std::function<void(Scene*)> build;
  };
  const std::vector<Case> cases = {
      // Needs the capture's own stencil buffer.
      {"clip inside the grid",
       [](Scene* s) {
         auto* g = NodeGrid::create();
         g->addChild(StencilClip::make());
         s->addChild(g);
       }},
      // The outer mask must not reach into the capture, but still cuts the drawn result.
      {"clip around the grid",
       [](Scene* s) {
         // The numbers order the drawing: mask at 0, grid at 1, and the node that lifts the mask
         // at 2.
         s->addChild(OuterMask::make(), 0);
         auto* g = NodeGrid::create();
         g->addChild(Checker::make());
         s->addChild(g, 1);
         s->addChild(Unmask::make(), 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene* scene = Scene::create();
    c.build(scene);
    app.director()->replaceScene(scene);
    app.tick();
    Pixels reference = app.screenBytes();
    NodeGrid* g = nullptr;
    for (Node* n : scene->getChildren())
      if ((g = dynamic_cast<NodeGrid*>(n))) break;
    ASSERT_NE(g, nullptr);
    GridBase* sheet = Grid3D::create(Size(4, 4));
    sheet->setActive(true);
    g->setGrid(sheet);
    Pixels through = app.screenBytes();
    EXPECT_LE(maxDifference(reference, through), 2);
    // The picture is half drawn, half background.
    Image* img = app.screenPixels();
    // Green channel of a design point, with y flipped because row 0 is the top. The clipped fill
    // has green 200, the checkerboard 90 or 120, and the background 0.
    auto at = [&](int x, int y) { return img->getData()[((H - 1 - y) * W + x) * 4 + 1]; };
    if (std::string(c.name) == "clip inside the grid") {
      EXPECT_EQ(at(W / 4, H / 2), 200);
      EXPECT_EQ(at(3 * W / 4, H / 2), 0);
    } else {
      EXPECT_GT(at(W / 2, H / 4), 0);
      EXPECT_EQ(at(W / 2, 3 * H / 4), 0);
    }
  }
}

TEST_F(GridTest, EffectsBendThePictureAndStoppingPutsItBack) {
  struct Case {
    const char* name;
    std::function<GridAction*()> make;
  };
  const std::vector<Case> cases = {
      {"liquid", [] { return Liquid::create(2, Size(10, 10), 4, 12); }},
      {"waves3d", [] { return Waves3D::create(2, Size(10, 10), 4, 30); }},
      {"waves", [] { return Waves::create(2, Size(10, 10), 4, 12, true, true); }},
      {"ripple3d", [] { return Ripple3D::create(2, Size(16, 16), Vec2(W / 2.0f, H / 2.0f), 200, 4, 30); }},
      {"page_turn", [] { return PageTurn3D::create(2, Size(16, 24)); }},
      {"fade_out_tr_tiles", [] { return FadeOutTRTiles::create(2, Size(8, 12)); }},
  };
  show(Checker::make());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->runAction(c.make());
    app.tickSeconds(0.7f);
    ASSERT_NE(grid->getGrid(), nullptr);
    EXPECT_TRUE(grid->getGrid()->isActive());
    Pixels bent = app.screenBytes();
    EXPECT_GT(changedShare(plain, bent), 0.02);
    app.saveScreenshot(std::string("grid_") + c.name + ".png");

    // Keeps the grid alive after the stop so that its count can be read; 1 means this RefPtr is
    // the last owner.
    RefPtr<GridBase> held(grid->getGrid());
    grid->stopAllActions();
    EXPECT_EQ(grid->getGrid(), nullptr);
    EXPECT_EQ(held->getReferenceCount(), 1u) << "nothing else holds the grid once stopped";
    EXPECT_EQ(app.screenBytes(), plain);
  }
}

TEST_F(GridTest, AnEffectThatEndsKeepsItsGridUntilStopGrid) {
  show(Checker::make());
  grid->runAction(Liquid::create(0.5f, Size(10, 10), 3, 12));
  app.tickSeconds(0.25f);
  EXPECT_GT(changedShare(plain, app.screenBytes()), 0.02);
  // Now 0.75 seconds in, past the effect's 0.5. The action is gone, but the grid stays on the node
  // and still draws.
  app.tickSeconds(0.5f);
  EXPECT_EQ(grid->getNumberOfRunningActions(), 0u);
  ASSERT_NE(grid->getGrid(), nullptr);
  EXPECT_TRUE(grid->getGrid()->isActive());
  EXPECT_LE(maxDifference(plain, app.screenBytes()), 2) << "the waves calm down by the end";

  grid->runAction(Sequence::create(Liquid::create(0.5f, Size(10, 10), 3, 12), StopGrid::create()));
  app.tickSeconds(0.8f);
  EXPECT_EQ(grid->getGrid(), nullptr);
  EXPECT_EQ(app.screenBytes(), plain);
}

TEST_F(GridTest, TheSameKindOfGridIsSharedByTheNextEffect) {
  show(Checker::make());
  grid->runAction(Waves3D::create(0.2f, Size(10, 10), 1, 10));
  app.tickSeconds(0.4f);
  GridBase* first = grid->getGrid();
  ASSERT_NE(first, nullptr);
  // Same mesh type and same 10 x 10 size as the waves before it, so the grid object is taken over.
  // A change of size, or of sheet to tiles as with SplitRows, needs a new one.
  grid->runAction(Liquid::create(0.2f, Size(10, 10), 1, 10));
  app.tick();
  EXPECT_EQ(grid->getGrid(), first);
  app.tickSeconds(0.4f);
  grid->runAction(Liquid::create(0.2f, Size(4, 4), 1, 10));
  app.tick();
  EXPECT_NE(grid->getGrid(), first) << "another size needs another grid";
  grid->runAction(SplitRows::create(0.2f, 4));
  app.tick();
  EXPECT_NE(dynamic_cast<TiledGrid3D*>(grid->getGrid()), nullptr);
}

TEST(Grid, VerticesAndTiles) {
  TestApp app{Size(W, H)};
  Grid3D* sheet = Grid3D::create(Size(4, 2), Rect(10, 20, 80, 40));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->columns(), 4);
  EXPECT_EQ(sheet->rows(), 2);
  EXPECT_EQ(sheet->getStep(), Vec2(20, 20));
  struct Corner {
    Vec2 pos;
    Vec2 expect;
  };
  // A vertex lies at origin + index * step: (4, 2) is 10 + 4 * 20 = 90 and 20 + 2 * 20 = 60. Four
  // by two cells have 5 x 3 vertices, so 4 and 2 are still valid.
  for (Corner c : {Corner{{0, 0}, {10, 20}}, Corner{{4, 2}, {90, 60}}, Corner{{2, 1}, {50, 40}}}) {
    Vec3 v = sheet->vertex(c.pos);
    EXPECT_EQ(Vec2(v.x, v.y), c.expect);
    EXPECT_EQ(v.z, 0);
  }
  // Moves the current vertex; the original keeps x = 50, and reuse() brings the current one back
  // to it.
  sheet->setVertex(Vec2(2, 1), Vec3(1, 2, 3));
  EXPECT_EQ(sheet->vertex(Vec2(2, 1)).z, 3);
  EXPECT_EQ(sheet->originalVertex(Vec2(2, 1)).x, 50);
  sheet->reuse();
  EXPECT_EQ(sheet->vertex(Vec2(2, 1)).x, 50);
  for (Vec2 bad : {Vec2(5, 0), Vec2(-1, 0), Vec2(0, 3)}) {
    app.log().clear();
    Vec3 v = sheet->vertex(bad);
    EXPECT_EQ(v.x + v.y + v.z, 0);
    // Read and write outside the grid log a line each, the 2 counted next; clearing the log per
    // pass keeps the count apart.
    sheet->setVertex(bad, Vec3(7, 7, 7));
    EXPECT_EQ(app.log().count("outside a 4 x 2 grid"), 2);
  }

  TiledGrid3D* tiles = TiledGrid3D::create(Size(4, 2), Rect(10, 20, 80, 40));
  ASSERT_NE(tiles, nullptr);
  // Tile (3, 1) is the last one: its lower left is 10 + 3 * 20 = 70, 20 + 20 = 40. Tile indices
  // stop one short of vertex indices, which is why (4, 0) is refused below.
  Quad3 q = tiles->tile(Vec2(3, 1));
  EXPECT_EQ(Vec2(q.bl.x, q.bl.y), Vec2(70, 40));
  EXPECT_EQ(Vec2(q.tr.x, q.tr.y), Vec2(90, 60));
  tiles->setTile(Vec2(3, 1), Quad3{});
  EXPECT_EQ(tiles->tile(Vec2(3, 1)).tr.x, 0);
  EXPECT_EQ(tiles->originalTile(Vec2(3, 1)).tr.x, 90);
  app.log().clear();
  tiles->tile(Vec2(4, 0));
  EXPECT_TRUE(app.log().contains("grid: tile (4, 0) outside a 4 x 2 grid"));

  // 16-bit indices bound the mesh.
  EXPECT_EQ(Grid3D::create(Size(300, 300)), nullptr);
  // Indices of 16 bits reach 65536 vertices. A sheet shares corners: 301 * 301 = 90601 is too
  // many, while 256 * 256 = 65536 just fits. Tiles have four corners of their own, so 200 * 100 *
  // 4 = 80000 fails.
  EXPECT_EQ(TiledGrid3D::create(Size(200, 100)), nullptr);
  EXPECT_TRUE(app.log().contains("too many for one mesh"));
  EXPECT_NE(Grid3D::create(Size(255, 255)), nullptr);
}

TEST(Grid, TilesTurnOffInASeededOrder) {
  TestApp app{Size(W, H)};
  auto orderFor = [&](unsigned seed) {
    NodeGrid* node = NodeGrid::create();
    Scene* s = Scene::create();
    s->addChild(node);
    app.director()->replaceScene(s);
    app.tick();
    auto* turn = TurnOffTiles::create(1, Size(4, 4), seed);
    node->runAction(turn);
    // Driven by hand to half way, which must turn off 8 of 16 tiles; ticking would tie the result
    // to frame times.
    turn->update(0.5f);
    auto* tiles = static_cast<TiledGrid3D*>(node->getGrid());
    int off = 0;
    // A tile that is on has its right edge at 80 or more, so tr.x == 0 marks one that is off.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) off += tiles->tile(Vec2(float(x), float(y))).tr.x == 0;
    EXPECT_EQ(off, 8);
    return turn->getOrder();
  };
  std::vector<int> a = orderFor(5), again = orderFor(5), other = orderFor(6);
  EXPECT_EQ(a, again);
  EXPECT_NE(a, other);
  // Sixteen different values with 15 as the largest: the order names each tile once.
  EXPECT_EQ(std::set<int>(a.begin(), a.end()).size(), 16u);
  EXPECT_EQ(*std::max_element(a.begin(), a.end()), 15);
}

TEST(Grid, PageCurlGoesFromFlatToOffThePage) {
  const Rect page(0, 0, W, H);
  const std::vector<Vec3> points = {{0, 0, 0}, {W, 0, 0}, {0, H, 0}, {W, H, 0}, {W / 2.0f, H / 2.0f, 0}};
  for (const Vec3& p : points) {
    Vec3 start = PageTurn3D::curl(p, page, 0);
    EXPECT_EQ(Vec2(start.x, start.y), Vec2(p.x, p.y));
    EXPECT_EQ(start.z, 0);
    Vec3 end = PageTurn3D::curl(p, page, 1);
    EXPECT_FALSE(page.containsPoint(Vec2(end.x, end.y))) << p.x << "," << p.y;
    EXPECT_GT(end.z, 0);
  }
  // Half way: the top left corner still lies flat, the bottom right one is lifted and moved.
  Vec3 nearCorner = PageTurn3D::curl(Vec3(0, H, 0), page, 0.5f);
  Vec3 farCorner = PageTurn3D::curl(Vec3(W, 0, 0), page, 0.5f);
  EXPECT_EQ(nearCorner.z, 0);
  EXPECT_GT(farCorner.z, 0);
  EXPECT_LT(farCorner.x, W - 50);
  // The sheet does not tear: neighbouring points stay neighbours in 3D.
  for (float t : {0.25f, 0.5f, 0.75f}) {
    for (float x = 0; x < W; x += 8) {
      Vec3 a = PageTurn3D::curl(Vec3(x, 100, 0), page, t), b = PageTurn3D::curl(Vec3(x + 1, 100, 0), page, t);
      // Distance in 3D of two points that lie 1 apart on the flat page. Rolling a sheet does not
      // stretch it, so it may shrink but not grow; 0.01 is left for rounding.
      float d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
      EXPECT_LE(d, 1.01f) << "t " << t << " x " << x;
    }
  }
}

TEST(Grid, ActionsOnANodeWithoutAGridOnlyLetTimePass) {
  TestApp app{Size(W, H)};
  Scene* s = Scene::create();
  Node* plainNode = Node::create();
  s->addChild(plainNode);
  app.director()->runWithScene(s);
  app.tick();
  plainNode->runAction(Liquid::create(0.2f, Size(4, 4), 2, 5));
  EXPECT_TRUE(app.log().contains("grid action: the target is not a grid node; nothing to bend"));
  app.tickSeconds(0.4f);
  EXPECT_EQ(plainNode->getNumberOfRunningActions(), 0u);
  // StopGrid on a plain node must pass without harm; there is no grid to remove.
  plainNode->runAction(StopGrid::create());
  app.tick();
}
