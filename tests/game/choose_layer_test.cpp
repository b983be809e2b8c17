// The two-item chooser popup on a running scene: the items slide in and take
// taps only once they have arrived, the first tap wins, a touch that wanders
// from one item to the other taps nobody, and nothing beneath the popup sees
// a touch while it is up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "TestApp.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "ui/ChooseLayer.h"
#include "ui/ChooserItem.h"
#include "ui/TouchLayer.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Counts over the whole history of the shared audio engine, so the numbers mean something only
// because SetUp clears it first.
int plays(const std::string& path) {
  int n = 0;
  for (const auto& e : AudioEngine::getInstance()->history())
    if (e.kind == AudioEvent::PlayEffect && e.path == path) ++n;
  return n;
}

// A popup at z-order 10 over a plain touch layer at 0, both in a running scene. The layer counts
// touches that begin on it, which shows whether the popup let one through.
struct ChooserFixture : ::testing::Test {
  TestApp app{{1080, 1920}};
  Scene* scene = nullptr;
  TouchLayer* beneath = nullptr;
  ChooseLayer* popup = nullptr;
  int touchesBeneath = 0;
  std::vector<int> chosen;
  bool popupStillUpInCallback = false;

  void SetUp() override {
    RWVisibleRect::setupVisibleRect(640, 960);
    visibleSize = app.director()->getVisibleSize();
    AudioEngine::getInstance()->clearHistory();
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
    beneath = TouchLayer::create();
    beneath->touchBeganCallback = [this](Touch*, Event*) { ++touchesBeneath; };
    scene->addChild(beneath, 0);
    popup = ChooseLayer::create();
    popup->chooseCallback = [this](int index) {
      chosen.push_back(index);
      // Noted inside the callback, as the popup has left the scene by the time a test could look.
      popupStillUpInCallback = popup->getParent() == scene;
    };
    scene->addChild(popup, 10);
    popup->showChooseBlender();
    app.tick();
  }

  // Items carry their index, 0 or 1, as their tag; a child of another type gives null.
  ChooserItem* item(int i) const { return dynamic_cast<ChooserItem*>(popup->getChildByTag(i)); }
  static Vec2 restingPlace(int i) {
    return RWVisibleRect::getPositionAdapted(
        Vec2(ChooseLayer::kFirstItemX + ChooseLayer::kItemSpacingX * i, ChooseLayer::kItemY), kBorderNone,
        kBorderNone);
  }
  // Time from the show until the item has arrived.
  static float arrival(int i) {
    // Item 1 arrives kEntryDelayStep after item 0, so waiting for arrival(1) means that both are
    // home.
    return ChooseLayer::kFirstEntryDelay + ChooseLayer::kEntryDelayStep * i + ChooseLayer::kEntryTime;
  }
};

}  // namespace

TEST_F(ChooserFixture, ItemsSlideInFromTheRightAndAreTappableOnlyOnceArrived) {
  EXPECT_EQ(plays("sound/pop_up.mp3"), 1);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(item(i), nullptr);
    ASSERT_NE(item(i)->getPicture(), nullptr) << "btn_blender" << i << ".png";
    EXPECT_FLOAT_EQ(item(i)->getScale(), 1.2f);
    // One tick after the show the entry delay is still running, so the items have not left their
    // starting places.
    EXPECT_EQ(item(i)->getPosition(), restingPlace(i) + Vec2(visibleSize.width, 0)) << "one width off screen";
    EXPECT_FALSE(item(i)->isItemTouchEnabled());
  }
  // The first item is home, the second still bouncing in: a tap where the
  // second will rest, while it is nearly there, is not claimed.
  app.tickSeconds(arrival(0) + 0.1f);
  EXPECT_EQ(item(0)->getPosition(), restingPlace(0));
  EXPECT_TRUE(item(0)->isItemTouchEnabled());
  EXPECT_FALSE(item(1)->isItemTouchEnabled());
  // Now about 0.25 s after the first arrival. The tap tests something only while kEntryDelayStep
  // is longer than that; with a shorter step the second item would already be home and would take
  // it.
  app.tickSeconds(0.15f);
  app.tap(restingPlace(1));
  app.tickSeconds(1);
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(item(1)->getPosition(), restingPlace(1));
  EXPECT_TRUE(item(1)->isItemTouchEnabled());
  app.saveScreenshot("choose-layer.png");
}

