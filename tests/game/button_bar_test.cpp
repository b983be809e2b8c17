// The common button bar on a tall phone screen (the design area centred with
// room above and below): every layout's buttons in place with their
// animations, and taps reaching the bar's owner.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "TestApp.h"
#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/KVRMoreGameButton.h"
#include "ui/GameUILayoutLayer.h"

using engine::Rect;
using engine::Scene;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using testing_support::TestApp;

namespace {

// One app, one scene and one bar, built afresh by each test and for each layout, so buttons,
// running actions and recorded taps do not carry over.
struct Bar {
  TestApp app{{1080, 1920}};
  GameUILayoutLayer* bar = nullptr;
  std::vector<int> tapped;
  int frame = 0;

  Bar() {
    // The design area is 640 x 960. Its width fills this screen, whose visible height is about
    // 1137.78, so 177.78 is left over: about 88.89 below the area and 88.89 above it.
    RWVisibleRect::setupVisibleRect(640, 960);
    // visibleSize is shared state outside this struct. It is set before the bar is created, and
    // expectPlaced reads it for distances from the right and top edges.
    visibleSize = app.director()->getVisibleSize();
    Scene* scene = Scene::create();
    bar = GameUILayoutLayer::create();
    // The callback holds this Bar's address, so a Bar must stay where it was built; a copy would
    // still record its taps in the first one.
    bar->buttonCallback = [this](Button* b) { tapped.push_back(b->getTag()); };
    scene->addChild(bar, 10);
    app.director()->runWithScene(scene);
    // This tick is not counted in frame, so time 0 for at() is the state just before the next
    // tick.
    app.tick();
  }
  // Ticks on to the given time after the show call.
  void at(float seconds) {
    // Time is absolute, at 60 frames a second: at(0.25f) means frame 15, and a following at(1)
    // ticks 45 more. Rounding keeps a product just short of a whole number from losing a frame. A
    // time already passed does nothing. Ticks made directly through app are not counted, so they
    // push the real time ahead of frame.
    int target = static_cast<int>(std::lround(seconds * 60));
    if (target > frame) app.tick(target - frame);
    frame = std::max(frame, target);
  }
  // Takes the middle of the bounding box, which holds for whatever anchor point the button has.
  // The button must already have been shown, as the result of getButton is used unchecked.
  Vec2 centreOf(int tag) const {
    Rect box = bar->getButton(tag)->getBoundingBox();
    return Vec2(box.getMidX(), box.getMidY());
  }
  // Looks at direct children of type Button, so a hidden button or a plain sprite in the bar is
  // left out.
  std::set<int> visibleTags() const {
    std::set<int> tags;
    for (auto* child : bar->getChildren())
      if (auto* b = dynamic_cast<Button*>(child); b && b->isVisible()) tags.insert(b->getTag());
    return tags;
  }
};

// A placement as handed to the layout helper: distance from a screen edge,
// or a design coordinate (kBorderNone) for the button's centre.
struct Place {
  int tag;
  // bx decides how x is read, and by does the same for y, so one place can mix an edge distance
  // with a design coordinate.
  int bx;
  float x;
  int by;
  float y;
};

// Compares the edges of the button's box with the place. Next, 10 from the right and 10 from the
// top, must have its right edge at 640 - 10 = 630 and its top edge at 1137.78 - 10 = 1127.78. A
// missing button ends this helper but not the test that called it.
void expectPlaced(const Bar& b, const Place& p) {
  Button* button = dynamic_cast<Button*>(b.bar->getButton(p.tag));
  ASSERT_NE(button, nullptr) << "tag " << p.tag;
  SCOPED_TRACE(testing::Message() << "tag " << p.tag);
  Rect box = button->getBoundingBox();
  // An empty box could still lie at the right coordinates, so its size is checked separately.
  EXPECT_GT(box.size.width, 0);
  Size v = visibleSize;
  Vec2 o = RWVisibleRect::getDesignOffset();
  switch (p.bx) {
    case kBorderLeft: EXPECT_NEAR(box.getMinX(), p.x, 0.01f); break;
    case kBorderRight: EXPECT_NEAR(box.getMaxX(), v.width - p.x, 0.01f); break;
    // Design coordinates are shifted by the centring offset, which edge distances are not. Start
    // at design height 400 is therefore expected at about 488.89.
    default: EXPECT_NEAR(box.getMidX(), p.x + o.x, 0.01f); break;
  }
  switch (p.by) {
    case kBorderTop: EXPECT_NEAR(box.getMaxY(), v.height - p.y, 0.01f); break;
    case kBorderBottom: EXPECT_NEAR(box.getMinY(), p.y, 0.01f); break;
    default: EXPECT_NEAR(box.getMidY(), p.y + o.y, 0.01f); break;
  }
}

enum What { kScale, kRise, kOpacity, kEnabled, kRotation };

// At a time after the show call, a property of a button lies in [lo, hi].
// kRise is the height above the button's first place.
struct Check {
  float t;
  int tag;
  What what;
  float lo, hi;
};
// Builds a check for a single value: is(1, tag, kScale, 1) accepts 0.99 to 1.01. Moments in
// mid-jump, where the exact height is not the point, are written as plain ranges instead.
Check is(float t, int tag, What what, float value, float tolerance = 0.01f) {
  return {t, tag, what, value - tolerance, value + tolerance};
}

// One row of the table: the call that shows a layout, where its buttons must be at once, and how
// they must change afterwards. An empty list of checks tests the placement alone.
struct Layout {
  const char* name;
  std::function<void(GameUILayoutLayer*)> show;
  std::vector<Place> places;  // exactly the visible buttons
  // The order matters because at() cannot go back: a check listed after a later one would silently
  // read the later state.
  std::vector<Check> checks;  // in time order
};

// The 1080 pixels of width show 640 units, so the height is 1920 * 640 / 1080 = 1137.78 units.
constexpr float kTall = 1137.7778f;  // visible height of the 1080 x 1920 screen

}  // namespace

