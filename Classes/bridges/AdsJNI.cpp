/*
 * Links each ad kind to its Java object in both directions. For outgoing calls, the constructor
 * maps every operation to a position in the kind's method table, and callVoid, callBool and
 * callInt look the operation up, prepare the call, make it and finish it. For incoming events, the
 * exported natives at the end convert the Java arguments at once and post the rest to the main
 * thread, where the facade handles it. A kind's nativeInit hands over the Java object that its
 * outgoing calls are made on.
 */
#include "bridges/AdsJNI.h"

#include <cstring>

#include "bridges/BannerAds.h"
#include "bridges/BridgeNatives.h"
#include "bridges/CrosspromoAds.h"
#include "bridges/InterstitialAds.h"
#include "bridges/MainThread.h"
#include "bridges/RectAds.h"
#include "bridges/RewardedAds.h"

namespace {
constexpr const char* kCacheFailed = "Cache JNI jobject Java Failed!";

const char* classFailedText(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "initial JNI BannerAds class Failed!";
    case AdKind::Rect:
      return "initial JNI RectAds class Failed!";
    case AdKind::Interstitial:
      return "initial JNI InterstitialAds class Failed!";
    case AdKind::Crosspromo:
      return "initial JNI CrosspromoAds class Failed!";
    case AdKind::Rewarded:
      return "initial JNI RewardedAds class Failed!";
  }
  // Reached only by a value outside the enum, since the switch names all five kinds.
  return "";
}

// Each entry pairs a Java method name with its JNI signature: "(Z)V" takes a boolean and returns
// nothing, "()I" takes nothing and returns an int. The signature has to match both the Java
// declaration and the CallXxxMethodA variant used for it.
const JniBridge::Method kPreload{"preload", "()V", "JNI get Java method preload Failed!"};
const JniBridge::Method kSetAutoShow{"setAutoShow", "(Z)V", "JNI get Java method setAutoShow Failed!"};
// show exists in two forms that differ only in return type, so a lookup by name alone could not
// tell them apart.
const JniBridge::Method kShowVoid{"show", "()V", "JNI get Java method show Failed!"};
const JniBridge::Method kShowBool{"show", "()Z", "JNI get Java method show Failed!"};
const JniBridge::Method kIsAutoShow{"isAutoShow", "()Z", "JNI get Java method isAutoShow Failed!"};
const JniBridge::Method kIsPreloaded{"isPreloaded", "()Z", "JNI get Java method isAutoShow Failed!"};
const JniBridge::Method kSetVisible{"setVisible", "(Z)V", "JNI get Java method setVisible Failed!"};
const JniBridge::Method kRemove{"remove", "()V", "JNI get Java method remove Failed!"};
const JniBridge::Method kSetDebugMode{"setDebugMode", "(Z)V", "JNI get Java method setDebugMode Failed!"};
const JniBridge::Method kSetLayout{"setLayout", "(I)V", "JNI get Java method setLayout Failed!"};
const JniBridge::Method kWidth{"getAdViewWidth", "()I", "JNI get Java method getAdviewWidth Failed!"};
const JniBridge::Method kHeight{"getAdViewHeight", "()I", "JNI get Java method getAdviewHeight Failed!"};

// Lists what each kind offers. Positions differ between kinds: setDebugMode is entry 6 for a
// banner but entry 5 for an interstitial, so callers go through the index built in the constructor
// instead of fixed numbers.
std::vector<JniBridge::Method> methodsFor(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return {kPreload, kSetAutoShow,  kShowVoid,  kIsAutoShow, kSetVisible,
              kRemove,  kSetDebugMode, kSetLayout, kWidth,      kHeight};
    case AdKind::Rect:
      return {kPreload, kSetAutoShow, kShowVoid, kIsAutoShow, kSetVisible, kRemove, kSetDebugMode};
    // Covers the three remaining kinds: interstitial, crosspromo and rewarded.
    default:
      return {kPreload, kSetAutoShow, kShowBool, kIsAutoShow, kIsPreloaded, kSetDebugMode};
  }
}

// Creates the facade on first use, so an event can be delivered even if the game has not touched
// that kind yet.
AdsFacade* facadeFor(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return BannerAds::getInstance();
    case AdKind::Rect:
      return RectAds::getInstance();
    case AdKind::Interstitial:
      return InterstitialAds::getInstance();
    case AdKind::Crosspromo:
      return CrosspromoAds::getInstance();
    case AdKind::Rewarded:
      return RewardedAds::getInstance();
  }
  return nullptr;
}

AdsJNI* bridgeFor(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return BannerAdsJNI::getInstance();
    case AdKind::Rect:
      return RectAdsJNI::getInstance();
    case AdKind::Interstitial:
      return InterstitialAdsJNI::getInstance();
    case AdKind::Crosspromo:
      return CrosspromoAdsJNI::getInstance();
    case AdKind::Rewarded:
      return RewardedAdsJNI::getInstance();
  }
  return nullptr;
}

