// The ad manager without a host: answers, counts and the events of every
// kind, which arrive on a host thread and reach the manager on the main thread.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "bridges/BridgeNatives.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "framework/AdsManager.h"

namespace {

// Holds the queue through which host events reach the main thread. No frame loop runs in these
// tests, so they drain it by hand.
engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

// Runs the native on a thread of its own, as the host would.
void fromHostThread(void (*native)(JNIEnv*, jobject)) {
  // Joining before returning means that the native has finished and its event is already queued,
  // so the caller can count pending functions without a race.
  std::thread([native] { native(nullptr, nullptr); }).join();
}

// Turns each call into one line of text with the type as a number, so a test can compare calls,
// arguments and order as a plain vector.
struct RecordingDelegate : AdsManagerDelegate {
  std::vector<std::string> seen;
  void onAdsLoaded(ADS_TYPE t) override { seen.push_back("loaded " + std::to_string(t)); }
  // The text arrives first and the type second, but the line puts the type first, unlike the line
  // that the fixture's callback writes for the same event.
  void onAdsLoadFailed(std::string e, ADS_TYPE t) override {
    seen.push_back("failed " + std::to_string(t) + " '" + e + "'");
  }
  void onAdsClicked(ADS_TYPE t) override { seen.push_back("clicked " + std::to_string(t)); }
  void onAdsExpanded(ADS_TYPE t) override { seen.push_back("expanded " + std::to_string(t)); }
  void onAdsCollapsed(ADS_TYPE t) override { seen.push_back("collapsed " + std::to_string(t)); }
  void onAdsRewarded(std::string item, int n, bool done) override {
    seen.push_back("rewarded '" + item + "' " + std::to_string(n) + (done ? " done" : " not done"));
  }
};

// The manager is a singleton shared by the tests, so SetUp brings the state they check to known
// values and hooks up both ways of listening: the delegate and the callback members.
class AdsManagerTest : public ::testing::Test {
 protected:
  AdsManager* ads = AdsManager::getInstance();
  RecordingDelegate delegate;
  std::vector<std::string> callbacks;  // "<event> <type> count=<fullScreenCount as the callback saw it>"

  void SetUp() override {
    // Comes first because an event left in the queue by an earlier test could still change the
    // counts reset below, or be recorded as this test's own.
    scheduler()->drainMainThreadQueue();
    ads->fullScreenCount = 0;
    ads->bannerShown = ads->rectShown = false;
    ads->bannerPauseCount = ads->rectPauseCount = 0;
    ads->adsDelegate = &delegate;
    // Records the full-screen count as it stands during the callback, which shows whether the
    // callback ran before or after the count changed.
    auto note = [this](const std::string& what, ADS_TYPE t) {
      callbacks.push_back(what + " " + std::to_string(t) + " count=" + std::to_string(ads->fullScreenCount));
    };
    ads->adsLoadedCallback = [note](ADS_TYPE t) { note("loaded", t); };
    ads->adsLoadFailedCallback = [note](std::string e, ADS_TYPE t) { note("failed '" + e + "'", t); };
    ads->adsClickedCallback = [note](ADS_TYPE t) { note("clicked", t); };
    ads->adsExpandedCallback = [note](ADS_TYPE t) { note("expanded", t); };
    ads->adsCollapsedCallback = [note](ADS_TYPE t) { note("collapsed", t); };
    // A reward carries no ad type, so it cannot go through the note helper and is written without
    // a count.
    ads->adsRewardedCallback = [this](std::string item, int n, bool done) {
      callbacks.push_back("rewarded '" + item + "' " + std::to_string(n) + (done ? " done" : " not done"));
    };
  }
  void TearDown() override {
    // The delegate is a member of the fixture and the callbacks capture the fixture's pointer. The
    // manager outlives both, so anything left set here would later be called on a destroyed
    // object.
    ads->adsDelegate = nullptr;
    ads->adsLoadedCallback = nullptr;
    ads->adsLoadFailedCallback = nullptr;
    ads->adsClickedCallback = nullptr;
    ads->adsExpandedCallback = nullptr;
    ads->adsCollapsedCallback = nullptr;
    ads->adsRewardedCallback = nullptr;
    ads->fullScreenCount = 0;
  }
};

TEST_F(AdsManagerTest, TheManagerIsTheDelegateOfEveryKind) {
  // The manager implements several delegate interfaces, each a base of its own; the cast selects
  // the one that this ad kind must be holding.
  EXPECT_EQ(BannerAds::getInstance()->getDelegate(), static_cast<BannerAdsDelegate*>(ads));
  EXPECT_EQ(RectAds::getInstance()->getDelegate(), static_cast<RectAdsDelegate*>(ads));
  EXPECT_EQ(InterstitialAds::getInstance()->getDelegate(), static_cast<InterstitialAdsDelegate*>(ads));
  EXPECT_EQ(CrosspromoAds::getInstance()->getDelegate(), static_cast<CrosspromoAdsDelegate*>(ads));
  EXPECT_EQ(RewardedAds::getInstance()->getDelegate(), static_cast<RewardedAdsDelegate*>(ads));
  // The event table further down spells these numbers out in its expected texts, such as "loaded
  // 2720", so a changed value fails here with a clear cause.
  EXPECT_EQ(kTypeBannerAds, 2720);
  EXPECT_EQ(kTypeCrosspromoAds, 2723);
  EXPECT_EQ(kTypeRewardedAds, 2724);
}

TEST_F(AdsManagerTest, ShowWithoutHost) {
  // The type is a plain int so that rows can also hold values outside the enum's range, 0 and one
  // past the rewarded type. The flags are the state expected after the row, and they add up:
  // bannerShown is still true in the rect row.
  struct Case {
    int type;
    bool result;
    bool bannerShown, rectShown;
  } cases[] = {
      {kTypeInterstitialAds, false, false, false},
      {kTypeCrosspromoAds, false, false, false},  // nothing ready: false, nothing changes
      {kTypeRewardedAds, false, false, false},
      {0, false, false, false},
      {kTypeRewardedAds + 1, false, false, false},
      {kTypeBannerAds, true, true, false},  // true even without a banner
      {kTypeRectAds, true, true, true},
  };
  // Starting from 3 and 2 makes the zeros checked at the end meaningful, as SetUp has already
  // cleared both counters.
  ads->bannerPauseCount = 3;
  ads->rectPauseCount = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(ads->showAds(static_cast<ADS_TYPE>(c.type)), c.result);
    EXPECT_EQ(ads->bannerShown, c.bannerShown);
    EXPECT_EQ(ads->rectShown, c.rectShown);
    // Holds for the successful rows too: a banner or rect on show does not count as a full-screen
    // ad.
    EXPECT_FALSE(ads->isFullScreenShowing());
  }
  // Showing resets the pause nesting.
  EXPECT_EQ(ads->bannerPauseCount, 0);
  EXPECT_EQ(ads->rectPauseCount, 0);
}

