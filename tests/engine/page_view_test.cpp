/*
 * Exercises a paging view with jumps, drags, flicks, timed glides and changes to its list of
 * pages. Each test builds a world holding the app, a view with three coloured pages and a counter
 * of the view's events, then compares the current index, the page positions and the count. Time
 * passes only through ticks, so the distance a finger covers per frame is its speed, and frames
 * spent resting take that speed away. The expected positions fit 60 ticks to a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PageView.h"
#include "widget_test_nodes.h"

using namespace engine;
using namespace engine::ui;
using testing_support::TestApp;
using widget_test::Box;
using widget_test::Probe;

namespace {

// In page order, so the index of a colour is the index of its page.
const Color4B kPageColors[] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255)};

// A 300 x 200 page view at (100, 100): the screen's x 100..400, y 100..300,
// with three pages filled red, green and blue.
struct World {
  TestApp app{{640, 960}};
  Scene* scene = nullptr;
  PageView* view = nullptr;
  // Counts every event the view raises, whatever its type.
  int turns = 0;

  World() {
    scene = Scene::create();
    view = PageView::create();
    view->setContentSize(Size(300, 200));
    view->setPosition(100, 100);
    for (const Color4B& c : kPageColors) {
      Widget* page = Widget::create();
      page->addChild(Box::make(Size(300, 200), c));
      view->addPage(page);
    }
    view->addEventListener([this](Ref*, PageView::EventType) { ++turns; });
    scene->addChild(view);
    app.director()->runWithScene(scene);
    app.tick();
  }
  // The listener holds a pointer to this object. The body runs before the members are destroyed,
  // so the view can no longer call back while the app is taken down.
  ~World() { view->addEventListener(nullptr); }
  float pageX(size_t i) const { return view->getItems()[i]->getPositionX(); }
  // Every page one view width from the next, the current one at 0.
  void expectResting(ssize_t current, const std::string& what) const {
    EXPECT_EQ(view->getCurrentPageIndex(), current) << what;
    // With page 2 current, the pages stand at -600, -300 and 0.
    for (size_t i = 0; i < view->getItems().size(); ++i)
      EXPECT_NEAR(pageX(i), (static_cast<float>(i) - static_cast<float>(current)) * 300, 0.01f) << what << " page " << i;
  }
  // A drag in steps of `step` points a frame; the finger rests `restFrames` before lifting.
  void drag(Vec2 from, float dx, float step, int restFrames) {
    app.touchDown(from);
    app.tick();
    // Rounded to whole moves, one for each frame: a dx of -60 in steps of 20 gives three moves, to
    // -20, -40 and -60.
    int steps = static_cast<int>(std::fabs(dx) / step + 0.5f);
    for (int i = 1; i <= steps; ++i) {
      // Worked out from the start each time rather than added up, so the last move lands exactly
      // on the lift point.
      app.touchMove(from + Vec2(dx * i / steps, 0));
      app.tick();
    }
    app.tick(restFrames);
    app.touchUp(from + Vec2(dx, 0));
  }
};

}  // namespace

TEST(PageView, PagesSitSideBySideOneViewWide) {
  World w;
  w.expectResting(0, "start");
  for (Widget* page : w.view->getItems()) EXPECT_EQ(page->getContentSize(), Size(300, 200));
  EXPECT_EQ(w.view->getItem(1), w.view->getItems()[1]);
  EXPECT_EQ(w.view->getItem(3), nullptr);

  w.view->setCurrentPageIndex(2);
  w.expectResting(2, "jumped");
  // Indices outside the pages are ignored, not clamped to the nearest page.
  w.view->setCurrentPageIndex(5);
  w.view->setCurrentPageIndex(-1);
  w.expectResting(2, "ignored");
  // Jumping raises no event, unlike scrollToPage.
  EXPECT_EQ(w.turns, 0);

  // Only the current page shows.
  w.view->setCurrentPageIndex(0);
  EXPECT_EQ(w.app.screenPixel(350, 200), kPageColors[0]);
  // The view ends at x = 400, so page 1 would cover this point but is clipped away until clipping
  // is switched off below.
  EXPECT_EQ(w.app.screenPixel(450, 200), Color4B(0, 0, 0, 255));
  w.view->setClippingEnabled(false);
  EXPECT_EQ(w.app.screenPixel(450, 200), kPageColors[1]);
}

TEST(PageView, ReleaseTurnsPastHalfAPageOrSpringsBack) {
  // Half a page is 150 points: 160 turns and 140 springs back. At either end the pages do not
  // follow the finger outwards, hence a `dragged` of 0.
  struct Case {
    const char* name;
    ssize_t start;
    float dx;
    float dragged;  // where the current page stands before the release
    ssize_t expected;
  };
  const std::vector<Case> cases = {
      {"left past half", 0, -200, -200, 1},
      {"left short", 0, -100, -100, 0},
      {"right past half", 1, 160, 160, 0},
      {"right short of half", 1, 140, 140, 1},
      {"left on the last page", 2, -200, 0, 2},
      {"right on the first page", 0, 100, 0, 0},
      {"two pages' worth still turns one", 0, -400, -400, 1},
  };
  for (const Case& c : cases) {
    World w;
    w.view->setCurrentPageIndex(c.start);
    w.app.touchDown(Vec2(250, 200));
    int steps = static_cast<int>(std::fabs(c.dx) / 5);
    for (int i = 1; i <= steps; ++i) {
      w.app.touchMove(Vec2(250 + c.dx * i / steps, 200));
      w.app.tick();
    }
    EXPECT_NEAR(w.pageX(static_cast<size_t>(c.start)), c.dragged, 0.01f) << c.name;
    w.app.tick(10);  // the finger rests: no flick
    w.app.touchUp(Vec2(250 + c.dx, 200));
    w.app.tick(60);
    w.expectResting(c.expected, c.name);
    // Springing back to the same page raises the event as well, so the count is 1 in every case.
    EXPECT_EQ(w.turns, 1) << c.name;
  }
}

// All drags cover 60 points, well short of half a page, so only the speed at the lift can turn the
// page: 20 points a frame is enough, 5 is not.
TEST(PageView, AFlickTurnsAPageThatASlowShortDragDoesNot) {
  struct Case {
    const char* name;
    float dx, step;
    int restFrames;
    ssize_t expected;
  };
  const std::vector<Case> cases = {
      {"quick flick left", -60, 20, 0, 1},
      {"same distance, finger rests", -60, 20, 10, 0},
      {"slow drag", -60, 5, 0, 0},
      {"quick flick right on the first page", 60, 20, 0, 0},
  };
  for (const Case& c : cases) {
    World w;
    w.drag(Vec2(250, 200), c.dx, c.step, c.restFrames);
    w.app.tick(60);
    w.expectResting(c.expected, c.name);
  }
}

TEST(PageView, ScrollToPageGlidesAndRaisesTheTurn) {
  World w;
  w.view->scrollToPage(2, 0.5f);
  // The index changes as soon as the glide starts, while the event waits for the arrival.
  EXPECT_EQ(w.view->getCurrentPageIndex(), 2);
  w.app.tick(15);
  // Page 2 travels from 600 to 0 in 0.5 seconds; 15 frames are 0.25 seconds, which leaves 300.
  EXPECT_NEAR(w.pageX(2), 300, 1.0f);  // half-way, at even speed
  EXPECT_EQ(w.turns, 0);
  w.app.tick(20);
  w.expectResting(2, "arrived");
  EXPECT_EQ(w.turns, 1);

  // Outside the pages: nothing.
  w.view->scrollToPage(3);
  w.view->scrollToPage(-1);
  w.app.tick(30);
  w.expectResting(2, "ignored");
  EXPECT_EQ(w.turns, 1);

  // To the page already shown: over at the first frame.
  w.view->scrollToPage(2);
  w.app.tick();
  EXPECT_EQ(w.turns, 2);
  EXPECT_FALSE(w.view->isAutoScrolling());

  // A finger stops a glide; the pages then belong to the page nearest its
  // place, which the release glides back to.
  w.view->scrollToPage(0, 1.0f);
  w.app.tick(10);  // a sixth of the way: page 2 stands at 100
  w.app.touchDown(Vec2(250, 200));
  float held = w.pageX(2);
  EXPECT_NEAR(held, 100, 0.5f);
  w.app.tick(10);
  // Compared exactly: while the finger is down the pages must not creep on.
  EXPECT_EQ(w.pageX(2), held);
  w.app.touchUp(Vec2(250, 200));
  w.app.tick(60);
  // The glide was bound for page 0, but page 2 was only 100 of 300 points away from its place, so
  // it is the nearest.
  w.expectResting(2, "after the release");
}

TEST(PageView, AddingAndRemovingPagesKeepsTheShownPage) {
  World w;
  w.view->setCurrentPageIndex(1);
  Widget* shown = w.view->getItem(1);
  Widget* extra = Widget::create();
  w.view->insertPage(extra, 0);
  w.app.tick();
  EXPECT_EQ(w.view->getItem(2), shown);
  // The same page stays in view, so its index rises from 1 to 2 and falls back once the extra page
  // is removed.
  w.expectResting(2, "inserted before");
  w.view->insertPage(Widget::create(), 99);  // clamped: appended
  EXPECT_EQ(w.view->getItems().size(), 5u);

  w.view->removePage(extra);
  w.app.tick();
  w.expectResting(1, "removed before");
  EXPECT_EQ(w.view->getItem(1), shown);

  // A page leaving through the node interface leaves the list too.
  shown->removeFromParent();
  w.app.tick();
  EXPECT_EQ(w.view->getItems().size(), 3u);
  // The index stays 1, and the page that followed the removed one moves into its place.
  w.expectResting(1, "removed the shown one");

  w.view->removePageAtIndex(7);
  EXPECT_EQ(w.view->getItems().size(), 3u);
  w.view->removeAllPages();
  EXPECT_TRUE(w.view->getItems().empty());
  EXPECT_EQ(w.view->getCurrentPageIndex(), 0);
  // Without pages touches and glides do nothing.
  w.app.drag(Vec2(250, 200), Vec2(100, 200), 5);
  w.view->scrollToPage(0);
  w.app.tick(30);
  EXPECT_EQ(w.view->getCurrentPageIndex(), 0);

  w.view->addPage(nullptr);
  EXPECT_TRUE(w.app.log().contains("page view: a null page is ignored"));
}

// The first three drags leave the touch with the probe, which still reports a click. Only the long
// sideways one is taken over by the view: the probe gets no click, and 200 points are past half a
// page, so the page turns.
TEST(PageView, AWidgetOnAPageHandsAHorizontalDragOverToTheView) {
  struct Case {
    const char* name;
    Vec2 fingerDelta;
    const char* phases;
    ssize_t page;
  };
  // The probe covers the screen's x 200..300, y 150..250.
  const std::vector<Case> cases = {
      {"tap", {0, 0}, "B E click", 0},
      {"vertical drag", {0, 40}, "B E click", 0},
      {"short sideways drag", {-8, 0}, "B E click", 0},
      {"long sideways drag", {-200, 0}, "B C", 1},
  };
  for (const Case& c : cases) {
    World w;
    Probe* probe = Probe::make(Size(100, 100));
    // Relative to the page: the view's (100, 100) plus (100, 50) puts the corner at (200, 150), so
    // the drag starts at the probe's centre.
    probe->setPosition(100, 50);
    w.view->getItem(0)->addChild(probe);
    w.app.drag(Vec2(250, 200), Vec2(250, 200) + c.fingerDelta, 20);
    w.app.tick(60);
    EXPECT_EQ(probe->phases(), c.phases) << c.name;
    w.expectResting(c.page, c.name);
  }
}
