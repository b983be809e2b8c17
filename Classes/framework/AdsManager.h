#pragma once
// The game's one facade over the host's ads: preloading, showing by kind,
// the visibility of the banner-like ads, and whether a full-screen ad is on
// screen. Host events reach six replaceable callbacks and an optional
// delegate, on the main thread.

#include <functional>
#include <string>

#include "bridges/BannerAds.h"
#include "bridges/CrosspromoAds.h"
#include "bridges/InterstitialAds.h"
#include "bridges/RectAds.h"
#include "bridges/RewardedAds.h"

// The ad kinds; the last three are full-screen.
enum ADS_TYPE {
  kTypeBannerAds = 0xAA0,
  kTypeRectAds = 0xAA1,
  kTypeInterstitialAds = 0xAA2,
  kTypeCrosspromoAds = 0xAA3,
  kTypeRewardedAds = 0xAA4,
};

// The banner layout, passed to the host unchanged.
enum LAYOUT_TYPE {
  kLayoutBottomCenter = 0,
  kLayoutTopCenter = 1,
};

// A second receiver of every ad event; every operation is empty by default.
class AdsManagerDelegate {
 public:
  virtual void onAdsLoaded(ADS_TYPE type) {}
  virtual void onAdsLoadFailed(std::string error, ADS_TYPE type) {}
  virtual void onAdsClicked(ADS_TYPE type) {}
  virtual void onAdsExpanded(ADS_TYPE type) {}
  virtual void onAdsCollapsed(ADS_TYPE type) {}
  virtual void onAdsRewarded(std::string item, int amount, bool done) {}
};

class AdsManager : public BannerAdsDelegate,
                   public RectAdsDelegate,
                   public InterstitialAdsDelegate,
                   public CrosspromoAdsDelegate,
                   public RewardedAdsDelegate {
 public:
  // Made on first use, never freed; connects itself to the five ad kinds.
  static AdsManager* getInstance();

  // Banner preload, banner auto-show off, rectangle preload, rectangle
  // auto-show off, interstitial, cross-promotion and rewarded preload.
  void preloadAllAds();
  void preloadAds(ADS_TYPE type);
  // Banner and rectangle: shown, true. Full-screen kinds: the host's answer
  // (true only when an ad was ready and is being shown). Other values: false.
  bool showAds(ADS_TYPE type);
  // Shows or hides the banner's or the rectangle's view; other kinds are ignored.
  void setVisiable(ADS_TYPE type, bool visible);
  // Nested hiding of the banner or the rectangle; the last resume restores
  // the visibility that showAds asked for.
  void pauseAds(ADS_TYPE type);
  void resumeAds(ADS_TYPE type);
  // A full-screen ad is on screen (more expanded than collapsed events;
  // the count never goes below zero).
  bool isFullScreenShowing() const { return fullScreenCount > 0; }
  void setDebugMode(bool on);
  void setLayoutBanner(LAYOUT_TYPE layout);
  int getBannerWidth();
  int getBannerHeight();

  int fullScreenCount = 0;
  bool bannerShown = false;
  bool rectShown = false;
  int bannerPauseCount = 0;
  int rectPauseCount = 0;
  std::function<void(ADS_TYPE)> adsLoadedCallback;
  std::function<void(std::string, ADS_TYPE)> adsLoadFailedCallback;
  std::function<void(ADS_TYPE)> adsClickedCallback;
  std::function<void(ADS_TYPE)> adsExpandedCallback;
  std::function<void(ADS_TYPE)> adsCollapsedCallback;
  std::function<void(std::string, int, bool)> adsRewardedCallback;
  AdsManagerDelegate* adsDelegate = nullptr;

  // BannerAdsDelegate
  void onBannerLoaded() override;
  void onBannerLoadFailed(const std::string& message) override;
  void onBannerClicked() override;
  void onBannerExpanded() override;
  void onBannerCollapsed() override;
  virtual void initBannerAdsDelegate();
  virtual void initInterstitialAdsDelegate();
  virtual void initRewardedAdsDelegate();
  virtual void initCrosspromoAdsDelegate();
  virtual void initRectAdsDelegate();
  virtual void initNativeAdsDelegate();

  // RectAdsDelegate
  void onRectLoaded() override;
  void onRectLoadFailed(const std::string& message) override;
  void onRectClicked() override;
  void onRectExpanded() override;
  void onRectCollapsed() override;

  // InterstitialAdsDelegate
  void onInterstitialLoaded() override;
  void onInterstitialFailed(const std::string& message) override;
  void onInterstitialClicked() override;
  void onInterstitialExpanded() override;
  void onInterstitialCollapsed() override;

  // CrosspromoAdsDelegate
  void onCrosspromoLoaded() override;
  void onCrosspromoFailed(const std::string& message) override;
  void onCrosspromoClicked() override;
  void onCrosspromoExpanded() override;
  void onCrosspromoCollapsed() override;

  // RewardedAdsDelegate
  void onRewardedLoaded() override;
  void onRewardedFailed(const std::string& message) override;
  void onRewardedClicked() override;
  void onRewardedExpanded() override;
  void onRewarded(const std::string& item, int amount, bool done) override;
  void onRewardedCollapsed() override;

 private:
  AdsManager();
  // The kind's function objects call the matching callback member.
  void _connect(AdsFacade* facade, ADS_TYPE type);
  void _forwardLoaded(ADS_TYPE type);
  void _forwardFailed(const std::string& message, ADS_TYPE type);
  void _forwardClicked(ADS_TYPE type);
  void _forwardExpanded(ADS_TYPE type);
  void _forwardCollapsed(ADS_TYPE type);
  void _fullScreenClosed();
};
