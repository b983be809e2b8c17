/*
 * Keeps an overlay up until a full-screen ad has been dealt with, using a few flags and a
 * scheduled time check. loadAd clears the flags, notes the start second, binds the AdsManager
 * callbacks to this overlay and asks for the ad. The ad events set the flags, the time check reads
 * them, and both end in _taskDone, which runs loadingDoneCallback and removes the overlay. The
 * current instance, the done callback and the pending open action are static, so they belong to
 * one overlay at a time. loadAd has to come after the overlay has joined a running scene.
 */
#include "framework/AdLoadingLayerBase.h"

#include <sys/time.h>

#include "engine/base/Log.h"

using namespace engine;

AdLoadingLayerBase* AdLoadingLayerBase::s_currentInstance = nullptr;
Action* AdLoadingLayerBase::s_adShowAction = nullptr;
std::function<int64_t()> AdLoadingLayerBase::s_clock;
std::function<void()> AdLoadingLayerBase::loadingDoneCallback;

namespace {
const char* const kTimeCheck = "AdLoadingLayerBase::timeCheck";
}  // namespace

void AdLoadingLayerBase::setClock(std::function<int64_t()> secondsNow) { s_clock = std::move(secondsNow); }

int64_t AdLoadingLayerBase::_now() {
  if (s_clock) return s_clock();
  timeval now{};
  gettimeofday(&now, nullptr);
  // The fraction is dropped, so 100.9 seconds count as 100.
  return static_cast<int64_t>(now.tv_sec);
}

void AdLoadingLayerBase::_setShowAction(Action* action) {
  // Retaining before releasing keeps an action alive when it replaces itself: its count goes from
  // 1 to 2 and back to 1, never to 0.
  if (action) action->retain();
  if (s_adShowAction) s_adShowAction->release();
  s_adShowAction = action;
}

AdLoadingLayerBase::~AdLoadingLayerBase() {
  // The ad callbacks hold a bare this pointer and must not outlive the overlay.
  _clearAdCallbacks();
  loadingDoneCallback = nullptr;
  if (s_currentInstance == this) s_currentInstance = nullptr;
}

bool AdLoadingLayerBase::init() {
  if (!Layer::init()) return false;
  loadingMinTime = 0;
  loadingMaxTime = 5.0f;
  s_currentInstance = this;
  touchListener = EventListenerTouchOneByOne::create();
  touchListener->setSwallowTouches(true);
  // Returning true claims the touch, and only a claimed touch is swallowed; with false it would
  // pass to the scene below.
  touchListener->onTouchBegan = [](Touch*, Event*) { return true; };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
  return true;
}

void AdLoadingLayerBase::setSwallowTouch(bool swallow) {
  if (touchListener) touchListener->setSwallowTouches(swallow);
}

void AdLoadingLayerBase::onEnter() {
  Layer::onEnter();
  // loadStartTime is 0 until loadAd runs, so loadAd has to follow before the next check. Otherwise
  // the elapsed time would be the whole clock value and count as a timeout.
  schedule([this](float dt) { _timeCheckSchedule(dt); }, kTimeCheck);
  s_currentInstance = this;
}

void AdLoadingLayerBase::onExit() {
  Layer::onExit();
  unschedule(kTimeCheck);
  loadingDoneCallback = nullptr;
  if (s_adShowAction) {
    if (Scene* running = Director::getInstance()->getRunningScene()) running->stopAction(s_adShowAction);
    _setShowAction(nullptr);
  }
}

void AdLoadingLayerBase::loadAd(bool crosspromo) { loadAd(crosspromo ? kTypeCrosspromoAds : kTypeInterstitialAds); }

