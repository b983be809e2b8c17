// The draggable item in a running scene: real touches at world points,
// frames at 1/60 s.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "TestApp.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Events.h"
#include "engine/scene/Scene.h"
#include "ui/DragNode.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// A plain picture of the given size, known to the texture cache by its key.
std::string picture(int w, int h) {
  // The size is part of the key, so two calls with the same size share one texture and two sizes
  // do not collide. The cache lookup below means the pixels are built on the first call for a
  // size, and later calls just return the key.
  std::string key = "test/drag_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
  if (!TextureCache::getInstance()->getTextureForKey(key)) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 200);
    RefPtr<Image> image(new Image());
    // The RefPtr holds its own reference, so this gives back the one that came with new. The image
    // then lives as long as the RefPtr and goes away at the end of the block.
    image->release();
    image->initWithRawData(pixels.data(), pixels.size(), w, h, 8);
    TextureCache::getInstance()->addImage(image.get(), key);
  }
  return key;
}

// Each test gets a fresh app and scene, with two logs that the item callbacks fill: the callback
// names in order, and the point passed with each.
struct DragFixture : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  std::vector<std::string> events;
  std::vector<Vec2> points;

  // One frame runs before the test body, so touches arrive at a scene that has already been
  // through a frame.
  void SetUp() override {
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }

  // A 100 x 60 item at the position, reporting into `events`.
  DragNode* item(Vec2 position, Node* parent = nullptr, int w = 100, int h = 60) {
    // The picture is w x h, and with the default centre anchor the item covers its position plus
    // and minus half of that: at (300, 400) it spans (250, 370)-(350, 430). Most tests below aim
    // their touches by these numbers.
    DragNode* node = DragNode::create(picture(w, h));
    node->setPosition(position);
    (parent ? parent : scene)->addChild(node, 1);
    // Builds one callback per name. Keeping the bare pointer is fine because the names passed in
    // are string literals, which outlive the node.
    auto record = [this](const char* name) {
      return [this, name](DragNode*, Vec2 p) {
        // Name and point are pushed together, so events[i] belongs to points[i]. That pairing
        // holds only while a test neither clears events nor uses below(), which adds a name
        // without a point.
        events.push_back(name);
        points.push_back(p);
      };
    };
    node->beganCallback = record("began");
    node->movedCallback = record("moved");
    node->endedCallback = record("ended");
    node->clickedCallback = record("clicked");
    return node;
  }

  // A listener behind everything that claims every touch.
  std::vector<std::string>* below() {
    // Returning true from onTouchBegan claims the touch. The listener's node sits at z-order -10
    // and the items at 1, so "below" appears in the log just when no item in front has swallowed
    // the touch.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch*, Event*) {
      events.push_back("below");
      return true;
    };
    Node* back = Node::create();
    scene->addChild(back, -10);
    app.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, back);
    return &events;
  }

  // The check for an empty log is needed because back() on an empty vector is undefined.
  std::string last() const { return events.empty() ? "" : events.back(); }
};

void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

}  // namespace

