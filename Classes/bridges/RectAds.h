#pragma once
// The rectangle ad of the host.

#include <string>

#include "bridges/AdsFacade.h"

// Events of the rect ad; every operation is empty by default.
class RectAdsDelegate {
 public:
  virtual void onRectLoaded() {}
  virtual void onRectLoadFailed(const std::string& message) {}
  virtual void onRectClicked() {}
  virtual void onRectExpanded() {}
  virtual void onRectCollapsed() {}
};

class RectAds : public AdsFacade {
 public:
  // Made on first use, never freed.
  static RectAds* getInstance();

  void show();
  void setVisible(bool visible);
  void remove();

  void setDelegate(RectAdsDelegate* delegate) { _delegate = delegate; }
  RectAdsDelegate* getDelegate() const { return _delegate; }

 private:
  RectAds();
  void notifyDelegate(AdEvent event, const std::string& message) override;
  RectAdsDelegate* _delegate = nullptr;
};
