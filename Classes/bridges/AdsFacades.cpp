/*
 * Gives game code one object per ad kind and carries traffic both ways. Requests go straight to
 * the kind's AdsJNI bridge, which answers false or 0 when the host call cannot be made. Events
 * arrive through handleEvent, which runs the matching function object and then lets the subclass
 * translate the event into a call on its delegate. Rewards carry more data than the other events
 * and take their own path through handleRewarded.
 */
#include "bridges/AdsJNI.h"
#include "bridges/BannerAds.h"
#include "bridges/CrosspromoAds.h"
#include "bridges/InterstitialAds.h"
#include "bridges/RectAds.h"
#include "bridges/RewardedAds.h"

void AdsFacade::preload() { _bridge->preload(); }
void AdsFacade::setAutoShow(bool on) { _bridge->setAutoShow(on); }
// False also stands for a host that could not be asked.
bool AdsFacade::isAutoShow() { return _bridge->isAutoShow(); }
void AdsFacade::setDebugMode(bool on) { _bridge->setDebugMode(on); }

// The function objects are copied before they run: a handler may replace or
// clear them (its own among them) while it runs.
void AdsFacade::handleEvent(AdEvent event, const std::string& message) {
  switch (event) {
    case AdEvent::Loaded:
      if (auto f = loadedCallback) f();
      break;
    // Failed is the one event whose function object receives the message; the delegate calls
    // follow the same split.
    case AdEvent::Failed:
      if (auto f = failedCallback) f(message);
      break;
    case AdEvent::Clicked:
      if (auto f = clickedCallback) f();
      break;
    case AdEvent::Expanded:
      if (auto f = expandedCallback) f();
      break;
    case AdEvent::Collapsed:
      if (auto f = collapsedCallback) f();
      break;
  }
  // Runs after the function object, so a delegate set or cleared by that handler already counts
  // for this same event.
  notifyDelegate(event, message);
}

// --- BannerAds ---

BannerAds* BannerAds::getInstance() {
  // Made on first use and never deleted, so no destructor runs at process exit while a late event
  // might still refer to it.
  static BannerAds* instance = new BannerAds();
  return instance;
}

// Creating the facade also creates its bridge, if that does not exist yet; the pointer is then
// kept for the facade's lifetime.
BannerAds::BannerAds() : AdsFacade(BannerAdsJNI::getInstance()) {}

// Without a delegate the event ends here, after its function object has had its turn. The switch
// has no default, so a new AdEvent value needs a case in each of the five facades.
void BannerAds::notifyDelegate(AdEvent event, const std::string& message) {
  if (!_delegate) return;
  switch (event) {
    case AdEvent::Loaded:
      _delegate->onBannerLoaded();
      break;
    case AdEvent::Failed:
      _delegate->onBannerLoadFailed(message);
      break;
    case AdEvent::Clicked:
      _delegate->onBannerClicked();
      break;
    case AdEvent::Expanded:
      _delegate->onBannerExpanded();
      break;
    case AdEvent::Collapsed:
      _delegate->onBannerCollapsed();
      break;
  }
}

// The bridge reports whether the call went through, but that result is dropped here.
void BannerAds::show() { bridge()->show(); }
void BannerAds::setVisible(bool visible) { bridge()->setVisible(visible); }
void BannerAds::remove() { bridge()->remove(); }
void BannerAds::setLayout(int layout) { bridge()->setLayout(layout); }
// The host's value is passed on unscaled. Zero may also mean that the host could not be asked, so
// layout code should not take it for a measured width.
int BannerAds::getBannerWidth() { return bridge()->getBannerWidth(); }
int BannerAds::getBannerHeight() { return bridge()->getBannerHeight(); }

// --- RectAds ---

RectAds* RectAds::getInstance() {
  static RectAds* instance = new RectAds();
  return instance;
}

RectAds::RectAds() : AdsFacade(RectAdsJNI::getInstance()) {}

// Same translation as for banners, onto the rect delegate's own method names.
void RectAds::notifyDelegate(AdEvent event, const std::string& message) {
  if (!_delegate) return;
  switch (event) {
    case AdEvent::Loaded:
      _delegate->onRectLoaded();
      break;
    case AdEvent::Failed:
      _delegate->onRectLoadFailed(message);
      break;
    case AdEvent::Clicked:
      _delegate->onRectClicked();
      break;
    case AdEvent::Expanded:
      _delegate->onRectExpanded();
      break;
    case AdEvent::Collapsed:
      _delegate->onRectCollapsed();
      break;
  }
}