// The hit rectangle: the item's scale enters twice, the drag sprite's anchor
// places it, rotation gives its bounding box, and only its origin is carried
// through the parent into world space.
TEST_F(DragFixture, HitRectangle) {
  // The expected rectangles follow from a 100 x 60 picture at (300, 400). At scale 0.8 the width
  // is 100 x 0.8 x 0.8 = 64 and the height 60 x 0.64 = 38.4, so the rectangle starts at (300 - 32,
  // 400 - 19.2) = (268, 380.8). With the anchor in the corner it starts at the position itself.
  struct Case {
    const char* name;
    float sx, sy;
    Vec2 anchor;
    float rotation;
    Vec2 parentPosition;
    float parentScale;
    Rect expected;  // world
  } cases[] = {
      {"scale 1: the picture", 1, 1, Vec2(0.5f, 0.5f), 0, Vec2(), 1, Rect(250, 370, 100, 60)},
      {"scale 0.8: 0.64 of the picture", 0.8f, 0.8f, Vec2(0.5f, 0.5f), 0, Vec2(), 1, Rect(268, 380.8f, 64, 38.4f)},
      {"scale 2: four times the picture", 2, 2, Vec2(0.5f, 0.5f), 0, Vec2(), 1, Rect(100, 280, 400, 240)},
      {"scale 2 x 0.5", 2, 0.5f, Vec2(0.5f, 0.5f), 0, Vec2(), 1, Rect(100, 392.5f, 400, 15)},
      {"anchor at the corner, scale 0.5", 0.5f, 0.5f, Vec2(0, 0), 0, Vec2(), 1, Rect(300, 400, 25, 15)},
      {"turned a quarter", 1, 1, Vec2(0.5f, 0.5f), 90, Vec2(), 1, Rect(270, 350, 60, 100)},
      // The item sits at (100, 100) in a parent at (100, 50) drawn twice as
      // large: the picture covers (200, 190)-(400, 310) on screen, the touches
      // land on its lower left quarter only.
      {"parent at scale 2", 1, 1, Vec2(0.5f, 0.5f), 0, Vec2(100, 50), 2, Rect(200, 190, 100, 60)},
  };
  for (const Case& c : cases) {
    Node* parent = nullptr;
    Vec2 position(300, 400);
    // Only the last case has a parent. There the position (100, 100) maps to 100 + 2 x 100 = 300
    // and 50 + 2 x 100 = 250 in the world. The picture's origin in the parent, (50, 70), maps to
    // (200, 190), while the size stays 100 x 60.
    if (c.parentScale != 1) {
      parent = Node::create();
      parent->setPosition(c.parentPosition);
      parent->setScale(c.parentScale);
      scene->addChild(parent);
      position = Vec2(100, 100);
    }
    DragNode* node = item(position, parent);
    // The anchor is set on the inner sprite and not on the item, since the sprite's anchor is what
    // places the hit rectangle.
    node->getDragSprite()->setAnchorPoint(c.anchor);
    node->setScale(c.sx, c.sy);
    node->setRotation(c.rotation);
    const Rect& r = c.expected;
    // The probes keep a small distance from the edges, so float rounding in the scaled and turned
    // cases cannot flip a result. The next test touches the exact edges.
    const float in = 0.25f, out = 0.5f;
    struct Probe {
      Vec2 p;
      bool hit;
    } probes[] = {
        {Vec2(r.getMidX(), r.getMidY()), true},
        {Vec2(r.getMinX() + in, r.getMinY() + in), true},
        {Vec2(r.getMaxX() - in, r.getMaxY() - in), true},
        {Vec2(r.getMinX() + in, r.getMaxY() - in), true},
        {Vec2(r.getMaxX() - in, r.getMinY() + in), true},
        {Vec2(r.getMinX() - out, r.getMidY()), false},
        {Vec2(r.getMaxX() + out, r.getMidY()), false},
        {Vec2(r.getMidX(), r.getMinY() - out), false},
        {Vec2(r.getMidX(), r.getMaxY() + out), false},
    };
    for (const Probe& probe : probes) {
      events.clear();
      // The finger goes down and up without a move, so the item stays put and all nine probes meet
      // the same rectangle.
      app.touchDown(probe.p);
      app.touchUp(probe.p);
      // A miss leaves the log empty, as nothing else in this test listens. The empty check has to
      // come first, before front() is read.
      EXPECT_EQ(!events.empty() && events.front() == "began", probe.hit)
          << c.name << " at (" << probe.p.x << ", " << probe.p.y << ")";
    }
    (parent ? static_cast<Node*>(parent) : node)->removeFromParent();
  }
}

// The four corners are the exact limits of the rectangle, 300 ± 50 and 400 ± 30. A touch there
// without any move must begin and end as a click.
TEST_F(DragFixture, EdgesCountAsInsideAndTheClaimLogs) {
  item(Vec2(300, 400));
  for (Vec2 corner : {Vec2(250, 370), Vec2(350, 430), Vec2(250, 430), Vec2(350, 370)}) {
    events.clear();
    app.touchDown(corner);
    app.touchUp(corner);
    EXPECT_EQ(events, (std::vector<std::string>{"began", "clicked"})) << corner.x << ", " << corner.y;
  }
  // One line of each kind is expected per corner, so four touches give four.
  EXPECT_EQ(app.log().count("contain"), 4);
  EXPECT_EQ(app.log().count("=========dragNodeClicked ==="), 4);
}

