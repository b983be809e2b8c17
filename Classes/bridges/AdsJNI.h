#pragma once
// Bridges to the host's five ad kinds: com.common.android.ads.jni.BannerAdsJni,
// RectAdsJni, InterstitialAdsJni, CrosspromoAdsJni and RewardedAdsJni. Calls
// on a bridge that is not ready do nothing and answer false or 0.

#include "bridges/JniBridge.h"

enum class AdKind { Banner, Rect, Interstitial, Crosspromo, Rewarded };

class AdsJNI : public JniBridge {
 public:
  // nativeInit of an ad class: the VM first, then the object and its methods.
  bool init(JNIEnv* env, jobject object) override;

  AdKind kind() const { return _kind; }
  bool isFullScreen() const { return _kind != AdKind::Banner && _kind != AdKind::Rect; }

  void preload();
  void setAutoShow(bool on);
  // Full-screen kinds: the host's answer (true only when an ad was ready and
  // is being shown). Banner and rectangle: whether the request reached the host.
  bool show();
  bool isAutoShow();
  bool isPreloaded();             // full-screen kinds
  void setVisible(bool visible);  // banner and rectangle
  void remove();                  // banner and rectangle
  void setDebugMode(bool on);
  void setLayout(int layout);  // banner
  int getBannerWidth();        // banner
  int getBannerHeight();       // banner

 protected:
  explicit AdsJNI(AdKind kind);

 private:
  enum Op {
    kPreload,
    kSetAutoShow,
    kShow,
    kIsAutoShow,
    kIsPreloaded,
    kSetVisible,
    kRemove,
    kSetDebugMode,
    kSetLayout,
    kWidth,
    kHeight,
    kOpCount
  };
  // The method index of an operation for this kind, or -1.
  int index(Op op) const { return _index[op]; }
  bool callVoid(Op op, const jvalue* args);
  bool callBool(Op op);
  int callInt(Op op);

  AdKind _kind;
  int _index[kOpCount];
};

class BannerAdsJNI : public AdsJNI {
 public:
  static BannerAdsJNI* getInstance();

 private:
  BannerAdsJNI() : AdsJNI(AdKind::Banner) {}
};

class RectAdsJNI : public AdsJNI {
 public:
  static RectAdsJNI* getInstance();

 private:
  RectAdsJNI() : AdsJNI(AdKind::Rect) {}
};

class InterstitialAdsJNI : public AdsJNI {
 public:
  static InterstitialAdsJNI* getInstance();

 private:
  InterstitialAdsJNI() : AdsJNI(AdKind::Interstitial) {}
};

class CrosspromoAdsJNI : public AdsJNI {
 public:
  static CrosspromoAdsJNI* getInstance();

 private:
  CrosspromoAdsJNI() : AdsJNI(AdKind::Crosspromo) {}
};

class RewardedAdsJNI : public AdsJNI {
 public:
  static RewardedAdsJNI* getInstance();

 private:
  RewardedAdsJNI() : AdsJNI(AdKind::Rewarded) {}
};