TEST(ButtonBar, EveryLayoutPlacesAndAnimatesItsButtons) {
  // The slide comes down by one screen height, and kRise counts upwards, so the expected change is
  // negative.
  const float lifted = -kTall;
  // Many checks come in pairs around a moment of change. In the animated home layout, rate is
  // still disabled at 0.95 s and enabled at 1.05 s, three frames either side of 1 s; start does
  // the same around 1.5 s. A changed duration in the bar therefore needs both halves of its pair
  // moved.
  const std::vector<Layout> layouts = {
      {"normal", [](GameUILayoutLayer* b) { b->showNormalLayout(true); },
       {{kTagHome, kBorderLeft, 10, kBorderTop, 10}},
       {is(1, kTagHome, kScale, 1), is(1, kTagHome, kEnabled, 1)}},
      {"next at top", [](GameUILayoutLayer* b) { b->showNextLayout(true, true); },
       {{kTagNext, kBorderRight, 10, kBorderTop, 10}},
       // Pulse: up to 1.1 in 0.5 s, back in 0.5 s, 2 s rest, again.
       {is(0.5f, kTagNext, kScale, 1.1f), is(1.0f, kTagNext, kScale, 1), is(2.5f, kTagNext, kScale, 1),
        is(3.5f, kTagNext, kScale, 1.1f), is(3.5f, kTagNext, kRotation, 0)}},
      {"next at bottom", [](GameUILayoutLayer* b) { b->showNextLayout(true, false); },
       {{kTagNext, kBorderRight, 10, kBorderBottom, 110}},
       {is(0.5f, kTagNext, kScale, 1.1f)}},
      {"next still", [](GameUILayoutLayer* b) { b->showNextLayout(false, true); },
       {{kTagNext, kBorderRight, 10, kBorderTop, 10}},
       {is(0.5f, kTagNext, kScale, 1)}},
      {"back at top", [](GameUILayoutLayer* b) { b->showBackLayout(true, true); },
       {{kTagBack, kBorderLeft, 10, kBorderTop, 10}},
       {is(0.5f, kTagBack, kScale, 1.1f), is(1.0f, kTagBack, kScale, 1)}},
      {"back at bottom", [](GameUILayoutLayer* b) { b->showBackLayout(false, false); },
       {{kTagBack, kBorderLeft, 10, kBorderBottom, 110}},
       {}},
      {"reset at top", [](GameUILayoutLayer* b) { b->showResetLayout(true, true); },
       {{kTagReset, kBorderRight, 10, kBorderTop, 110}},
       // One 10-point jump over 3 s, then 5 s at rest.
       {{1.5f, kTagReset, kRise, 0.5f, 10.01f}, is(3, kTagReset, kRise, 0), is(7.5f, kTagReset, kRise, 0),
        {9.5f, kTagReset, kRise, 0.5f, 10.01f}}},
      {"reset at bottom", [](GameUILayoutLayer* b) { b->showResetLayout(false, false); },
       {{kTagReset, kBorderRight, 10, kBorderBottom, 210}},
       {is(1.5f, kTagReset, kRise, 0)}},
      {"share", [](GameUILayoutLayer* b) { b->showShareUILayout(false); },
       {{kTagPhoto, kBorderRight, 10, kBorderTop, 110}, {kTagHome, kBorderLeft, 10, kBorderTop, 10}},
       {}},
      {"serve", [](GameUILayoutLayer* b) { b->showServeUILayout(false); },
       {{kTagPhoto, kBorderRight, 10, kBorderTop, 110}, {kTagHome, kBorderRight, 10, kBorderTop, 10}},
       {}},
      {"make", [](GameUILayoutLayer* b) { b->showMakeUILayout(true); },
       {{kTagNext, kBorderRight, 10, kBorderTop, 10}, {kTagBack, kBorderLeft, 10, kBorderTop, 10}},
       {is(0.5f, kTagNext, kScale, 1.1f), is(0.5f, kTagBack, kScale, 1.1f)}},
      {"eat again sliding in", [](GameUILayoutLayer* b) { b->showEatAgainLayout(false, true); },
       {{kTagEatAgain, kBorderNone, 320, kBorderNone, kTall + 600}},
       // Down by the screen height in 2 s, untappable until it arrives,
       // then 1.1 in 1 s, 1 s rest, back in 1 s: a 3 s cycle.
       {is(0, kTagEatAgain, kEnabled, 0), is(1.95f, kTagEatAgain, kEnabled, 0),
        is(2.05f, kTagEatAgain, kEnabled, 1), is(2.05f, kTagEatAgain, kRise, lifted, 0.5f),
        is(3.0f, kTagEatAgain, kScale, 1.1f), is(3.95f, kTagEatAgain, kScale, 1.1f),
        is(5.0f, kTagEatAgain, kScale, 1), is(6.0f, kTagEatAgain, kScale, 1.1f)}},
      {"eat again still", [](GameUILayoutLayer* b) { b->showEatAgainLayout(false, false); },
       {{kTagEatAgain, kBorderNone, 480, kBorderNone, 420}},
       {is(0, kTagEatAgain, kEnabled, 1), is(1, kTagEatAgain, kScale, 1)}},
      {"sale again sliding in", [](GameUILayoutLayer* b) { b->showSaleAgainLayout(false, true); },
       {{kTagEatAgain, kBorderNone, 320, kBorderNone, kTall + 500}},
       {is(1.95f, kTagEatAgain, kEnabled, 0), is(2.05f, kTagEatAgain, kRise, lifted, 0.5f)}},
      {"eat jumping in", [](GameUILayoutLayer* b) { b->showEatLayout(true); },
       {{kTagEat, kBorderNone, 420, kBorderNone, 750}},
       {{0.5f, kTagEat, kRise, 1, 80}, is(1.05f, kTagEat, kRise, 0), is(1.5f, kTagEat, kScale, 1.1f)}},
      {"eat still", [](GameUILayoutLayer* b) { b->showEatLayout(false); },
       {{kTagEat, kBorderRight, 10, kBorderTop, 120}},
       {is(1.5f, kTagEat, kScale, 1)}},
      {"serve jumping in", [](GameUILayoutLayer* b) { b->showSaleLayout(true); },
       {{kTagServe, kBorderNone, 220, kBorderNone, 750}},
       {{0.5f, kTagServe, kRise, 1, 80}, is(1.5f, kTagServe, kScale, 1.1f)}},
      {"serve still", [](GameUILayoutLayer* b) { b->showSaleLayout(false); },
       {{kTagServe, kBorderRight, 10, kBorderTop, 260}},
       {}},
      {"home animated", [](GameUILayoutLayer* b) { b->showHomeUILayout(true); },
       {{kTagPrivacy, kBorderLeft, 5, kBorderTop, 5},
        {kTagRate, kBorderRight, 15, kBorderTop, 15},
        {kTagStart, kBorderNone, 320, kBorderNone, 400}},
       {is(0, kTagPrivacy, kEnabled, 1), is(0, kTagPrivacy, kOpacity, 0), is(0, kTagRate, kEnabled, 0),
        is(0, kTagStart, kEnabled, 0), is(0, kTagStart, kScale, 0.01f), is(0, kTagStart, kOpacity, 0),
        is(0.95f, kTagRate, kEnabled, 0), is(1.05f, kTagRate, kEnabled, 1), is(1.05f, kTagRate, kOpacity, 255),
        is(1.05f, kTagPrivacy, kOpacity, 255), is(1.45f, kTagStart, kEnabled, 0),
        is(1.55f, kTagStart, kEnabled, 1), is(1.55f, kTagStart, kScale, 1), is(1.55f, kTagStart, kOpacity, 255),
        is(1.55f, kTagStart, kRotation, 720), is(4.0f, kTagStart, kRise, 0),
        {4.6f, kTagStart, kRise, 1, 10.01f}}},
      {"home still", [](GameUILayoutLayer* b) { b->showHomeUILayout(false); },
       {{kTagPrivacy, kBorderLeft, 5, kBorderBottom, 5},
        {kTagRate, kBorderLeft, 15, kBorderTop, 15},
        {kTagStart, kBorderNone, 320, kBorderNone, 400}},
       {is(0, kTagStart, kEnabled, 1), is(0, kTagRate, kEnabled, 1), is(0, kTagStart, kOpacity, 255),
        is(0, kTagRate, kOpacity, 255), is(2, kTagStart, kScale, 1)}},
  };

  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    // A new bar for each row makes its times count from its own show call.
    Bar b;
    layout.show(b.bar);
    std::set<int> expected;
    // No tick has run since the show call, so these are the starting places. For a button that
    // slides in, that is above the screen: "eat again" starts at design height kTall + 600.
    for (const Place& p : layout.places) {
      expected.insert(p.tag);
      expectPlaced(b, p);
    }
    // Comparing whole sets also catches a button that is visible but not listed in places.
    EXPECT_EQ(b.visibleTags(), expected);

    std::vector<std::pair<int, float>> startY;
    // Heights are noted before the first tick, as the zero from which kRise is measured. They come
    // from the position, not from the box, whose edges also move when the scale changes.
    for (const Place& p : layout.places) startY.emplace_back(p.tag, b.bar->getButton(p.tag)->getPositionY());
    for (const Check& c : layout.checks) {
      b.at(c.t);
      Button* button = dynamic_cast<Button*>(b.bar->getButton(c.tag));
      // Unlike the check inside expectPlaced, this one leaves the whole test, so the layouts after
      // it are not run.
      ASSERT_NE(button, nullptr);
      float value = 0;
      switch (c.what) {
        case kScale: value = button->getScaleX(); break;
        case kOpacity: value = button->getOpacity(); break;
        // Enabled becomes 1 or 0 so that it fits the same range test as the other properties.
        case kEnabled: value = button->isEnabled() ? 1 : 0; break;
        case kRotation: value = button->getRotation(); break;
        case kRise:
          // A tag that is not in places has no starting height and leaves value at 0, so a kRise
          // check needs its button listed there.
          for (auto& [tag, y] : startY)
            if (tag == c.tag) value = button->getPositionY() - y;
          break;
      }
      EXPECT_TRUE(value >= c.lo && value <= c.hi)
          << "tag " << c.tag << " property " << c.what << " at " << c.t << " s is " << value << ", not in [" << c.lo
          << ", " << c.hi << "]";
    }
  }
}