// Whether a touch ends as a click or a drag: more than 10 points along x or y
// from its start at any move makes a drag, also when it comes back.
TEST_F(DragFixture, ClickOrDrag) {
  // The limit is tested on both sides: offsets of exactly 10 along both axes still give a click,
  // 10.5 along x gives a drag. In the case that comes back, the item ends at home and the touch is
  // still a drag, because an earlier move had gone 11 points away.
  struct Case {
    const char* name;
    std::vector<Vec2> moves;  // finger offsets from the start
    bool cancel;
    bool movable;
    const char* ends;
  } cases[] = {
      {"a tap", {}, false, true, "clicked"},
      {"ten points each way", {Vec2(5, 5), Vec2(10, 10)}, false, true, "clicked"},
      {"just over ten along x", {Vec2(10.5f, 0)}, false, true, "ended"},
      {"over ten along y and back", {Vec2(0, 11), Vec2(0, 0)}, false, true, "ended"},
      {"a cancelled tap", {}, true, true, "clicked"},
      {"a cancelled drag", {Vec2(-30, 0)}, true, true, "ended"},
      {"a still item dragged far", {Vec2(50, 0), Vec2(100, 40)}, false, false, "clicked"},
  };
  for (const Case& c : cases) {
    const Vec2 home(300, 400);
    DragNode* node = item(home);
    node->setMovable(c.movable);
    events.clear();
    app.touchDown(home);
    // The offsets count from the start and not from the previous move, so the last one is also the
    // total distance the item should have travelled.
    for (Vec2 m : c.moves) app.touchMove(home + m);
    const Vec2 end = home + (c.moves.empty() ? Vec2() : c.moves.back());
    if (c.cancel) {
      app.touchCancel(end);
    } else {
      app.touchUp(end);
    }
    std::vector<std::string> expected{"began"};
    // A movable item reports one "moved" per finger move, even for moves too short to make a drag.
    // An item that is not movable reports none, and a long slide over it still ends as a click.
    if (c.movable) expected.insert(expected.end(), c.moves.size(), "moved");
    expected.push_back(c.ends);
    EXPECT_EQ(events, expected) << c.name;
    expectNear(node->getPosition(), c.movable ? end : home, c.name);
    // Without this the old item would stay in the scene and could take the next case's touch.
    node->removeFromParent();
  }
}