// Each kind has its own counter, and each resume takes back one pause: the banner goes 0, 1, 2 and
// back through 1 to 0, while the rect goes to 1 and back. The interstitial pause touches neither.
TEST_F(AdsManagerTest, PauseNestsAndResumeUnwinds) {
  ads->pauseAds(kTypeBannerAds);
  ads->pauseAds(kTypeBannerAds);
  ads->pauseAds(kTypeRectAds);
  ads->pauseAds(kTypeInterstitialAds);  // ignored
  EXPECT_EQ(ads->bannerPauseCount, 2);
  EXPECT_EQ(ads->rectPauseCount, 1);
  ads->resumeAds(kTypeBannerAds);
  EXPECT_EQ(ads->bannerPauseCount, 1);
  ads->resumeAds(kTypeBannerAds);
  ads->resumeAds(kTypeRectAds);
  EXPECT_EQ(ads->bannerPauseCount, 0);
  EXPECT_EQ(ads->rectPauseCount, 0);
}

// One host event of each kind: the callback member first (seeing the count
// before its own event), then the count, then the delegate.
TEST_F(AdsManagerTest, EveryEventOfEveryKind) {
  using Native = void (*)(JNIEnv*, jobject);
  // Rows run in sequence on one running count, so their order matters. Two crosspromo opens and a
  // rewarded open take it from 0 to 3, and three closes bring it back to 0; banner and rect events
  // leave it alone. The callback text holds the count before the event, countAfter the one after
  // it, so the first interstitial close reads "count=1" and ends at 0.
  struct Case {
    Native native;
    std::string callback;
    std::string forwarded;
    int countAfter;
  } cases[] = {
      {Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerLoaded, "loaded 2720 count=0", "loaded 2720", 0},
      {Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerClicked, "clicked 2720 count=0", "clicked 2720", 0},
      {Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerExpanded, "expanded 2720 count=0", "expanded 2720",
       0},
      {Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerCollapsed, "collapsed 2720 count=0", "collapsed 2720",
       0},
      {Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectLoaded, "loaded 2721 count=0", "loaded 2721", 0},
      {Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectClicked, "clicked 2721 count=0", "clicked 2721", 0},
      {Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectExpanded, "expanded 2721 count=0", "expanded 2721", 0},
      {Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectCollapsed, "collapsed 2721 count=0", "collapsed 2721", 0},
      {Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialLoaded, "loaded 2722 count=0",
       "loaded 2722", 0},
      {Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialClicked, "clicked 2722 count=0",
       "clicked 2722", 0},
      {Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded, "expanded 2722 count=0",
       "expanded 2722", 1},
      {Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed, "collapsed 2722 count=1",
       "collapsed 2722", 0},
      {Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoLoaded, "loaded 2723 count=0", "loaded 2723",
       0},
      {Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoClicked, "clicked 2723 count=0",
       "clicked 2723", 0},
      {Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoExpanded, "expanded 2723 count=0",
       "expanded 2723", 1},
      {Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoExpanded, "expanded 2723 count=1",
       "expanded 2723", 2},
      {Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedExpanded, "expanded 2724 count=2",
       "expanded 2724", 3},
      {Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedCollapsed, "collapsed 2724 count=3",
       "collapsed 2724", 2},
      {Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoCollapsed, "collapsed 2723 count=2",
       "collapsed 2723", 1},
      {Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoCollapsed, "collapsed 2723 count=1",
       "collapsed 2723", 0},
      // A close without an open leaves the count at zero...
      {Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed, "collapsed 2722 count=0",
       "collapsed 2722", 0},
      {Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedLoaded, "loaded 2724 count=0", "loaded 2724", 0},
      // ...so the next real ad still reads as showing.
      {Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded, "expanded 2722 count=0",
       "expanded 2722", 1},
      {Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed, "collapsed 2722 count=1",
       "collapsed 2722", 0},
      {Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedClicked, "clicked 2724 count=0", "clicked 2724",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.callback);
    // Only the records are cleared for each row; the count is kept on purpose, since the next row
    // builds on it.
    callbacks.clear();
    delegate.seen.clear();
    int before = ads->fullScreenCount;
    fromHostThread(c.native);
    // Nothing has reached the manager yet.
    EXPECT_TRUE(callbacks.empty());
    // The native has returned on its own thread, yet the count must not move until the main thread
    // drains the queue.
    EXPECT_EQ(ads->fullScreenCount, before);
    // Exactly one function per event; the row stops here otherwise, as the comparisons after the
    // drain would be misleading.
    ASSERT_EQ(scheduler()->pendingMainThreadFunctions(), 1u);
    scheduler()->drainMainThreadQueue();
    // Comparing the whole vector also catches an event that was delivered twice or reported under
    // a second type.
    EXPECT_EQ(callbacks, std::vector<std::string>{c.callback});
    EXPECT_EQ(delegate.seen, std::vector<std::string>{c.forwarded});
    EXPECT_EQ(ads->fullScreenCount, c.countAfter);
    EXPECT_EQ(ads->isFullScreenShowing(), c.countAfter > 0);
  }
}

