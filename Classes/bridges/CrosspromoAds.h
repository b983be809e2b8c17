#pragma once
// The host's cross-promotion ad (full-screen).

#include <string>

#include "bridges/AdsFacade.h"

// Events of the crosspromo ad; every operation is empty by default.
class CrosspromoAdsDelegate {
 public:
  virtual void onCrosspromoLoaded() {}
  virtual void onCrosspromoFailed(const std::string& message) {}
  virtual void onCrosspromoClicked() {}
  virtual void onCrosspromoExpanded() {}
  virtual void onCrosspromoCollapsed() {}
};

class CrosspromoAds : public AdsFacade {
 public:
  // Made on first use, never freed.
  static CrosspromoAds* getInstance();

  // True only when an ad was ready and is being shown.
  bool show();
  bool isPreloaded();

  void setDelegate(CrosspromoAdsDelegate* delegate) { _delegate = delegate; }
  CrosspromoAdsDelegate* getDelegate() const { return _delegate; }

 private:
  CrosspromoAds();
  void notifyDelegate(AdEvent event, const std::string& message) override;
  CrosspromoAdsDelegate* _delegate = nullptr;
};
