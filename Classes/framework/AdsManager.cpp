/*
 * Passes the game's calls on to five ad singletons and carries their events back along two
 * separate routes. One route is the set of function objects installed by _connect, which run the
 * replaceable callback members. The other is the delegate interfaces, whose handlers keep
 * fullScreenCount and then inform adsDelegate. The banner and the rectangle also have a shown flag
 * and a pause count, shared by showAds, pauseAds and resumeAds. The constructor does the wiring,
 * so no event arrives here before the first getInstance call.
 */
#include "framework/AdsManager.h"

AdsManager* AdsManager::getInstance() {
  // The object is never deleted, so the bare this held by the lambdas and by the ad singletons
  // stays valid until the program ends.
  static AdsManager* instance = new AdsManager();
  return instance;
}

// Virtual calls made in a constructor run this class's own versions, so an override in a subclass
// would take no part in this wiring.
AdsManager::AdsManager() {
  initBannerAdsDelegate();
  initInterstitialAdsDelegate();
  initRewardedAdsDelegate();
  initCrosspromoAdsDelegate();
  initRectAdsDelegate();
  initNativeAdsDelegate();
}

// Each callback member is copied before it runs: its owner may replace or
// clear it from inside.
void AdsManager::_connect(AdsFacade* facade, ADS_TYPE type) {
  // The kind is captured by value, which lets one set of lambdas serve every kind. An unset
  // callback is skipped, since calling an empty std::function throws.
  facade->loadedCallback = [this, type] {
    if (auto f = adsLoadedCallback) f(type);
  };
  facade->failedCallback = [this, type](const std::string& message) {
    if (auto f = adsLoadFailedCallback) f(message, type);
  };
  facade->clickedCallback = [this, type] {
    if (auto f = adsClickedCallback) f(type);
  };
  facade->expandedCallback = [this, type] {
    if (auto f = adsExpandedCallback) f(type);
  };
  facade->collapsedCallback = [this, type] {
    if (auto f = adsCollapsedCallback) f(type);
  };
}

void AdsManager::initBannerAdsDelegate() {
  // Both routes are set up here: _connect leads to the callback members, setDelegate to the
  // onBanner handlers below.
  _connect(BannerAds::getInstance(), kTypeBannerAds);
  BannerAds::getInstance()->setDelegate(this);
}

void AdsManager::initInterstitialAdsDelegate() {
  _connect(InterstitialAds::getInstance(), kTypeInterstitialAds);
  InterstitialAds::getInstance()->setDelegate(this);
}

void AdsManager::initRewardedAdsDelegate() {
  RewardedAds* rewarded = RewardedAds::getInstance();
  _connect(rewarded, kTypeRewardedAds);
  // The reward event carries an item, an amount and a flag instead of a kind, so it is not among
  // the common callbacks that _connect installs.
  rewarded->rewardedCallback = [this](const std::string& item, int amount, bool done) {
    if (auto f = adsRewardedCallback) f(item, amount, done);
  };
  rewarded->setDelegate(this);
}

void AdsManager::initCrosspromoAdsDelegate() {
  _connect(CrosspromoAds::getInstance(), kTypeCrosspromoAds);
  CrosspromoAds::getInstance()->setDelegate(this);
}

void AdsManager::initRectAdsDelegate() {
  _connect(RectAds::getInstance(), kTypeRectAds);
  RectAds::getInstance()->setDelegate(this);
}

// Native ads have no value in ADS_TYPE and nothing to connect; the constructor's call has no
// effect.
void AdsManager::initNativeAdsDelegate() {}

void AdsManager::preloadAllAds() {
  BannerAds::getInstance()->preload();
  BannerAds::getInstance()->setAutoShow(false);
  RectAds::getInstance()->preload();
  RectAds::getInstance()->setAutoShow(false);
  InterstitialAds::getInstance()->preload();
  CrosspromoAds::getInstance()->preload();
  RewardedAds::getInstance()->preload();
}

