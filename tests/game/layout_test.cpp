/*
 * Checks how a 640 x 960 design area is placed on screens of other shapes. The whole area stays
 * visible, the spare room goes to one axis, and half of it is the offset that centres the design.
 * Each case creates a TestApp with the screen's frame, calls setupVisibleRect and then compares
 * the static results of RWVisibleRect with figures worked out by hand. The border bits decide, for
 * each axis, whether a point keeps to the near side, the far side or the centred design area.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "app/RWVisibleRect.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Node.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using testing_support::TestApp;

namespace {

constexpr float kEps = 0.01f;

void expectNear(Vec2 got, Vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, kEps) << what;
  EXPECT_NEAR(got.y, want.y, kEps) << what;
}

// A screen in pixels with the layout expected from it. For 1080 x 1920 the scale is min(1080 /
// 640, 1920 / 960) = 1.6875 pixels per point, so 1920 / 1.6875 = 1137.7778 points are visible.
// That is 177.7778 more than 960, and half of it, 88.8889, is the y offset.
struct Screen {
  Size frame;
  Size visible;
  Vec2 offset;
  float designPerPixel;
};

const Screen kScreens[] = {
    {{640, 960}, {640, 960}, {0, 0}, 1.0f},
    {{1080, 1920}, {640, 1137.7778f}, {0, 88.8889f}, 1 / 1.6875f},
    {{1536, 2048}, {720, 960}, {40, 0}, 1 / 2.13333f},
};

// Names the screen in failure messages, for example 1080x1920.
std::string name(const Screen& s) {
  return std::to_string(int(s.frame.width)) + "x" + std::to_string(int(s.frame.height));
}

}  // namespace

TEST(Layout, FitsTheWholeDesignAreaAndCentresIt) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(name(s));
    TestApp app(s.frame);
    RWVisibleRect::setupVisibleRect(640, 960);
    EXPECT_EQ(RWVisibleRect::getDesignSize(), Size(640, 960));
    EXPECT_NEAR(RWVisibleRect::getRealDesignSize().width, s.visible.width, kEps);
    EXPECT_NEAR(RWVisibleRect::getRealDesignSize().height, s.visible.height, kEps);
    expectNear(RWVisibleRect::getDesignOffset(), s.offset, "offset");
    EXPECT_NEAR(RWVisibleRect::getRealDesignScale(), s.designPerPixel, 1e-4f);
    // The engine's view shows exactly that area, from the origin.
    Size v = app.director()->getVisibleSize();
    EXPECT_NEAR(v.width, s.visible.width, kEps);
    EXPECT_NEAR(v.height, s.visible.height, kEps);
    expectNear(app.director()->getVisibleOrigin(), Vec2(), "visible origin");
    // NO_BORDER crops a design size whose shape differs from the frame's. The visible size and
    // zero origin checked above show that nothing is cut off here.
    EXPECT_EQ(app.view()->getResolutionPolicy(), engine::ResolutionPolicy::NO_BORDER);
    EXPECT_EQ(RWVisibleRect::getFrameSize(), Size());
    // The design centre is the same on each screen, while the scene centre follows the visible
    // area: (360, 480) on the 720 wide one.
    expectNear(RWVisibleRect::getDesignCenter(), Vec2(320, 480), "design centre");
    expectNear(RWVisibleRect::getCenterOfScene(), Vec2(s.visible.width / 2, s.visible.height / 2),
               "scene centre");
  }
}

// Every placement of one screen: the point (20, 30), a 100 x 50 node.
struct Placement {
  const char* what;
  int bx, by;
  Vec2 anchor;
  // The point counts as a design position and moves by the offset: not at all for left or bottom,
  // once for none, twice for right or top. On the tall screen y = 30 becomes 30, 118.8889 or
  // 207.7778.
  Vec2 adapted;   // getPositionAdapted / setPositionAdapted
  // The point is the gap between the node's edge and the border, so size and anchor count. With a
  // centred anchor, left gives 20 + 50 = 70 and right on a 640 wide screen gives 640 - 20 - 50 =
  // 570.
  Vec2 edge;      // setPosition on the node
  // The same gap measured to the point itself, without a node: right gives 640 - 20 = 620.
  Vec2 bare;      // getPosition
};

TEST(Layout, PlacementsPerBorder) {
  const Vec2 mid(0.5f, 0.5f), corner(0, 0);
  struct Case {
    Screen screen;
    std::vector<Placement> rows;
  };
  // When bits are combined, the functions rank them differently. For bottom and top together on
  // the tall screen, setPosition takes bottom (55), while getPosition and the adapted form take
  // top. Where no bit matches the axis, the adapted form still centres, but the other two leave
  // the coordinate as it was given.
  const std::vector<Case> cases = {
      {kScreens[0],
       {
           {"none", kBorderNone, kBorderNone, mid, {20, 30}, {20, 30}, {20, 30}},
           {"left bottom", kBorderLeft, kBorderBottom, mid, {20, 30}, {70, 55}, {20, 30}},
           {"left bottom corner anchor", kBorderLeft, kBorderBottom, corner, {20, 30}, {20, 30}, {20, 30}},
           {"right top", kBorderRight, kBorderTop, mid, {20, 30}, {570, 905}, {620, 930}},
           {"no bits", 0, 32, mid, {20, 30}, {20, 30}, {20, 30}},
       }},
      {kScreens[1],
       {
           {"none", kBorderNone, kBorderNone, mid, {20, 118.8889f}, {20, 118.8889f}, {20, 118.8889f}},
           {"left bottom", kBorderLeft, kBorderBottom, mid, {20, 30}, {70, 55}, {20, 30}},
           {"right top", kBorderRight, kBorderTop, mid, {20, 207.7778f}, {570, 1082.7778f}, {620, 1107.7778f}},
           {"none top", kBorderNone, kBorderTop, mid, {20, 207.7778f}, {20, 1082.7778f}, {20, 1107.7778f}},
           {"no bits", 0, 32, mid, {20, 118.8889f}, {20, 30}, {20, 30}},
           // Several bits: the highest-priority bit of the axis wins.
           {"left+right, none+top", kBorderLeft | kBorderRight, kBorderNone | kBorderTop, mid,
            {20, 207.7778f}, {70, 118.8889f}, {620, 118.8889f}},
           {"right+none, bottom+top", kBorderRight | kBorderNone, kBorderBottom | kBorderTop, mid,
            {20, 207.7778f}, {20, 55}, {20, 1107.7778f}},
       }},
      {kScreens[2],
       {
           {"none", kBorderNone, kBorderNone, mid, {60, 30}, {60, 30}, {60, 30}},
           {"left bottom", kBorderLeft, kBorderBottom, mid, {20, 30}, {70, 55}, {20, 30}},
           {"left bottom corner anchor", kBorderLeft, kBorderBottom, corner, {20, 30}, {20, 30}, {20, 30}},
           {"right top", kBorderRight, kBorderTop, mid, {100, 30}, {650, 905}, {700, 930}},
           {"right top corner anchor", kBorderRight, kBorderTop, corner, {100, 30}, {600, 880}, {700, 930}},
           {"no bits", 0, 32, mid, {60, 30}, {20, 30}, {20, 30}},
           // A y flag on the x axis is no x bit of the adaptation.
           {"top on x", kBorderTop, kBorderNone, mid, {60, 30}, {20, 30}, {20, 30}},
       }},
  };
  for (const Case& c : cases) {
    TestApp app(c.screen.frame);
    RWVisibleRect::setupVisibleRect(640, 960);
    for (const Placement& p : c.rows) {
      std::string what = name(c.screen) + " " + p.what;
      expectNear(RWVisibleRect::getPositionAdapted(Vec2(20, 30), p.bx, p.by), p.adapted,
                 what + " getPositionAdapted");
      expectNear(RWVisibleRect::getPosition(20, 30, p.bx, p.by), p.bare, what + " getPosition");
      Node* node = Node::create();
      // Size and anchor have to be set before setPosition, which works them into the result. Each
      // placement below is absolute, so one node can serve all three calls.
      node->setContentSize(Size(100, 50));
      node->setAnchorPoint(p.anchor);
      RWVisibleRect::setPositionAdapted(node, 20, 30, p.bx, p.by);
      expectNear(node->getPosition(), p.adapted, what + " setPositionAdapted");
      RWVisibleRect::setPosition(node, 20, 30, p.bx, p.by);
      expectNear(node->getPosition(), p.edge, what + " setPosition");
      RWVisibleRect::setPosition(node, Vec2(20, 30), p.bx, p.by);
      expectNear(node->getPosition(), p.edge, what + " setPosition(point)");
    }
  }
}

TEST(Layout, FiguresOfTheTallAndTheWideScreen) {
  {
    TestApp app(kScreens[1].frame);
    RWVisibleRect::setupVisibleRect(640, 960);
    // Top adds the whole spare height, 900 + 177.7778, and the centred case below adds half of it,
    // 900 + 88.8889.
    expectNear(RWVisibleRect::getPositionAdapted(Vec2(320, 900), kBorderNone, kBorderTop),
               Vec2(320, 1077.7778f), "top");
    expectNear(RWVisibleRect::getPositionAdapted(Vec2(320, 900), kBorderNone, kBorderBottom),
               Vec2(320, 900), "bottom");
    expectNear(RWVisibleRect::getPositionAdapted(Vec2(320, 900), kBorderNone, kBorderNone),
               Vec2(320, 988.8889f), "centred");
    // The four-flag form agrees with the border bits.
    expectNear(RWVisibleRect::getRealPositionForDesignPosition(Vec2(320, 900), true, false, false, false),
               Vec2(320, 1077.7778f), "top flag");
    // With all four flags set the opposite sides cancel out and the point is centred: 2 + 88.8889
    // = 90.8889.
    expectNear(RWVisibleRect::getRealPoint(1, 2, true, true, true, true), Vec2(1, 90.8889f),
               "real point");
  }
  {
    TestApp app(kScreens[2].frame);
    RWVisibleRect::setupVisibleRect(640, 960);
    expectNear(RWVisibleRect::getPositionAdapted(Vec2(600, 100), kBorderRight, kBorderNone),
               Vec2(680, 100), "right");
    std::vector<Vec2> points = {{0, 0}, {600, 100}};
    // The vector form changes the points in place. Each x grows by twice the offset of 40, and y
    // stays because this screen has no spare height.
    RWVisibleRect::getPositionAdapted(points, kBorderRight, kBorderNone);
    expectNear(points[0], Vec2(80, 0), "vector 0");
    expectNear(points[1], Vec2(680, 100), "vector 1");
    // Only the origin moves, 10 + 40 = 50; the size is not scaled.
    Rect r = RWVisibleRect::getRectAdapted(10, 20, 30, 40, kBorderNone, kBorderNone);
    expectNear(r.origin, Vec2(50, 20), "rect origin");
    EXPECT_EQ(r.size, Size(30, 40));

    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    Rect move = RWVisibleRect::getMoveRect(node);
    expectNear(move.origin, Vec2(50, 25), "move min");
    // The size holds the largest x and y at which the node still fits, 720 - 50 = 670 and 960 - 25
    // = 935. It is not the extent from the origin, which would be 620 x 910.
    EXPECT_NEAR(move.size.width, 670, kEps);
    EXPECT_NEAR(move.size.height, 935, kEps);
  }
}