void AdLoadingLayerBase::loadAd(ADS_TYPE type) {
  char where[256];
  std::snprintf(where, sizeof where, "%s %d", __FILE__, static_cast<int>(type));
  log("%s : %s", "loadAd", where);
  adsType = type;
  // Cleared before the request goes out, so that an event arriving during showAds is not wiped.
  adShowing = showFailed = finishPending = adAnswered = false;
  loadStartTime = _now();
  _bindAdCallbacks();
  // Outside a running scene only the type, the start time and the callbacks are set; no ad is
  // asked for.
  if (!isRunning()) return;
  schedule([this](float dt) { _timeCheckSchedule(dt); }, kTimeCheck);
  // A refusal does not end the wait: adAnswered stays false, and the time limit keeps running
  // while the ad may still load.
  if (!AdsManager::getInstance()->showAds(type)) showFailed = true;
}

void AdLoadingLayerBase::_bindAdCallbacks() {
  AdsManager* ads = AdsManager::getInstance();
  ads->adsLoadFailedCallback = [this](std::string error, ADS_TYPE type) { onAdsLoadFailed(error, type); };
  ads->adsExpandedCallback = [this](ADS_TYPE type) { onAdsExpanded(type); };
  ads->adsLoadedCallback = [this](ADS_TYPE type) { onAdsLoaded(type); };
  ads->adsCollapsedCallback = [this](ADS_TYPE type) { onAdsCollapsed(type); };
}

void AdLoadingLayerBase::_clearAdCallbacks() {
  AdsManager* ads = AdsManager::getInstance();
  ads->adsLoadFailedCallback = nullptr;
  ads->adsExpandedCallback = nullptr;
  ads->adsLoadedCallback = nullptr;
  ads->adsCollapsedCallback = nullptr;
}

void AdLoadingLayerBase::onAdsLoaded(ADS_TYPE type) {
  if (type != adsType) return;
  // The first request found nothing ready: show it now that it is there.
  if (showFailed && (type == kTypeInterstitialAds || type == kTypeCrosspromoAds))
    AdsManager::getInstance()->showAds(type);
}

void AdLoadingLayerBase::onAdsLoadFailed(std::string, ADS_TYPE type) {
  if (type != adsType) return;
  // A failed load is an answer too, so the overlay can close without waiting for the time limit.
  adAnswered = true;
}

void AdLoadingLayerBase::onAdsExpanded(ADS_TYPE type) {
  if (type != adsType) return;
  Director::getInstance()->stopAnimation();
  Director::getInstance()->pause();
  adAnswered = true;
  adShowing = true;
}

void AdLoadingLayerBase::onAdsCollapsed(ADS_TYPE type) {
  if (type != adsType) return;
  Director::getInstance()->startAnimation();
  Director::getInstance()->resume();
  // With finishPending set, the check had already decided to end and was waiting for the ad to
  // close. Otherwise a later check ends the overlay, as adAnswered is true by now.
  if (finishPending)
    _taskDone();
  else
    adShowing = false;
}

void AdLoadingLayerBase::_timeCheckSchedule(float) {
  const int64_t elapsed = _now() - loadStartTime;
  // With the defaults 0 and 5 and a start at second 100, an answer at 102 ends the wait there (2
  // >= 0). Without an answer, 104 still waits and 105 times out. As seconds are whole, the real
  // limit lies between four and five seconds.
  if (static_cast<float>(elapsed) >= loadingMinTime && adAnswered)
    _adLoadInTime();
  else if (static_cast<float>(elapsed) >= loadingMaxTime)
    _adLoadTimeOut();
}

void AdLoadingLayerBase::_adLoadInTime() { _finishOrWait(); }

void AdLoadingLayerBase::_adLoadTimeOut() { _finishOrWait(); }

void AdLoadingLayerBase::_finishOrWait() {
  if (adShowing)
    finishPending = true;  // finish when the ad closes
  else
    _taskDone();
}

void AdLoadingLayerBase::_taskDone() {
  // Stops the check first, so that it cannot queue a second finish.
  unschedule(kTimeCheck);
  // Run as an action, so the overlay is not removed in the middle of its own time check or an ad
  // event. The callback goes before the removal, because onExit clears loadingDoneCallback.
  runAction(CallFunc::create([this] {
    if (auto done = loadingDoneCallback) done();
    removeFromParent();
  }));
}
