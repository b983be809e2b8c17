// The ads-loading overlay over a running scene, with a clock of whole
// seconds that the test turns: no ad and the time limit, an ad shown and
// closed (host events from a thread of their own, through the main-thread
// queue, while the frame loop is stopped), a failed load, and the guards
// against a second overlay.

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "TestApp.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "bridges/BridgeNatives.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/Widget.h"
#include "framework/AdsLoadingScene.h"

using namespace engine;
using testing_support::TestApp;

namespace {

void fromHostThread(void (*native)(JNIEnv*, jobject)) {
  std::thread([native] { native(nullptr, nullptr); }).join();
}

struct OverlayTest : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  int belowTaps = 0;
  int frames = 0;  // scene updates while the frame loop runs
  int done = 0;
  int64_t seconds = 1000;

  void SetUp() override {
    RWVisibleRect::setupVisibleRect(640, 960);
    visibleSize = app.director()->getVisibleSize();
    AdLoadingLayerBase::setClock([this] { return seconds; });
    scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(200, 240, 200, 255)));
    auto* below = ui::Widget::create();
    below->setTouchEnabled(true);
    below->setContentSize(Size(640, 960));
    below->setPosition(Vec2(320, 480));
    below->addClickEventListener([this](Ref*) { ++belowTaps; });
    scene->addChild(below);
    scene->schedule([this](float) { ++frames; }, "frames");
    app.director()->runWithScene(scene);
    app.tick();
  }
  void TearDown() override {
    AdLoadingLayerBase::setClock(nullptr);
    AdLoadingLayerBase::loadingDoneCallback = nullptr;
    app.director()->startAnimation();
    app.director()->resume();
    AdsManager::getInstance()->fullScreenCount = 0;
  }
  static bool heard(AudioEvent::Kind kind) {
    for (const AudioEvent& e : AudioEngine::getInstance()->history())
      if (e.kind == kind) return true;
    return false;
  }
  // Opens the overlay as a caller would, and lets its frame come.
  AdLoadingLayerBase* open() {
    AdLoadingLayerBase::showLoading<AdsLoadingScene>(true, nullptr, 0);
    AdLoadingLayerBase::loadingDoneCallback = [this] { ++done; };
    app.tick();
    return AdLoadingLayerBase::getCurrentInstance();
  }
};

TEST_F(OverlayTest, WithoutAnAdItGivesUpAfterFiveSeconds) {
  AudioEngine::getInstance()->clearHistory();
  AdLoadingLayerBase* overlay = open();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getParent(), scene);
  EXPECT_EQ(overlay->getAdsType(), kTypeCrosspromoAds);
  EXPECT_TRUE(overlay->isShowFailed());  // no host: nothing ready
  EXPECT_TRUE(heard(AudioEvent::PauseMusic));
  EXPECT_FALSE(heard(AudioEvent::ResumeMusic));
  EXPECT_TRUE(app.log().contains("loadAd : "));
  app.tick(2);
  app.saveScreenshot("ads-loading-overlay.png");
  app.tap(Vec2(320, 480));
  EXPECT_EQ(belowTaps, 0);  // the overlay swallows it

  seconds += 4;
  app.tick(30);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(AdLoadingLayerBase::getCurrentInstance(), overlay);
  seconds += 1;
  app.tick(3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(AdLoadingLayerBase::getCurrentInstance(), nullptr);
  EXPECT_TRUE(heard(AudioEvent::ResumeMusic));
  app.tap(Vec2(320, 480));
  EXPECT_EQ(belowTaps, 1);
}

TEST_F(OverlayTest, AnAdOnScreenStopsTheLoopUntilItCloses) {
  AdLoadingLayerBase* overlay = open();
  ASSERT_NE(overlay, nullptr);
  seconds += 2;
  fromHostThread(Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoExpanded);
  app.tick();
  EXPECT_TRUE(overlay->isAdShowing());
  EXPECT_FALSE(app.director()->isAnimating());
  EXPECT_TRUE(app.director()->isPaused());
  EXPECT_TRUE(AdsManager::getInstance()->isFullScreenShowing());

  // Far past the time limit: nothing moves while the ad is up.
  int framesBefore = frames;
  seconds += 7;
  app.tick(20);
  EXPECT_EQ(frames, framesBefore);
  EXPECT_EQ(done, 0);

  // The close arrives on a host thread; the stopped loop still drains it.
  fromHostThread(Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoCollapsed);
  EXPECT_FALSE(app.director()->isAnimating());
  app.tick();
  EXPECT_TRUE(app.director()->isAnimating());
  EXPECT_FALSE(app.director()->isPaused());
  EXPECT_FALSE(AdsManager::getInstance()->isFullScreenShowing());
  app.tick(3);
  EXPECT_GT(frames, framesBefore);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(AdLoadingLayerBase::getCurrentInstance(), nullptr);
}

TEST_F(OverlayTest, AFailedLoadFinishesAtOnce) {
  AdLoadingLayerBase* overlay = open();
  ASSERT_NE(overlay, nullptr);
  // Another kind's events are not this overlay's.
  fromHostThread(Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded);
  app.tick();
  EXPECT_FALSE(overlay->isAdShowing());
  EXPECT_TRUE(app.director()->isAnimating());
  std::thread([] {
    Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoFailed(nullptr, nullptr, nullptr);
  }).join();
  app.tick(3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(AdLoadingLayerBase::getCurrentInstance(), nullptr);
}

TEST_F(OverlayTest, OneOverlayAtATimeAndNoneOverAnAd) {
  AdLoadingLayerBase* first = open();
  ASSERT_NE(first, nullptr);
  AdLoadingLayerBase::showLoading<AdsLoadingScene>(false, nullptr, 0);
  app.tick();
  EXPECT_EQ(AdLoadingLayerBase::getCurrentInstance(), first);
  int overlays = 0;
  for (Node* child : scene->getChildren()) overlays += dynamic_cast<AdLoadingLayerBase*>(child) != nullptr;
  EXPECT_EQ(overlays, 1);
  seconds += 5;
  app.tick(3);
  EXPECT_EQ(AdLoadingLayerBase::getCurrentInstance(), nullptr);

  // A full-screen ad already on screen: no overlay at all.
  AdsManager::getInstance()->fullScreenCount = 1;
  AdLoadingLayerBase::showLoading<AdsLoadingScene>(true, nullptr, 0);
  app.tick(2);
  EXPECT_EQ(AdLoadingLayerBase::getCurrentInstance(), nullptr);
  // Without the overlay the manager's callbacks are free again.
  EXPECT_FALSE(static_cast<bool>(AdsManager::getInstance()->adsExpandedCallback));
}

TEST_F(OverlayTest, AnInterstitialIntoAParentOfItsOwn) {
  Node* holder = Node::create();
  scene->addChild(holder, 50);
  AdLoadingLayerBase::showLoading<AdsLoadingScene>(false, holder, 7);
  app.tick();
  AdLoadingLayerBase* overlay = AdLoadingLayerBase::getCurrentInstance();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getParent(), holder);
  EXPECT_EQ(overlay->getLocalZOrder(), 7);
  EXPECT_EQ(overlay->getAdsType(), kTypeInterstitialAds);
  // The overlay leaving early (its parent taken away) leaves nothing behind.
  holder->removeFromParent();
  app.tick(2);
  EXPECT_EQ(AdLoadingLayerBase::getCurrentInstance(), nullptr);
  EXPECT_FALSE(static_cast<bool>(AdLoadingLayerBase::loadingDoneCallback));
}

}  // namespace
