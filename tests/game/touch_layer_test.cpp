// The touch relay in a running scene, with items under and over it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "ui/DragNode.h"
#include "ui/TouchLayer.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Makes an opaque white picture in memory and stores it in the texture cache under a made-up file
// name. DragNode::create can then be given that name without a file on disk. Each size is built
// once while its key stays cached; 100 x 100 takes 40000 bytes, four per pixel.
std::string picture(int w, int h) {
  std::string key = "test/relay_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
  if (!TextureCache::getInstance()->getTextureForKey(key)) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 255);
    RefPtr<Image> image(new Image());
    // The RefPtr holds its own reference, so the one from new is dropped here and the image goes
    // when the RefPtr does.
    image->release();
    image->initWithRawData(pixels.data(), pixels.size(), w, h, 8);
    TextureCache::getInstance()->addImage(image.get(), key);
  }
  return key;
}

// The relay and the items write into one list, so a test checks not only who heard a touch but
// also in which order.
struct RelayFixture : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  TouchLayer* relay = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
    relay = TouchLayer::create();
    scene->addChild(relay, 10);
    relay->touchBeganCallback = [this](Touch* t, Event*) { events.push_back("relay began " + where(t)); };
    relay->touchMovedCallback = [this](Touch* t, Event*) { events.push_back("relay moved " + where(t)); };
    relay->touchEndedCallback = [this](Touch* t, Event*) { events.push_back("relay ended " + where(t)); };
  }
  // Coordinates are cut to whole numbers, which keeps the expected texts exact.
  static std::string where(Touch* t) {
    return std::to_string(static_cast<int>(t->getLocation().x)) + "," +
           std::to_string(static_cast<int>(t->getLocation().y));
  }
  // A press released without moving reports "item clicked" and one that moved "item ended", never
  // both in these tests.
  DragNode* item(Vec2 p, int z) {
    DragNode* node = DragNode::create(picture(100, 100));
    node->setPosition(p);
    scene->addChild(node, z);
    node->beganCallback = [this](DragNode*, Vec2) { events.push_back("item began"); };
    node->movedCallback = [this](DragNode*, Vec2) { events.push_back("item moved"); };
    node->endedCallback = [this](DragNode*, Vec2) { events.push_back("item ended"); };
    node->clickedCallback = [this](DragNode*, Vec2) { events.push_back("item clicked"); };
    return node;
  }
};

}  // namespace

TEST_F(RelayFixture, RelaysEveryPhaseAnywhere) {
  app.touchDown(Vec2(5, 950));
  app.touchMove(Vec2(40, 900));
  app.touchUp(Vec2(40, 900));
  app.touchDown(Vec2(600, 10));
  // A cancelled touch arrives through the ended callback, so a listener cannot tell the two apart.
  app.touchCancel(Vec2(600, 10));
  EXPECT_EQ(events, (std::vector<std::string>{"relay began 5,950", "relay moved 40,900", "relay ended 40,900",
                                              "relay began 600,10", "relay ended 600,10"}));
}

// The switch is consulted when a touch begins. Touch 1 was claimed before it went off and still
// gets its move and end; touch 2 begins afterwards and stays unheard throughout.
TEST_F(RelayFixture, SwitchedOffRefusesNewTouchesButFinishesTheClaimedOne) {
  app.touchDown(Vec2(100, 100), 1);
  relay->setTouchLayerEnable(false);
  app.touchDown(Vec2(300, 300), 2);
  app.touchMove(Vec2(320, 300), 2);
  app.touchMove(Vec2(120, 100), 1);
  app.touchUp(Vec2(320, 300), 2);
  app.touchUp(Vec2(120, 100), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"relay began 100,100", "relay moved 120,100", "relay ended 120,100"}));

  events.clear();
  // The relay is still off here, so this touch is refused at its start and its release is not
  // reported either.
  app.touchDown(Vec2(300, 300));
  relay->setTouchLayerEnable(true);
  app.touchUp(Vec2(300, 300));
  EXPECT_TRUE(events.empty()) << "switching on does not pick up a touch already down";
  app.tap(Vec2(300, 300));
  EXPECT_EQ(events, (std::vector<std::string>{"relay began 300,300", "relay ended 300,300"}));
}

// The relay at z 10 hears each phase before the item at z 5 and does not swallow it, so the item
// still follows the finger by 30 points.
TEST_F(RelayFixture, ItemsUnderTheLayerStillWorkItemsOverItKeepTheirTouches) {
  DragNode* under = item(Vec2(200, 200), 5);
  app.touchDown(Vec2(200, 200));
  app.touchMove(Vec2(230, 200));
  app.touchUp(Vec2(230, 200));
  EXPECT_EQ(events, (std::vector<std::string>{"relay began 200,200", "item began", "relay moved 230,200",
                                              "item moved", "relay ended 230,200", "item ended"}));
  EXPECT_EQ(under->getPosition(), Vec2(230, 200));

  events.clear();
  // At z 20 the item comes first and keeps the touch to itself: the relay logs nothing.
  item(Vec2(450, 600), 20);
  app.tap(Vec2(450, 600));
  EXPECT_EQ(events, (std::vector<std::string>{"item began", "item clicked"}));
}