// Unlike preloadAllAds, this leaves the auto-show settings as they are. A value outside the five
// kinds does nothing.
void AdsManager::preloadAds(ADS_TYPE type) {
  switch (type) {
    case kTypeBannerAds:
      BannerAds::getInstance()->preload();
      break;
    case kTypeRectAds:
      RectAds::getInstance()->preload();
      break;
    case kTypeInterstitialAds:
      InterstitialAds::getInstance()->preload();
      break;
    case kTypeCrosspromoAds:
      CrosspromoAds::getInstance()->preload();
      break;
    case kTypeRewardedAds:
      RewardedAds::getInstance()->preload();
      break;
  }
}

bool AdsManager::showAds(ADS_TYPE type) {
  switch (type) {
    case kTypeBannerAds:
      BannerAds::getInstance()->show();
      bannerShown = true;
      // Showing starts afresh: pauses still outstanding are forgotten and the banner counts as not
      // paused.
      bannerPauseCount = 0;
      return true;
    case kTypeRectAds:
      RectAds::getInstance()->show();
      rectShown = true;
      rectPauseCount = 0;
      return true;
    case kTypeInterstitialAds:
      // fullScreenCount does not change here. It rises in the expanded handler, so a true result
      // alone does not make isFullScreenShowing true.
      return InterstitialAds::getInstance()->show();
    case kTypeCrosspromoAds:
      return CrosspromoAds::getInstance()->show();
    case kTypeRewardedAds:
      return RewardedAds::getInstance()->show();
  }
  return false;
}

// Acts on the view only and records nothing, so the resumeAds call that ends a pause overrides it
// with the shown flag.
void AdsManager::setVisiable(ADS_TYPE type, bool visible) {
  if (type == kTypeBannerAds)
    BannerAds::getInstance()->setVisible(visible);
  else if (type == kTypeRectAds)
    RectAds::getInstance()->setVisible(visible);
}

void AdsManager::pauseAds(ADS_TYPE type) {
  if (type == kTypeBannerAds) {
    // Each pause needs its own resume. Two pauses bring the count from 0 to 2; the first resume
    // leaves 1 and the banner hidden, the second reaches 0 and restores it.
    ++bannerPauseCount;
    BannerAds::getInstance()->setVisible(false);
  } else if (type == kTypeRectAds) {
    ++rectPauseCount;
    RectAds::getInstance()->setVisible(false);
  }
}

void AdsManager::resumeAds(ADS_TYPE type) {
  if (type == kTypeBannerAds) {
    // Restores bannerShown rather than plain true, so a banner that showAds never asked for stays
    // hidden after a pause.
    if (--bannerPauseCount < 1) BannerAds::getInstance()->setVisible(bannerShown);
  } else if (type == kTypeRectAds) {
    if (--rectPauseCount < 1) RectAds::getInstance()->setVisible(rectShown);
  }
}

void AdsManager::setDebugMode(bool on) {
  BannerAds::getInstance()->setDebugMode(on);
  InterstitialAds::getInstance()->setDebugMode(on);
  CrosspromoAds::getInstance()->setDebugMode(on);
  RewardedAds::getInstance()->setDebugMode(on);
  RectAds::getInstance()->setDebugMode(on);
}

void AdsManager::setLayoutBanner(LAYOUT_TYPE layout) { BannerAds::getInstance()->setLayout(layout); }

int AdsManager::getBannerWidth() { return BannerAds::getInstance()->getBannerWidth(); }

int AdsManager::getBannerHeight() { return BannerAds::getInstance()->getBannerHeight(); }

// --- Event interfaces: the count, then the delegate ----------------------

// A close the host reports without its open (a late or doubled event) must
// not push the count below zero, or a later real ad would read as not showing.
void AdsManager::_fullScreenClosed() {
  if (fullScreenCount > 0) --fullScreenCount;
}

