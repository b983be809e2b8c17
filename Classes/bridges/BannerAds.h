#pragma once
// The banner ad of the host.

#include <string>

#include "bridges/AdsFacade.h"

// Events of the banner ad; every operation is empty by default.
class BannerAdsDelegate {
 public:
  virtual void onBannerLoaded() {}
  virtual void onBannerLoadFailed(const std::string& message) {}
  virtual void onBannerClicked() {}
  virtual void onBannerExpanded() {}
  virtual void onBannerCollapsed() {}
};

class BannerAds : public AdsFacade {
 public:
  // Made on first use, never freed.
  static BannerAds* getInstance();

  void show();
  void setVisible(bool visible);
  void remove();
  // The banner layout, passed to the host unchanged.
  void setLayout(int layout);
  // The banner view's size in pixels.
  int getBannerWidth();
  int getBannerHeight();

  void setDelegate(BannerAdsDelegate* delegate) { _delegate = delegate; }
  BannerAdsDelegate* getDelegate() const { return _delegate; }

 private:
  BannerAds();
  void notifyDelegate(AdEvent event, const std::string& message) override;
  BannerAdsDelegate* _delegate = nullptr;
};