// Like a banner, this kind is shown, hidden and removed by the game; its bridge has no layout or
// size methods.
void RectAds::show() { bridge()->show(); }
void RectAds::setVisible(bool visible) { bridge()->setVisible(visible); }
void RectAds::remove() { bridge()->remove(); }

// --- InterstitialAds ---

InterstitialAds* InterstitialAds::getInstance() {
  static InterstitialAds* instance = new InterstitialAds();
  return instance;
}

InterstitialAds::InterstitialAds() : AdsFacade(InterstitialAdsJNI::getInstance()) {}

// The opening of a full-screen ad has no event of its own here; the delegate hears of the five
// shared events only.
void InterstitialAds::notifyDelegate(AdEvent event, const std::string& message) {
  if (!_delegate) return;
  switch (event) {
    case AdEvent::Loaded:
      _delegate->onInterstitialLoaded();
      break;
    case AdEvent::Failed:
      _delegate->onInterstitialFailed(message);
      break;
    case AdEvent::Clicked:
      _delegate->onInterstitialClicked();
      break;
    case AdEvent::Expanded:
      _delegate->onInterstitialExpanded();
      break;
    case AdEvent::Collapsed:
      _delegate->onInterstitialCollapsed();
      break;
  }
}

// Returns the host's own answer. False covers both a refusal by the host and a call that failed,
// so the caller cannot tell them apart.
bool InterstitialAds::show() { return bridge()->show(); }
bool InterstitialAds::isPreloaded() { return bridge()->isPreloaded(); }

// --- CrosspromoAds ---

CrosspromoAds* CrosspromoAds::getInstance() {
  static CrosspromoAds* instance = new CrosspromoAds();
  return instance;
}

// Each kind has its own bridge object, so settings such as auto-show are sent per kind.
CrosspromoAds::CrosspromoAds() : AdsFacade(CrosspromoAdsJNI::getInstance()) {}

void CrosspromoAds::notifyDelegate(AdEvent event, const std::string& message) {
  if (!_delegate) return;
  switch (event) {
    case AdEvent::Loaded:
      _delegate->onCrosspromoLoaded();
      break;
    case AdEvent::Failed:
      _delegate->onCrosspromoFailed(message);
      break;
    case AdEvent::Clicked:
      _delegate->onCrosspromoClicked();
      break;
    case AdEvent::Expanded:
      _delegate->onCrosspromoExpanded();
      break;
    case AdEvent::Collapsed:
      _delegate->onCrosspromoCollapsed();
      break;
  }
}

bool CrosspromoAds::show() { return bridge()->show(); }
bool CrosspromoAds::isPreloaded() { return bridge()->isPreloaded(); }

// --- RewardedAds ---

RewardedAds* RewardedAds::getInstance() {
  static RewardedAds* instance = new RewardedAds();
  return instance;
}

RewardedAds::RewardedAds() : AdsFacade(RewardedAdsJNI::getInstance()) {}

// Carries the shared events only; a reward does not pass through here.
void RewardedAds::notifyDelegate(AdEvent event, const std::string& message) {
  if (!_delegate) return;
  switch (event) {
    case AdEvent::Loaded:
      _delegate->onRewardedLoaded();
      break;
    case AdEvent::Failed:
      _delegate->onRewardedFailed(message);
      break;
    case AdEvent::Clicked:
      _delegate->onRewardedClicked();
      break;
    case AdEvent::Expanded:
      _delegate->onRewardedExpanded();
      break;
    case AdEvent::Collapsed:
      _delegate->onRewardedCollapsed();
      break;
  }
}

bool RewardedAds::show() { return bridge()->show(); }
// Asks the host on each call; nothing is cached on this side.
bool RewardedAds::isPreloaded() { return bridge()->isPreloaded(); }

// Called on the main thread by the reward native. The function object is copied first for the same
// reason as in handleEvent, and the delegate follows it. item, amount and done are passed on
// unjudged, so a receiver has to look at done itself before granting anything.
void RewardedAds::handleRewarded(const std::string& item, int amount, bool done) {
  if (auto f = rewardedCallback) f(item, amount, done);
  if (_delegate) _delegate->onRewarded(item, amount, done);
}
