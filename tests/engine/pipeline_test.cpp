#include <gtest/gtest.h>

#include "ColorBox.h"
#include "TestApp.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "engine/scene/Scene.h"

using namespace engine;
using testing_support::TestApp;

namespace {
// A solid rectangle over the node's content, drawn through the renderer.
struct Box : Node {
  Color4B color;
  static Box* make(Size s, Color4B c) {
    auto* b = createObject<Box>();
    b->setContentSize(s);
    b->color = c;
    return b;
  }
  void draw(Renderer* r, const Mat4& t, uint32_t) override {
    testing_support::drawSolidQuad(r, t, _contentSize, color);
  }
};
}  // namespace

TEST(Pipeline, DirectorDrawsTheRunningSceneInDesignSpace) {
  // A 1080 x 1920 screen showing a 640 x 1137.78 design area without borders.
  TestApp app({1080, 1920}, {640, 1137.7778f});
  Scene* scene = Scene::create();
  Box* box = Box::make(Size(100, 100), Color4B(255, 0, 0, 255));
  box->setPosition(0, 0);
  scene->addChild(box);
  app.director()->runWithScene(scene);
  app.tick();
  EXPECT_NEAR(app.director()->getVisibleSize().width, 640, 0.01);
  EXPECT_NEAR(app.director()->getVisibleSize().height, 1137.78, 0.01);
  // 100 points are 168.75 pixels at this scale.
  EXPECT_EQ(app.screenPixel(10, 10), Color4B(255, 0, 0, 255));
  EXPECT_EQ(app.screenPixel(160, 160), Color4B(255, 0, 0, 255));
  EXPECT_EQ(app.screenPixel(175, 175).r, 0);
}

TEST(Pipeline, TouchesFromTheViewArriveInDesignPoints) {
  TestApp app({1080, 1920}, {640, 1137.7778f});
  Scene* scene = Scene::create();
  app.director()->runWithScene(scene);
  app.tick();
  Vec2 seen(-1, -1);
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch* t, Event*) {
    seen = t->getLocation();
    return true;
  };
  app.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
  // The bottom-left frame pixel is the design origin; frame y grows downwards.
  Vec2 design = app.view()->convertFrameToDesign(Vec2(540, 1920));
  app.view()->onTouchBegan(0, design);
  EXPECT_NEAR(seen.x, 320, 0.5);
  EXPECT_NEAR(seen.y, 0, 0.5);
}