// Shows two layouts on one bar, which leaves the buttons of both in place. Share's home button has
// the same corner as make's back button, 10 from the left and 10 from the top, and a tap there is
// expected to report home, the one shown later.
TEST(ButtonBar, TapsThatEndOnAButtonReachTheOwnerWithTheButton) {
  Bar b;
  b.bar->showMakeUILayout(false);
  b.bar->showShareUILayout(false);
  // The points are kept because they are tapped again after the buttons have been hidden or
  // disabled.
  const Vec2 next = b.centreOf(kTagNext), photo = b.centreOf(kTagPhoto), home = b.centreOf(kTagHome);

  b.app.tap(next);
  b.app.tap(photo);
  b.app.tap(home);
  EXPECT_EQ(b.tapped, (std::vector<int>{kTagNext, kTagPhoto, kTagHome}));

  // Began on the button, lifted elsewhere: nothing.
  b.tapped.clear();
  b.app.touchDown(next);
  // The tick lets the press be handled on the button before the finger moves away.
  b.app.tick();
  b.app.touchMove(Vec2(320, 500));
  b.app.touchUp(Vec2(320, 500));
  b.app.tick();
  // Hidden and disabled buttons take no taps.
  b.bar->hideNext();
  b.app.tap(next);
  // Photo stays visible here, so this covers disabling by itself, apart from the hiding of next.
  dynamic_cast<Button*>(b.bar->getButton(kTagPhoto))->setEnabled(false);
  b.app.tap(photo);
  EXPECT_TRUE(b.tapped.empty());

  // With no owner's callback taps are ignored.
  b.bar->buttonCallback = nullptr;
  // Home did report a tap earlier in this test, so silence now comes from the missing callback and
  // not from a dead button.
  b.app.tap(home);
  EXPECT_TRUE(b.tapped.empty());
}

