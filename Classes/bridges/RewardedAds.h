#pragma once
// The host's rewarded video (full-screen).

#include <string>

#include "bridges/AdsFacade.h"

// Events of the rewarded ad; every operation is empty by default.
class RewardedAdsDelegate {
 public:
  virtual void onRewardedLoaded() {}
  virtual void onRewardedFailed(const std::string& message) {}
  virtual void onRewardedClicked() {}
  virtual void onRewardedExpanded() {}
  virtual void onRewarded(const std::string& item, int amount, bool done) {}
  virtual void onRewardedCollapsed() {}
};

class RewardedAds : public AdsFacade {
 public:
  // Made on first use, never freed.
  static RewardedAds* getInstance();

  // A reward granted by the host, values unchanged.
  std::function<void(const std::string& item, int amount, bool done)> rewardedCallback;
  // Main thread: the reward event (function object, then the interface).
  void handleRewarded(const std::string& item, int amount, bool done);

  // True only when an ad was ready and is being shown.
  bool show();
  bool isPreloaded();

  void setDelegate(RewardedAdsDelegate* delegate) { _delegate = delegate; }
  RewardedAdsDelegate* getDelegate() const { return _delegate; }

 private:
  RewardedAds();
  void notifyDelegate(AdEvent event, const std::string& message) override;
  RewardedAdsDelegate* _delegate = nullptr;
};
