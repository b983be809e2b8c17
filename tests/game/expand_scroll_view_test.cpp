// The list scroll view: the phases of the touches it follows, and whether a
// touch has travelled far enough along the scroll direction to be a scroll.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "engine/scene/Scene.h"
#include "ui/ExpandScrollView.h"

using engine::Scene;
using engine::Size;
using engine::Vec2;
using testing_support::TestApp;
using Dir = engine::ui::ScrollView::Direction;

namespace {

// A 300 x 300 view at (100, 100) over a 900 x 900 container.
struct List {
  TestApp app;
  ExpandScrollView* view = nullptr;
  // Each reported phase with isScrolled() as the owner sees it then.
  std::vector<std::pair<int, bool>> phases;

  explicit List(Dir dir) {
    Scene* scene = Scene::create();
    view = ExpandScrollView::create();
    view->setContentSize(Size(300, 300));
    view->setPosition(100, 100);
    view->setDirection(dir);
    view->setInnerContainerSize(Size(900, 900));
    view->setInertiaScrollEnabled(false);
    view->touchPhaseCallback = [this](ExpandScrollView* v, int phase) {
      EXPECT_EQ(v, view);
      phases.emplace_back(phase, v->isScrolled());
    };
    scene->addChild(view);
    app.director()->runWithScene(scene);
    app.tick();
  }
  std::string phaseNames() const {
    std::string out;
    for (auto& [phase, scrolled] : phases)
      if (out.empty() || out.back() != char('0' + phase)) out += char('0' + phase);
    return out;
  }
};

const Vec2 kStart(250, 250);

}  // namespace

TEST(ExpandScrollView, ScrollIsTravelBeyondFifteenPointsAlongTheDirection) {
  struct Case {
    Dir dir;
    Vec2 travel;
    bool scrolled;
  } cases[] = {
      {Dir::HORIZONTAL, {10, -20}, false},  // down is not along a row
      {Dir::HORIZONTAL, {16, 0}, true},
      {Dir::HORIZONTAL, {-16, 0}, true},
      {Dir::HORIZONTAL, {15, 0}, false},  // strict
      {Dir::VERTICAL, {20, 10}, false},
      {Dir::VERTICAL, {0, -16}, true},
      {Dir::VERTICAL, {0, 15}, false},
      {Dir::BOTH, {16, 0}, true},
      {Dir::BOTH, {0, 16}, true},
      {Dir::BOTH, {15, -15}, false},
      {Dir::NONE, {80, 80}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << int(c.dir) << ", travel " << c.travel.x << ", " << c.travel.y);
    List list(c.dir);
    list.app.touchDown(kStart);
    EXPECT_FALSE(list.view->isScrolled());
    list.app.touchMove(kStart + c.travel * 0.5f);
    list.app.touchMove(kStart + c.travel);
    EXPECT_EQ(list.view->isScrolled(), c.scrolled);
    // Coming back does not undo a scroll.
    list.app.touchMove(kStart);
    EXPECT_EQ(list.view->isScrolled(), c.scrolled);
    list.app.touchUp(kStart);
    EXPECT_FALSE(list.view->isScrolled());
  }
}

TEST(ExpandScrollView, OwnerSeesEveryPhaseAndTheFinishedTouchAtItsEnd) {
  for (bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "ended");
    List list(Dir::HORIZONTAL);
    list.app.touchDown(kStart);
    list.app.touchMove(kStart + Vec2(-10, 0));
    list.app.touchMove(kStart + Vec2(-40, 0));
    list.app.tick();
    if (cancelled)
      list.app.touchCancel(kStart + Vec2(-40, 0));
    else
      list.app.touchUp(kStart + Vec2(-40, 0));
    EXPECT_EQ(list.phaseNames(), "012");
    ASSERT_FALSE(list.phases.empty());
    EXPECT_FALSE(list.phases.front().second) << "began";
    EXPECT_TRUE(list.phases.back().second) << "the end still shows the scroll";
    EXPECT_FALSE(list.view->isScrolled()) << "released";
    // The finger really moved the list.
    EXPECT_NEAR(list.view->getInnerContainerPosition().x, -40, 0.01f);

    // The next touch starts afresh: a tap is no scroll.
    list.phases.clear();
    list.app.tap(kStart);
    EXPECT_EQ(list.phaseNames(), "02");
    EXPECT_FALSE(list.phases.back().second);
  }
}

TEST(ExpandScrollView, TouchesTheViewDoesNotTakeAreNotReported) {
  List list(Dir::VERTICAL);
  list.app.touchDown(Vec2(500, 700));  // outside the view
  list.app.touchMove(Vec2(500, 600));
  list.app.touchUp(Vec2(500, 600));
  EXPECT_TRUE(list.phases.empty());

  list.view->setVisible(false);
  list.app.tap(kStart);
  EXPECT_TRUE(list.phases.empty());

  // Without an owner's callback touches still scroll.
  list.view->setVisible(true);
  list.view->touchPhaseCallback = nullptr;
  list.app.drag(kStart, kStart + Vec2(0, 100));
  EXPECT_NEAR(list.view->getInnerContainerPosition().y, -500, 0.01f);
}