// Walks through the three moments at which buttons wake: privacy at once, rate after 1 s, start
// after 1.5 s. Each step taps the buttons still waiting too, so one that wakes early would show up
// in the list.
TEST(ButtonBar, HomeButtonsTakeTapsOnlyOnceTheyHaveAppeared) {
  Bar b;
  b.bar->showHomeUILayout(true);
  const Vec2 start = b.centreOf(kTagStart), rate = b.centreOf(kTagRate), privacy = b.centreOf(kTagPrivacy);
  // Points to frame pixels on this screen.
  auto pixelAt = [&b](Vec2 p) {
    // The scale is 1920 / 1137.78 = 1.6875 pixels per point, and 1080 / 640 gives the same for x.
    // Point (320, 20) is read at pixel (540, 33), the fraction being cut off.
    const float perPoint = 1920 / kTall;
    return b.app.screenPixel(static_cast<int>(p.x * perPoint), static_cast<int>(p.y * perPoint));
  };
  // The background colour, read at a spot away from the three buttons. Comparing it with other
  // points works as long as the background has one colour there.
  const engine::Color4B empty = pixelAt(Vec2(320, 20));
  // Draws the first frame that includes the new buttons, still at opacity 0.
  b.app.tick();
  EXPECT_EQ(pixelAt(privacy), empty) << "transparent at first";

  // Still transparent, but the privacy-policy button works at once.
  b.app.tap(privacy);
  b.app.tap(start);
  b.app.tap(rate);
  EXPECT_EQ(b.tapped, std::vector<int>{kTagPrivacy});

  // Between the two wake-up times: rate has been enabled since 1 s, while start has until 1.5 s.
  b.at(1.1f);
  b.app.tap(start);
  b.app.tap(rate);
  EXPECT_EQ(b.tapped, (std::vector<int>{kTagPrivacy, kTagRate}));

  b.at(1.6f);
  b.app.tap(start);
  EXPECT_EQ(b.tapped, (std::vector<int>{kTagPrivacy, kTagRate, kTagStart}));
  for (Vec2 p : {start, rate, privacy}) EXPECT_NE(pixelAt(p), empty) << "drawn once faded in";
}