// Host thread: the event is copied and handed to the main thread.
void postAdEvent(AdKind kind, AdEvent event, std::string message = "") {
  // The facade is looked up inside the posted function, so a first-time creation happens on the
  // main thread and not on the host's. The message is moved into the closure, which owns it until
  // it runs.
  postToMainThread([kind, event, message = std::move(message)] { facadeFor(kind)->handleEvent(event, message); });
}
}  // namespace

AdsJNI::AdsJNI(AdKind kind) : JniBridge({classFailedText(kind), kCacheFailed, false}, methodsFor(kind)), _kind(kind) {
  // -1 marks an operation the kind lacks; the call helpers test for it before using the index.
  for (int& i : _index) i = -1;
  const auto& table = methods();
  // Name and signature both have to match. For a rect ad, setLayout, isPreloaded and the two size
  // queries find no entry and stay at -1.
  auto find = [&](Op op, const Method& m) {
    for (size_t i = 0; i < table.size(); ++i)
      if (!std::strcmp(table[i].name, m.name) && !std::strcmp(table[i].signature, m.signature))
        _index[op] = static_cast<int>(i);
  };
  // Inside the class the bare name is the Op value; the leading :: reaches the Method constant of
  // the same name.
  find(kPreload, ::kPreload);
  find(kSetAutoShow, ::kSetAutoShow);
  // This choice has to agree with methodsFor. If a kind's table held the other form of show, its
  // index would stay -1 and show() would return false without calling Java.
  find(kShow, isFullScreen() ? ::kShowBool : ::kShowVoid);
  find(kIsAutoShow, ::kIsAutoShow);
  find(kIsPreloaded, ::kIsPreloaded);
  find(kSetVisible, ::kSetVisible);
  find(kRemove, ::kRemove);
  find(kSetDebugMode, ::kSetDebugMode);
  find(kSetLayout, ::kSetLayout);
  find(kWidth, ::kWidth);
  find(kHeight, ::kHeight);
}

// Runs inside the kind's nativeInit, on the host's thread. The shared helper gets the environment
// first; the result reflects the bridge's own setup only.
bool AdsJNI::init(JNIEnv* env, jobject object) {
  JavaBridgeHelper::getInstance()->init(env);
  return JniBridge::init(env, object);
}

// True means the call was made and finish accepted it. An operation the kind lacks returns false
// before anything touches JNI.
bool AdsJNI::callVoid(Op op, const jvalue* args) {
  if (index(op) < 0) return false;
  auto m = static_cast<size_t>(index(op));
  Call call = prepare(m);
  if (!call) return false;
  call.env->CallVoidMethodA(call.object, call.method, args);
  return finish(call, m);
}

// False has three sources: no such operation, a failed call, or Java's own false.
bool AdsJNI::callBool(Op op) {
  if (index(op) < 0) return false;
  auto m = static_cast<size_t>(index(op));
  Call call = prepare(m);
  if (!call) return false;
  jboolean r = call.env->CallBooleanMethodA(call.object, call.method, nullptr);
  // finish stands on the left so that it runs whatever Java answered. With the operands swapped, a
  // false answer would skip it.
  return finish(call, m) && r == JNI_TRUE;
}

int AdsJNI::callInt(Op op) {
  if (index(op) < 0) return 0;
  auto m = static_cast<size_t>(index(op));
  Call call = prepare(m);
  if (!call) return 0;
  jint r = call.env->CallIntMethodA(call.object, call.method, nullptr);
  // The value is used only once finish has accepted the call; after a failed call r is not
  // meaningful.
  return finish(call, m) ? r : 0;
}

void AdsJNI::preload() { callVoid(kPreload, nullptr); }

void AdsJNI::setAutoShow(bool on) {
  jvalue v;
  // jvalue is a union, so the member that is set has to fit the signature: z for the boolean in
  // "(Z)V", i for the int in setLayout.
  v.z = on ? JNI_TRUE : JNI_FALSE;
  callVoid(kSetAutoShow, &v);
}

// The meaning of the result depends on the kind: full-screen ads return Java's answer, the others
// only whether the call went through.
bool AdsJNI::show() { return isFullScreen() ? callBool(kShow) : callVoid(kShow, nullptr); }

bool AdsJNI::isAutoShow() { return callBool(kIsAutoShow); }

// False for banner and rect ads, whose tables have no such method.
bool AdsJNI::isPreloaded() { return callBool(kIsPreloaded); }

void AdsJNI::setVisible(bool visible) {
  jvalue v;
  v.z = visible ? JNI_TRUE : JNI_FALSE;
  callVoid(kSetVisible, &v);
}