TEST_F(ChooserFixture, FirstTapWinsAndTheCallbackComesBeforeTheRemoval) {
  app.tickSeconds(arrival(1) + 0.1f);
  app.tap(restingPlace(1));
  // Neither the other item nor a second tap on the same one may count once a choice is made; the
  // single select sound below proves it.
  app.tap(restingPlace(0));
  app.tap(restingPlace(1));
  EXPECT_TRUE(popup->isChosen());
  EXPECT_EQ(plays("sound/basic/select.mp3"), 1);
  int sparkles = 0;
  for (Node* c : item(1)->getChildren())
    if (dynamic_cast<ParticleSystem*>(c)) ++sparkles;
  EXPECT_EQ(sparkles, 1) << "the chosen item sparkles once";

  // The popup leaves its parent during the wait below. This reference keeps it alive so that
  // getParent can still be asked afterwards.
  RefPtr<ChooseLayer> keep(popup);
  // Stops 0.1 s short of the delay, and the next 0.2 s passes it: 0.7 s, then 0.9 s, against 0.8
  // s.
  app.tickSeconds(ChooseLayer::kChoiceDelay - 0.1f);
  EXPECT_TRUE(chosen.empty()) << "the answer waits 0.8 s";
  app.tickSeconds(0.2f);
  ASSERT_EQ(chosen, std::vector<int>{1});
  EXPECT_TRUE(popupStillUpInCallback);
  EXPECT_EQ(popup->getParent(), nullptr) << "then the popup is gone";
}

TEST_F(ChooserFixture, ATouchFromOneItemToTheOtherTapsNobody) {
  app.tickSeconds(arrival(1) + 0.1f);
  app.drag(restingPlace(0), restingPlace(1));
  app.drag(restingPlace(1), restingPlace(0));
  // Longer than the choice delay, so a drag wrongly taken as a choice would have been reported by
  // now.
  app.tickSeconds(1);
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(popup->isChosen());
  // Shows that the drags left the popup usable and did not lock it.
  app.tap(restingPlace(0));
  app.tickSeconds(1);
  EXPECT_EQ(chosen, std::vector<int>{0});
}

TEST_F(ChooserFixture, NothingBeneathSeesATouchWhileThePopupIsUp) {
  app.tap(Vec2(20, 20));
  // This is where the first item waits before its entry, one screen width to the right, so the
  // popup has to hold back touches there too.
  app.tap(restingPlace(0) + Vec2(visibleSize.width, 0));
  app.tickSeconds(arrival(1) + 0.1f);
  app.tap(Vec2(visibleSize.width / 2, 100));
  app.tap(restingPlace(0));
  EXPECT_EQ(touchesBeneath, 0);
  app.tickSeconds(1);
  ASSERT_EQ(chosen.size(), 1u);
  // The same point as the first tap, which was swallowed then and gets through now that the popup
  // is gone.
  app.tap(Vec2(20, 20));
  EXPECT_EQ(touchesBeneath, 1) << "the popup took its listener with it";
}

// Covers both ways to have no picture: an empty name and a file that does not exist. This test
// builds its own scene, with no popup around the items.
TEST(ChooserItem, WithoutAPictureItNeverClaimsATouch) {
  TestApp app;
  game_testing::allowMissingAssets();
  Scene* scene = Scene::create();
  app.director()->runWithScene(scene);
  int taps = 0;
  for (const char* name : {"", "content/common/tip/no_such_blender.png"}) {
    ChooserItem* item = ChooserItem::create();
    item->initWithName(name);
    EXPECT_EQ(item->getPicture(), nullptr) << name;
    // With no size there is no area for a touch to hit.
    EXPECT_EQ(item->getContentSize(), Size::ZERO);
    item->tapCallback = [&taps](ChooserItem*) { ++taps; };
    // Both items sit exactly on the point tapped below, so an item with any area around its
    // position would claim the tap.
    item->setPosition(200, 200);
    scene->addChild(item);
  }
  app.tick();
  app.tap(Vec2(200, 200));
  EXPECT_EQ(taps, 0);
}