TEST(ButtonBar, EatAgainTakesTapsOnlyAfterItsSlide) {
  Bar b;
  b.bar->showEatAgainLayout(false, true);
  // It counts as shown from the show call on, well before it can be tapped.
  EXPECT_TRUE(b.bar->eatAgainIsShow());
  // It starts at design (320, H + 600) and comes down by H.
  const Vec2 landing = Vec2(320, 600) + RWVisibleRect::getDesignOffset();
  b.at(1.9f);
  // The centre is read anew for each tap because the button is moving; a stored point would miss
  // it.
  b.app.tap(b.centreOf(kTagEatAgain));
  EXPECT_TRUE(b.tapped.empty());
  b.at(2.1f);
  EXPECT_NEAR(b.centreOf(kTagEatAgain).y, landing.y, 0.5f);
  b.app.tap(b.centreOf(kTagEatAgain));
  EXPECT_EQ(b.tapped, std::vector<int>{kTagEatAgain});
}

TEST(ButtonBar, ShowingAgainRestartsOneButtonAndUndoesAHide) {
  Bar b;
  // Buttons do not exist until their layout is first shown, so getButton answers null on a fresh
  // bar.
  EXPECT_EQ(b.bar->getButton(kTagNext), nullptr);
  EXPECT_FALSE(b.bar->eatAgainIsShow());
  // Hiding buttons that were never shown does nothing.
  b.bar->hideNext();
  b.bar->hideBack();
  b.bar->hideReset();
  EXPECT_TRUE(b.bar->getChildren().empty());

  b.bar->showNextLayout(true, true);
  b.at(0.25f);
  // Comes 15 frames into the first pulse, so the button is caught at a scale between 1 and 1.1
  // with its action still running.
  b.bar->showNextLayout(true, true);
  Button* next = dynamic_cast<Button*>(b.bar->getButton(kTagNext));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(b.bar->getChildrenCount(), 1u);
  EXPECT_TRUE(next->isVisible());
  EXPECT_TRUE(next->isEnabled());
  EXPECT_EQ(next->getRotation(), 0);
  // If showing again merely added a pulse there would be two, both changing the scale. The old one
  // must be stopped first.
  EXPECT_EQ(next->getNumberOfRunningActions(), 1u);

  // Each row pairs a hide method with the call that shows the same button. Next already exists
  // from above, while back and reset are created by the first show in the loop.
  for (auto [hide, show, tag] : std::vector<std::tuple<void (GameUILayoutLayer::*)(), std::function<void()>, int>>{
           {&GameUILayoutLayer::hideNext, [&] { b.bar->showNextLayout(true, true); }, kTagNext},
           {&GameUILayoutLayer::hideBack, [&] { b.bar->showBackLayout(true, true); }, kTagBack},
           {&GameUILayoutLayer::hideReset, [&] { b.bar->showResetLayout(true, true); }, kTagReset},
       }) {
    SCOPED_TRACE(tag);
    show();
    (b.bar->*hide)();
    Button* button = dynamic_cast<Button*>(b.bar->getButton(tag));
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->isEnabled());
    show();
    // The same pointer comes back, so hiding keeps the button as a child and showing reuses it.
    // Hiding changes both visibility and enabling, and showing has to restore both.
    EXPECT_EQ(b.bar->getButton(tag), button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
  }
}