// The layer is shifted by 50, so the item's local (300, 400) is (350, 400) in the world, and the
// touches aim there. The callbacks report world points while getPosition stays in the layer's
// coordinates.
TEST_F(DragFixture, FollowsTheFingerAndReportsTheWorldActionPoint) {
  Node* layer = Node::create();
  layer->setPosition(50, 0);
  scene->addChild(layer);
  DragNode* node = item(Vec2(300, 400), layer);
  // The picture's centre by default, in the sprite's coordinates.
  expectNear(node->getActionPoint(), Vec2(50, 30), "default action point");
  node->setActionPoint(Vec2(0, 60));  // the top left corner
  app.touchDown(Vec2(350, 400));
  app.touchMove(Vec2(370, 390));
  app.touchMove(Vec2(400, 380));
  app.touchUp(Vec2(400, 380));
  // This must be an ASSERT, because points[3] below would read past the end if fewer callbacks had
  // come.
  ASSERT_EQ(events, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
  // The corner (0, 60) lies 50 left of and 30 above the picture's centre (50, 30). With the centre
  // at (350, 400) in the world, the action point is (300, 430). Each later point is this one plus
  // the finger's way so far.
  expectNear(points[0], Vec2(300, 430), "began");
  expectNear(points[1], Vec2(320, 420), "first move");
  expectNear(points[3], Vec2(350, 410), "ended");
  expectNear(node->getPosition(), Vec2(350, 380), "position in the layer");
  // The offset holds the step of the last move, (400 - 370, 380 - 390), not the total of (50,
  // -20). Lifting the finger at the same place does not reset it.
  expectNear(node->getOffset(), Vec2(30, -10), "last delta");
}

TEST_F(DragFixture, ClaimedTouchesAreSwallowedOthersPassBelow) {
  below();
  DragNode* node = item(Vec2(300, 400));
  app.tap(Vec2(300, 400));
  EXPECT_EQ(events, (std::vector<std::string>{"began", "clicked"}));
  events.clear();
  // x = 500 is outside the item's 250 to 350, so the item does not claim the touch and it travels
  // on.
  app.tap(Vec2(500, 400));
  EXPECT_EQ(events, (std::vector<std::string>{"below"}));
  events.clear();
  node->setTouchEnabled(false);
  app.tap(Vec2(300, 400));
  EXPECT_EQ(events, (std::vector<std::string>{"below"})) << "a disabled item lets the touch through";
}

// The enabled flag must be obeyed in the middle of a touch, not just at its start. The move to 330
// is taken, the one to 360 is dropped, and lifting the finger reports nothing.
TEST_F(DragFixture, TouchTurnedOffDuringADrag) {
  DragNode* node = item(Vec2(300, 400));
  app.touchDown(Vec2(300, 400));
  app.touchMove(Vec2(330, 400));
  node->setTouchEnabled(false);
  app.touchMove(Vec2(360, 400));
  app.touchUp(Vec2(360, 400));
  EXPECT_EQ(events, (std::vector<std::string>{"began", "moved"})) << "no ended or clicked callback";
  expectNear(node->getPosition(), Vec2(330, 400), "stopped at once");
  EXPECT_EQ(app.log().count("=========dragNodeMoveEnd ==="), 0);

  // Turned on again while the finger is still down, it follows on.
  node->setTouchEnabled(true);
  events.clear();
  app.touchDown(Vec2(330, 400));
  node->setTouchEnabled(false);
  app.touchMove(Vec2(350, 400));
  node->setTouchEnabled(true);
  // The step counts from the finger's previous point, although the move to that point was dropped.
  // It goes from 350 to 360, so the item moves from 330 to 340 and does not jump to the finger.
  app.touchMove(Vec2(360, 400));
  app.touchUp(Vec2(360, 400));
  // The finger ends 30 points from its start at 330, which is over the click limit, so the touch
  // ends as a drag.
  EXPECT_EQ(events, (std::vector<std::string>{"began", "moved", "ended"}));
  expectNear(node->getPosition(), Vec2(340, 400), "only the move while on");
}

// The limit bounds the position (the anchor) in world space; refused moves
// are dropped and the item follows the finger's later deltas again.
TEST_F(DragFixture, StaysInsideItsLimit) {
  Node* layer = Node::create();
  layer->setPosition(100, 0);
  scene->addChild(layer);
  DragNode* node = item(Vec2(200, 400), layer);  // world (300, 400)
  node->setLimitRect(Rect(200, 300, 200, 200));  // world x up to 400
  app.touchDown(Vec2(300, 400));
  // The world x of the item goes 340, 380, 400. The steps to 420 and 460 would leave the limit, so
  // they change nothing and send no callback. In the layer, which is shifted by 100, the item
  // rests at 300.
  for (float x : {340.f, 380.f, 400.f, 420.f, 460.f}) app.touchMove(Vec2(x, 400));
  expectNear(node->getPosition(), Vec2(300, 400), "at the edge, which counts as inside");
  EXPECT_EQ(std::count(events.begin(), events.end(), "moved"), 3);
  app.touchMove(Vec2(420, 400));  // back by 40: inside again
  // The step from 460 to 420 is -40, taken from the item's world x of 400, which gives 360, or 260
  // in the layer. The finger is now 60 points ahead of the item and stays so.
  expectNear(node->getPosition(), Vec2(260, 400), "follows the delta, not the finger");
  app.touchUp(Vec2(420, 400));
  EXPECT_EQ(last(), "ended");
  EXPECT_EQ(std::count(events.begin(), events.end(), "moved"), 4);
}

// setOrgPositionDefault stores the current position as home, so it has to be called before the
// item is moved away. back() then runs home in 0.5 s, whatever the distance.
TEST_F(DragFixture, BackGoesHomeThenSetsZOrderThenCallsBack) {
  DragNode* node = item(Vec2(100, 100));
  node->setOrgPositionDefault();
  node->setPosition(300, 300);
  // The -1 differs from both the old z-order 1 and the new 7, so a callback that did not run
  // cannot pass for one that did.
  int calls = 0, zAtCall = -1;
  node->back(7, [&] {
    ++calls;
    zAtCall = node->getLocalZOrder();
  });
  // An action's first frame starts its clock: frame n + 1 is n / 60 s in.
  app.tick(16);
  expectNear(node->getPosition(), Vec2(200, 200), "half way at 0.25 s, at constant speed");
  EXPECT_EQ(node->getLocalZOrder(), 1);
  // 29 frames have now run, which is 28 / 60 = 0.467 s into the move. The four frames after that
  // bring it to 0.533 s, past the end.
  app.tick(13);
  EXPECT_EQ(calls, 0) << "not before 0.5 s";
  app.tick(4);
  expectNear(node->getPosition(), Vec2(100, 100), "home");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(zAtCall, 7) << "the z-order is set before the callback";
  app.tick(30);
  EXPECT_EQ(calls, 1);
}

// A second back() replaces the first one completely: its move, its z-order 3 and its callback are
// all dropped. The new move takes a full 0.5 s from 250, so 0.25 s later the item is at 175.
TEST_F(DragFixture, BackTwiceRestartsFromWhereTheItemIs) {
  DragNode* node = item(Vec2(100, 100));
  node->setOrgPositionDefault();
  node->setPosition(400, 100);
  int first = 0, second = 0;
  node->back(3, [&] { ++first; });
  app.tick(16);  // 0.25 s in: at 250
  node->back(5, [&] { ++second; });
  app.tick(16);
  expectNear(node->getPosition(), Vec2(175, 100), "a new 0.5 s move from 250");
  app.tick(18);
  expectNear(node->getPosition(), Vec2(100, 100), "home");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(node->getLocalZOrder(), 5);
}

// The new size is chosen so that old and new rectangles disagree. (300, 425) was inside the old
// one, which reached up to y = 430, and is outside the new one. (210, 400) and (390, 385) were
// outside the old x range of 250 to 350.
TEST_F(DragFixture, NewSpriteGivesTheHitRectangleButKeepsTheActionPoint) {
  DragNode* node = item(Vec2(300, 400));
  Sprite* old = node->getDragSprite();
  Sprite* cooked = Sprite::create(picture(200, 40));
  node->setDragSprite(cooked);
  EXPECT_EQ(old->getParent(), nullptr);
  EXPECT_EQ(cooked->getParent(), node);
  // A replaced sprite goes in at z-order -1, while the one made by create() sits at 0, as the
  // Factories test shows.
  EXPECT_EQ(cooked->getLocalZOrder(), -1);
  EXPECT_EQ(node->getContentSize(), Size(200, 40));
  // The point is not moved to the new centre, which would be (100, 20). A caller who wants that
  // has to set it again.
  expectNear(node->getActionPoint(), Vec2(50, 30), "action point unchanged");
  // Now 200 x 40 around the anchor: (200, 380)-(400, 420).
  for (auto [p, hit] : {std::pair{Vec2(210, 400), true}, std::pair{Vec2(300, 425), false},
                        std::pair{Vec2(390, 385), true}}) {
    events.clear();
    app.touchDown(p);
    app.touchUp(p);
    EXPECT_EQ(!events.empty(), hit) << p.x << ", " << p.y;
  }
}

// Axis lock: the item holds its x (vertical mode) or y (horizontal mode)
// until the finger decides; its own axis frees it, a long way across first
// freezes it for the rest of the touch.
TEST_F(DragFixture, AxisLock) {
  // Steps made while the item is held are lost, not caught up. In the second case the finger ends
  // at (33, 6) but the item at (30, 6), because the first 3 points sideways were held. A frozen
  // item reports the axis across its mode as locked, and 0 means nothing has been decided.
  struct Case {
    const char* name;
    int mode;
    std::vector<Vec2> moves;  // finger offsets from the start
    Vec2 end;                 // item offset from its start
    int locked;
  } cases[] = {
      {"vertical: small sideways step is held", DragNode::kAxisVertical, {Vec2(3, 0)}, Vec2(0, 0), 0},
      {"vertical: 5 up decides, both axes follow",
       DragNode::kAxisVertical,
       {Vec2(3, 0), Vec2(3, 6), Vec2(33, 6)},
       Vec2(30, 6),
       DragNode::kAxisVertical},
      {"vertical: 20 sideways first freezes it",
       DragNode::kAxisVertical,
       {Vec2(6, 0), Vec2(25, 3), Vec2(25, 50)},
       Vec2(0, 0),
       DragNode::kAxisHorizontal},
      {"horizontal: 5 sideways decides",
       DragNode::kAxisHorizontal,
       {Vec2(0, 3), Vec2(6, 3), Vec2(6, 33)},
       Vec2(6, 30),
       DragNode::kAxisHorizontal},
      {"horizontal: 20 up first freezes it",
       DragNode::kAxisHorizontal,
       {Vec2(0, 6), Vec2(3, 25), Vec2(50, 25)},
       Vec2(0, 0),
       DragNode::kAxisVertical},
      {"free dragging", DragNode::kAxisFree, {Vec2(3, 0), Vec2(25, 3)}, Vec2(25, 3), 0},
  };
  for (const Case& c : cases) {
    const Vec2 start(300, 400);
    DragNode* node = item(start);
    node->setAxisLockMode(c.mode);
    app.touchDown(start);
    for (Vec2 m : c.moves) app.touchMove(start + m);
    expectNear(node->getPosition() - start, c.end, c.name);
    // The lock is read while the finger is still down, because it belongs to the running touch.
    EXPECT_EQ(node->getLockedAxis(), c.locked) << c.name;
    app.touchUp(start + c.moves.back());
    node->removeFromParent();
  }
}

TEST_F(DragFixture, Factories) {
  DragNode* made = DragNode::create(picture(80, 50));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getContentSize(), Size(80, 50));
  EXPECT_EQ(made->getAnchorPoint(), Vec2::ZERO);
  EXPECT_TRUE(made->getTouchEnabled());
  EXPECT_TRUE(made->getMovable());
  // A zero rectangle stands for no limit: the items in the drag tests above keep this default and
  // move freely.
  EXPECT_EQ(made->getLimitRect(), Rect::ZERO);
  EXPECT_EQ(made->getDragSprite()->getLocalZOrder(), 0);

  // picture() puts the texture into the cache before returning its key, so the lookup finds it.
  // The action point is then half of 30 x 20.
  DragNode* textured = DragNode::create(TextureCache::getInstance()->getTextureForKey(picture(30, 20)));
  ASSERT_NE(textured, nullptr);
  EXPECT_EQ(textured->getActionPoint(), Vec2(15, 10));

  // This has to come before the lookups that are meant to fail. Each factory answers a missing
  // picture with a null pointer, so callers must check the result.
  game_testing::allowMissingAssets();
  EXPECT_EQ(DragNode::create("content/none/such.png"), nullptr);
  EXPECT_TRUE(app.log().contains("missing file: content/none/such.png"));
  EXPECT_EQ(DragNode::createWithSpriteFrameName("no_such_frame.png"), nullptr);
  // The cast picks the overload that takes a texture, so a null texture is tested and not a file
  // name.
  EXPECT_EQ(DragNode::create(static_cast<Texture2D*>(nullptr)), nullptr);
}
