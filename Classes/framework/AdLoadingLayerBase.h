#pragma once
// An overlay over the running scene while a full-screen ad (interstitial or
// cross-promotion) is asked for: it waits until the ad has been shown and
// closed, its loading failed, or a time limit passed, then runs
// loadingDoneCallback and removes itself. It swallows every touch while it
// is up; while the ad itself is on screen the engine's frame loop is stopped
// and paused (the host's events still arrive: the engine drains its
// main-thread queue while the loop is stopped).
//
//     AdLoadingLayerBase::showLoading<AdsLoadingScene>(true, nullptr, 0);
//     AdLoadingLayerBase::loadingDoneCallback = [] { ... };
//
// The clock counts whole wall-clock seconds (the time check steps once per
// second); tests give it a clock of their own with setClock.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "engine/scene/Scene.h"
#include "framework/AdsManager.h"

class AdLoadingLayerBase : public engine::Layer, public AdsManagerDelegate {
 public:
  // Opens an overlay of type T on the next frame, unless a full-screen ad is
  // on screen or an overlay is up already. Null parent: the running scene.
  template <class T>
  static void showLoading(bool crosspromo, engine::Node* parent, int zOrder);

  ~AdLoadingLayerBase() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // Asks for a cross-promotion ad (true) or an interstitial (false).
  void loadAd(bool crosspromo);
  void loadAd(ADS_TYPE type);
  void setSwallowTouch(bool swallow);

  void onAdsLoaded(ADS_TYPE type) override;
  void onAdsLoadFailed(std::string error, ADS_TYPE type) override;
  void onAdsExpanded(ADS_TYPE type) override;
  void onAdsCollapsed(ADS_TYPE type) override;

  virtual float getLoadingMaxTime() const { return loadingMaxTime; }
  virtual void setLoadingMaxTime(float seconds) { loadingMaxTime = seconds; }
  virtual float getLoadingMinTime() const { return loadingMinTime; }
  virtual void setLoadingMinTime(float seconds) { loadingMinTime = seconds; }

  bool isAdShowing() const { return adShowing; }
  bool isShowFailed() const { return showFailed; }
  bool isFinishPending() const { return finishPending; }
  bool isAdAnswered() const { return adAnswered; }
  ADS_TYPE getAdsType() const { return adsType; }

  // Whole wall-clock seconds; null puts the system clock back.
  static void setClock(std::function<int64_t()> secondsNow);
  static AdLoadingLayerBase* getCurrentInstance() { return s_currentInstance; }

  // Run when the overlay finishes; set by the opener after showLoading.
  static std::function<void()> loadingDoneCallback;

 protected:
  virtual void _timeCheckSchedule(float dt);
  virtual void _adLoadInTime();
  virtual void _adLoadTimeOut();
  virtual void _taskDone();

 private:
  static int64_t _now();
  static void _setShowAction(engine::Action* action);
  void _finishOrWait();
  void _bindAdCallbacks();
  static void _clearAdCallbacks();

  float loadingMaxTime = 5.0f;
  float loadingMinTime = 0.0f;
  engine::EventListenerTouchOneByOne* touchListener = nullptr;
  int64_t loadStartTime = 0;
  ADS_TYPE adsType = static_cast<ADS_TYPE>(0);
  bool adShowing = false;
  bool showFailed = false;
  bool finishPending = false;
  bool adAnswered = false;

  static AdLoadingLayerBase* s_currentInstance;
  static engine::Action* s_adShowAction;  // retained while pending
  static std::function<int64_t()> s_clock;
};

template <class T>
void AdLoadingLayerBase::showLoading(bool crosspromo, engine::Node* parent, int zOrder) {
  if (AdsManager::getInstance()->isFullScreenShowing()) return;
  engine::Scene* running = engine::Director::getInstance()->getRunningScene();
  if (!running) {
    engine::log("AdLoadingLayerBase: no running scene to show the overlay on");
    return;
  }
  engine::RefPtr<engine::Node> keptParent(parent);
  engine::Action* open = engine::CallFunc::create([crosspromo, keptParent, zOrder] {
    _setShowAction(nullptr);
    if (s_currentInstance) return;
    T* overlay = T::create();
    if (!overlay) return;
    engine::Node* target = keptParent ? keptParent.get() : engine::Director::getInstance()->getRunningScene();
    if (!target) return;
    target->addChild(overlay, zOrder);
    overlay->loadAd(crosspromo);
  });
  _setShowAction(open);
  running->runAction(open);
}