// Asks for the button between two normal layouts and then counts it among the children, since
// getMoreGamesButton alone would not reveal a second one.
TEST(ButtonBar, OneMoreGamesButtonBelowTheTopLeftCorner) {
  Bar b;
  b.bar->showNormalLayout(true);
  b.bar->showKVRMore();
  b.bar->showNormalLayout(true);
  int moreGames = 0;
  for (auto* child : b.bar->getChildren())
    if (dynamic_cast<KVRMoreGameButton*>(child)) ++moreGames;
  EXPECT_EQ(moreGames, 1);
  KVRMoreGameButton* more = b.bar->getMoreGamesButton();
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(more->isSmall());
  EXPECT_EQ(more->getLocalZOrder(), KVRMoreGameButton::kZOrder);
  EXPECT_NEAR(more->getPositionX(), 160, 0.01f);
  // About 1077.78. The place hangs from the top of the visible screen and not from the design
  // area, so no design offset is added.
  EXPECT_NEAR(more->getPositionY(), kTall - 60, 0.01f);
  // The host has no pictures here: it stays hidden.
  b.at(1);
  EXPECT_FALSE(more->isVisible());
}

// A stream drops trailing zeros, so 12.0f reads "12", where std::to_string would give "12.000000".
TEST(ButtonBar, CoinCountShowsAsAStreamWritesIt) {
  Bar b;
  struct Case {
    float coins;
    const char* text;
  } cases[] = {{12.0f, "12"}, {2.5f, "2.5"}, {0, "0"}};
  for (const Case& c : cases) {
    // The count lives in a singleton outside the bar, so it is set before each show and outlasts
    // this test, ending at 0.
    GameDataManager::getInstance()->setCoint(c.coins);
    b.bar->showCointLayout(false);
    ASSERT_NE(b.bar->getCoinLabel(), nullptr);
    // The second and third passes find the label already there, so showing again must also refresh
    // its text.
    EXPECT_EQ(b.bar->getCoinLabel()->getString(), c.text);
  }
  EXPECT_EQ(b.bar->getChildrenCount(), 1u) << "one coin frame however often it is shown";
  EXPECT_EQ(b.bar->getCoinFrame()->getTag(), kTagCoinFrame);
  EXPECT_EQ(b.bar->getCoinLabel()->getTag(), kTagCoinLabel);
  // getButton answers any child with the tag, the frame sprite too.
  EXPECT_EQ(b.bar->getButton(kTagCoinFrame), b.bar->getCoinFrame());
  EXPECT_EQ(b.bar->getButton(kTagCoinLabel), nullptr) << "the label is the frame's child, not the bar's";
}