TEST_F(AdsManagerTest, FailedAndRewardedCarryTheirValues) {
  // Without a VM the host's message cannot be read: an empty text, logged.
  std::thread([] {
    // This native and the rewarded one below take more arguments than fromHostThread can pass, so
    // each gets a thread written out here.
    Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoFailed(nullptr, nullptr, nullptr);
  }).join();
  std::thread([] {
    Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(nullptr, nullptr, nullptr, 25, JNI_FALSE);
  }).join();
  EXPECT_TRUE(callbacks.empty());
  scheduler()->drainMainThreadQueue();
  // Both events waited in the queue, and a single drain delivers them in the order they were
  // posted. The amount 25 and the false flag arrive unchanged although the texts are empty.
  EXPECT_EQ(callbacks, (std::vector<std::string>{"failed '' 2723 count=0", "rewarded '' 25 not done"}));
  EXPECT_EQ(delegate.seen, (std::vector<std::string>{"failed 2723 ''", "rewarded '' 25 not done"}));
}

TEST_F(AdsManagerTest, CallbackMayClearItselfWhileItRuns) {
  int runs = 0;
  // Captured by value, so this text lives and dies with the function object that holds it.
  std::string kept = "a text long enough to live on the heap, not in the small buffer";
  ads->adsCollapsedCallback = [this, &runs, kept](ADS_TYPE) {
    ads->adsCollapsedCallback = nullptr;  // destroys the stored function object
    // Reads the capture after the stored callback has been cleared. That is valid only if the
    // manager runs something that outlives the member, such as a copy; otherwise this would touch
    // freed memory.
    runs += static_cast<int>(kept.size() > 0);
  };
  // Calls the handler directly on the test's thread, so nothing is queued and no drain is needed.
  InterstitialAds::getInstance()->handleEvent(AdEvent::Collapsed, "");
  InterstitialAds::getInstance()->handleEvent(AdEvent::Collapsed, "");
  // The second event finds the callback empty and must skip it, so the counter stays at 1.
  EXPECT_EQ(runs, 1);
  // Two closes without an open must not push the count below zero.
  EXPECT_EQ(ads->fullScreenCount, 0);
}

}  // namespace