// A null delegate, the default, means there is no second receiver. The pointer is not owned:
// whoever sets it must clear it before the delegate is destroyed.
void AdsManager::_forwardLoaded(ADS_TYPE type) {
  if (adsDelegate) adsDelegate->onAdsLoaded(type);
}
void AdsManager::_forwardFailed(const std::string& message, ADS_TYPE type) {
  if (adsDelegate) adsDelegate->onAdsLoadFailed(message, type);
}
void AdsManager::_forwardClicked(ADS_TYPE type) {
  if (adsDelegate) adsDelegate->onAdsClicked(type);
}
void AdsManager::_forwardExpanded(ADS_TYPE type) {
  if (adsDelegate) adsDelegate->onAdsExpanded(type);
}
void AdsManager::_forwardCollapsed(ADS_TYPE type) {
  if (adsDelegate) adsDelegate->onAdsCollapsed(type);
}

void AdsManager::onBannerLoaded() { _forwardLoaded(kTypeBannerAds); }
void AdsManager::onBannerLoadFailed(const std::string& message) { _forwardFailed(message, kTypeBannerAds); }
void AdsManager::onBannerClicked() { _forwardClicked(kTypeBannerAds); }
// Banner and rectangle expansions leave fullScreenCount alone, because only the other three kinds
// count as full-screen.
void AdsManager::onBannerExpanded() { _forwardExpanded(kTypeBannerAds); }
void AdsManager::onBannerCollapsed() { _forwardCollapsed(kTypeBannerAds); }

void AdsManager::onRectLoaded() { _forwardLoaded(kTypeRectAds); }
void AdsManager::onRectLoadFailed(const std::string& message) { _forwardFailed(message, kTypeRectAds); }
void AdsManager::onRectClicked() { _forwardClicked(kTypeRectAds); }
void AdsManager::onRectExpanded() { _forwardExpanded(kTypeRectAds); }
void AdsManager::onRectCollapsed() { _forwardCollapsed(kTypeRectAds); }

void AdsManager::onInterstitialLoaded() { _forwardLoaded(kTypeInterstitialAds); }
void AdsManager::onInterstitialFailed(const std::string& message) { _forwardFailed(message, kTypeInterstitialAds); }
void AdsManager::onInterstitialClicked() { _forwardClicked(kTypeInterstitialAds); }
void AdsManager::onInterstitialExpanded() {
  // Counted before forwarding, so a delegate that asks isFullScreenShowing from its onAdsExpanded
  // gets true.
  ++fullScreenCount;
  _forwardExpanded(kTypeInterstitialAds);
}
void AdsManager::onInterstitialCollapsed() {
  // Lowered before forwarding: with one ad open the count goes from 1 to 0, and the delegate
  // already sees the screen as free.
  _fullScreenClosed();
  _forwardCollapsed(kTypeInterstitialAds);
}

void AdsManager::onCrosspromoLoaded() { _forwardLoaded(kTypeCrosspromoAds); }
void AdsManager::onCrosspromoFailed(const std::string& message) { _forwardFailed(message, kTypeCrosspromoAds); }
void AdsManager::onCrosspromoClicked() { _forwardClicked(kTypeCrosspromoAds); }
void AdsManager::onCrosspromoExpanded() {
  // The three full-screen kinds share one count. If this opens while an interstitial is still
  // counted, the count is 2, and the first close leaves 1, still showing.
  ++fullScreenCount;
  _forwardExpanded(kTypeCrosspromoAds);
}
void AdsManager::onCrosspromoCollapsed() {
  _fullScreenClosed();
  _forwardCollapsed(kTypeCrosspromoAds);
}

void AdsManager::onRewardedLoaded() { _forwardLoaded(kTypeRewardedAds); }
void AdsManager::onRewardedFailed(const std::string& message) { _forwardFailed(message, kTypeRewardedAds); }
void AdsManager::onRewardedClicked() { _forwardClicked(kTypeRewardedAds); }
void AdsManager::onRewardedExpanded() {
  ++fullScreenCount;
  _forwardExpanded(kTypeRewardedAds);
}
// A reward does not end the ad: the count stays up until onRewardedCollapsed, so a delegate paying
// out here may still be behind the ad.
void AdsManager::onRewarded(const std::string& item, int amount, bool done) {
  if (adsDelegate) adsDelegate->onAdsRewarded(item, amount, done);
}
void AdsManager::onRewardedCollapsed() {
  _fullScreenClosed();
  _forwardCollapsed(kTypeRewardedAds);
}