// Does nothing for the full-screen kinds, whose tables lack it; the same holds for setVisible.
void AdsJNI::remove() { callVoid(kRemove, nullptr); }

void AdsJNI::setDebugMode(bool on) {
  jvalue v;
  v.z = on ? JNI_TRUE : JNI_FALSE;
  callVoid(kSetDebugMode, &v);
}

void AdsJNI::setLayout(int layout) {
  jvalue v;
  v.i = layout;
  callVoid(kSetLayout, &v);
}

// Only the banner table has the size queries; other kinds get 0.
int AdsJNI::getBannerWidth() { return callInt(kWidth); }

int AdsJNI::getBannerHeight() { return callInt(kHeight); }

// Never deleted, so the pointer that the facade keeps stays valid until the process ends. The
// other four bridges follow the same pattern.
BannerAdsJNI* BannerAdsJNI::getInstance() {
  static BannerAdsJNI* instance = new BannerAdsJNI();
  return instance;
}
RectAdsJNI* RectAdsJNI::getInstance() {
  static RectAdsJNI* instance = new RectAdsJNI();
  return instance;
}
InterstitialAdsJNI* InterstitialAdsJNI::getInstance() {
  static InterstitialAdsJNI* instance = new InterstitialAdsJNI();
  return instance;
}
CrosspromoAdsJNI* CrosspromoAdsJNI::getInstance() {
  static CrosspromoAdsJNI* instance = new CrosspromoAdsJNI();
  return instance;
}
RewardedAdsJNI* RewardedAdsJNI::getInstance() {
  static RewardedAdsJNI* instance = new RewardedAdsJNI();
  return instance;
}

// --- Natives of the ad classes (Kind: Banner for BannerAdsJni, and so on) ---

#define SNACK_AD_NATIVES(Kind)                                                                                         \
  extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##Kind##AdsJni_nativeInit(JNIEnv* env,             \
                                                                                              jobject thiz) {          \
    bridgeFor(AdKind::Kind)->init(env, thiz);                                                                          \
  }                                                                                                                    \
  extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##Kind##AdsJni_nativeOn##Kind##Loaded(JNIEnv*,     \
                                                                                                          jobject) {   \
    postAdEvent(AdKind::Kind, AdEvent::Loaded);                                                                        \
  }                                                                                                                    \
  extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##Kind##AdsJni_nativeOn##Kind##Failed(             \
      JNIEnv* env, jobject, jstring message) {                                                                         \
    postAdEvent(AdKind::Kind, AdEvent::Failed,                                                                         \
                JavaBridgeHelper::toNativeString(env, message, "nativeOn" #Kind "Failed"));                            \
  }                                                                                                                    \
  extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##Kind##AdsJni_nativeOn##Kind##Clicked(JNIEnv*,    \
                                                                                                           jobject) {  \
    postAdEvent(AdKind::Kind, AdEvent::Clicked);                                                                       \
  }                                                                                                                    \
  extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##Kind##AdsJni_nativeOn##Kind##Expanded(JNIEnv*,   \
                                                                                                            jobject) { \
    postAdEvent(AdKind::Kind, AdEvent::Expanded);                                                                      \
  }                                                                                                                    \
  extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##Kind##AdsJni_nativeOn##Kind##Collapsed(          \
      JNIEnv*, jobject) {                                                                                              \
    postAdEvent(AdKind::Kind, AdEvent::Collapsed);                                                                     \
  }

// Each use exports six natives. The argument is pasted into the exported names and into
// AdKind::Kind, so its spelling has to match the Java class, its native methods and the enum
// alike; a mismatch on the Java side shows up only when the method is called. nativeInit works
// directly on the calling thread, while the five events are posted.
SNACK_AD_NATIVES(Banner)
SNACK_AD_NATIVES(Rect)
SNACK_AD_NATIVES(Interstitial)
SNACK_AD_NATIVES(Crosspromo)
SNACK_AD_NATIVES(Rewarded)

#undef SNACK_AD_NATIVES

extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(JNIEnv* env, jobject,
                                                                                                  jstring item,
                                                                                                  jint amount,
                                                                                                  jboolean done) {
  // A jstring argument is a local reference, valid only during this native call on this thread, so
  // the text is copied out before posting.
  std::string text = JavaBridgeHelper::toNativeString(env, item, "nativeOnRewarded");
  int n = amount;
  // Reduced to plain C++ values, so the posted function holds nothing that belongs to JNI.
  bool flag = done == JNI_TRUE;
  // Goes directly to the rewarded facade, since AdEvent has no value for a reward.
  postToMainThread([text, n, flag] { RewardedAds::getInstance()->handleRewarded(text, n, flag); });
}
