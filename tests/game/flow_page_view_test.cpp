// The page carousel with real drags at 1/60 s: pages resting around the
// centre, releases judged by how far the page moved from its rest, the wrap
// from the last page, the glide and the scaling by distance.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "ui/FlowPageView.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Reaches the release rule directly, for page positions a drag cannot make.
struct ProbeView : FlowPageView {
  static ProbeView* create() {
    auto* v = new ProbeView();
    v->init();
    v->autorelease();
    return v;
  }
  void release() { handleReleaseLogic(nullptr); }
};

const Vec2 kViewOrigin(20, 300);  // the view is 600 x 300, pages 300 wide

struct CarouselTest : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  ProbeView* view = nullptr;
  std::vector<int> told;
  int turned = 0;

  void SetUp() override {
    scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 240, 246, 255)));
    view = ProbeView::create();
    view->setContentSize(Size(600, 300));
    view->pageSize = Size(300, 300);
    view->setPosition(kViewOrigin);
    for (int i = 1; i <= 4; ++i) {
      auto* page = ui::Widget::create();
      Sprite* picture = Sprite::create("content/category/cheese/" + std::to_string(i) + ".png");
      ASSERT_NE(picture, nullptr);
      picture->setPosition(150, 150);
      page->addChild(picture);
      view->addPage(page);
    }
    view->pageChangedCallback = [this](int page) { told.push_back(page); };
    view->addEventListener([this](Ref*, ui::PageView::EventType) { ++turned; });
    scene->addChild(view);
    app.director()->runWithScene(scene);
    app.tick();
  }
  float pageX(int i) const { return view->getItem(i)->getPositionX(); }
  // A horizontal drag through the middle of the view, then time for the glide.
  void dragBy(float dx) {
    Vec2 from = kViewOrigin + Vec2(300, 150);
    app.drag(from, from + Vec2(dx, 0), 8);
    app.tickSeconds(0.4f);
  }
};

TEST_F(CarouselTest, PagesRestAroundTheCentre) {
  EXPECT_FLOAT_EQ(view->centreX(), 150);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(pageX(i), 150 + 300 * i) << i;
  EXPECT_EQ(view->getItem(0)->getContentSize(), Size(300, 300));
  // The picture: the second page centred, its neighbours smaller at the sides.
  view->farScale = 0.6f;
  view->setCurrentPageIndex(1);
  view->refresh();
  app.tick();
  app.saveScreenshot("flow-page-view.png");
}

TEST_F(CarouselTest, ReleasesAreJudgedByTheDragFromRest) {
  struct Step {
    float dx;
    int page;
  } steps[] = {
      {0, 0},      // a tap stays
      {-60, 0},    // less than a quarter page
      {-80, 1},    // dragged to x 70: one page forward
      {-80, 2},    // again, from page 2's own rest
      {70, 2},
      {80, 1},     // back one page
      {200, 0},
      {150, 0},    // the first page cannot be dragged right
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.dx);
    told.clear();
    dragBy(s.dx);
    EXPECT_EQ(view->getCurrentPageIndex(), s.page);
    EXPECT_EQ(told, std::vector<int>{s.page});
    EXPECT_FLOAT_EQ(pageX(s.page), 150);
  }
}

TEST_F(CarouselTest, LastPageWrapsToTheFirst) {
  view->setCurrentPageIndex(3);
  EXPECT_FLOAT_EQ(pageX(3), 150);
  // The last page does not move left under the finger...
  dragBy(-120);
  EXPECT_EQ(view->getCurrentPageIndex(), 3);
  EXPECT_FLOAT_EQ(pageX(3), 150);
  // ...but a release a quarter page left of its rest goes round to the first.
  for (int i = 0; i < 4; ++i) view->getItem(i)->setPositionX(pageX(i) - 80);
  view->release();
  app.tickSeconds(0.4f);
  EXPECT_EQ(view->getCurrentPageIndex(), 0);
  EXPECT_FLOAT_EQ(pageX(0), 150);
  // A release at rest stays, whatever the page.
  view->setCurrentPageIndex(3);
  view->release();
  app.tickSeconds(0.4f);
  EXPECT_EQ(view->getCurrentPageIndex(), 3);
}

TEST_F(CarouselTest, GlidesAndTheirEnds) {
  view->scrollToPage(2);
  app.tick(6);
  EXPECT_GT(pageX(2), 150);  // still gliding after 0.1 s
  EXPECT_EQ(turned, 0);
  app.tick(8);
  EXPECT_FLOAT_EQ(pageX(2), 150);
  EXPECT_EQ(turned, 1);
  // To the page already centred: ends on the first update.
  view->scrollToPage(2);
  app.tick();
  EXPECT_EQ(turned, 2);
  told.clear();
  view->scrollToPage(-1);
  view->scrollToPage(4);
  app.tick(15);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(view->getCurrentPageIndex(), 2);
  view->scrollToPageAnimation(0, 1.0f);
  app.tickSeconds(0.5f);
  EXPECT_NEAR(pageX(0), 150 - 300, 5);  // half way in half the time
  app.tickSeconds(0.6f);
  EXPECT_FLOAT_EQ(pageX(0), 150);
}

TEST_F(CarouselTest, FirstChildrenScaleByDistance) {
  view->farScale = 0.6f;
  view->refresh();
  auto scaleOf = [this](int i) { return view->getItem(i)->getChildren().front()->getScale(); };
  EXPECT_FLOAT_EQ(scaleOf(0), 1.0f);
  EXPECT_FLOAT_EQ(scaleOf(1), 0.6f);
  EXPECT_FLOAT_EQ(scaleOf(2), 0.6f);
  Vec2 from = kViewOrigin + Vec2(300, 150);
  app.touchDown(from);
  app.touchMove(from + Vec2(-75, 0));
  app.touchMove(from + Vec2(-150, 0));
  EXPECT_FLOAT_EQ(scaleOf(0), 0.8f);
  EXPECT_FLOAT_EQ(scaleOf(1), 0.8f);
  app.touchUp(from + Vec2(-150, 0));
  app.tickSeconds(0.4f);
  EXPECT_FLOAT_EQ(scaleOf(1), 1.0f);
}

TEST_F(CarouselTest, NarrowMarginsDoNotTurnOnATap) {
  // Pages rest at x 50 here, left of a quarter page: only a drag may turn them.
  view->setContentSize(Size(400, 300));
  app.tick();
  EXPECT_FLOAT_EQ(pageX(0), 50);
  app.tap(kViewOrigin + Vec2(200, 150));
  app.tickSeconds(0.4f);
  EXPECT_EQ(view->getCurrentPageIndex(), 0);
  app.drag(kViewOrigin + Vec2(200, 150), kViewOrigin + Vec2(120, 150), 8);
  app.tickSeconds(0.4f);
  EXPECT_EQ(view->getCurrentPageIndex(), 1);
  EXPECT_FLOAT_EQ(pageX(1), 50);
}

TEST_F(CarouselTest, WithoutSnappingTheDragDistanceCounts) {
  view->snapToNeighbour = false;
  dragBy(-500);  // one and a half pages and more
  EXPECT_EQ(view->getCurrentPageIndex(), 2);
  dragBy(-5);  // inside the dead zone
  EXPECT_EQ(view->getCurrentPageIndex(), 2);
  dragBy(320);
  EXPECT_EQ(view->getCurrentPageIndex(), 1);
}

}  // namespace
