#pragma once
// The host's interstitial ad (full-screen).

#include <string>

#include "bridges/AdsFacade.h"

// Events of the interstitial ad; every operation is empty by default.
class InterstitialAdsDelegate {
 public:
  virtual void onInterstitialLoaded() {}
  virtual void onInterstitialFailed(const std::string& message) {}
  virtual void onInterstitialClicked() {}
  virtual void onInterstitialExpanded() {}
  virtual void onInterstitialCollapsed() {}
};

class InterstitialAds : public AdsFacade {
 public:
  // Made on first use, never freed.
  static InterstitialAds* getInstance();

  // True only when an ad was ready and is being shown.
  bool show();
  bool isPreloaded();

  void setDelegate(InterstitialAdsDelegate* delegate) { _delegate = delegate; }
  InterstitialAdsDelegate* getDelegate() const { return _delegate; }

 private:
  InterstitialAds();
  void notifyDelegate(AdEvent event, const std::string& message) override;
  InterstitialAdsDelegate* _delegate = nullptr;
};
