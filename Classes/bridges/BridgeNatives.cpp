/*
 * Binds the C++ natives to the host's Java classes explicitly, as an alternative to the VM finding
 * them by exported name. One constant table pairs each Java class, method name and signature with
 * a function, and registration walks it from top to bottom, looking up the class and binding a
 * single method per entry. An entry that fails is passed over, so the result can be anything from
 * 0 to the table's size; comparing it with bridgeNativeCount tells whether all were bound.
 */
#include "bridges/BridgeNatives.h"

#include <iterator>

#include "bridges/JavaBridgeHelper.h"

namespace {
// One Java native and the function behind it. The class name is written with slashes, as FindClass
// expects, and the signature is the JNI descriptor of the Java method. The function is kept as a
// plain pointer, so the compiler cannot check it against the signature.
struct Native {
  const char* className;
  const char* name;
  const char* signature;
  void* function;
};

// Each descriptor must agree with the C++ parameters that follow JNIEnv* and jobject:
// (Ljava/lang/String;IZ)V goes with jstring, jint, jboolean, and ()V with none. A wrong descriptor
// makes the binding fail at run time, while a wrong function would bind and then misread its
// arguments. Taking the address of each function also means that it must be defined somewhere in
// the program, or linking fails. A new native needs a declaration in the header, a definition and
// an entry here; the order of entries does not matter, as each is bound on its own.
const Native kNatives[] = {
    {"com/common/android/LaunchActivity", "nativeInit", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_LaunchActivity_nativeInit)},
    {"com/common/android/ads/jni/BannerAdsJni", "nativeInit", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_BannerAdsJni_nativeInit)},
    {"com/common/android/ads/jni/BannerAdsJni", "nativeOnBannerLoaded", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerLoaded)},
    {"com/common/android/ads/jni/BannerAdsJni", "nativeOnBannerFailed", "(Ljava/lang/String;)V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerFailed)},
    {"com/common/android/ads/jni/BannerAdsJni", "nativeOnBannerClicked", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerClicked)},
    {"com/common/android/ads/jni/BannerAdsJni", "nativeOnBannerExpanded", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerExpanded)},
    {"com/common/android/ads/jni/BannerAdsJni", "nativeOnBannerCollapsed", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerCollapsed)},
    {"com/common/android/ads/jni/RectAdsJni", "nativeInit", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RectAdsJni_nativeInit)},
    {"com/common/android/ads/jni/RectAdsJni", "nativeOnRectLoaded", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectLoaded)},
    {"com/common/android/ads/jni/RectAdsJni", "nativeOnRectFailed", "(Ljava/lang/String;)V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectFailed)},
    {"com/common/android/ads/jni/RectAdsJni", "nativeOnRectClicked", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectClicked)},
    {"com/common/android/ads/jni/RectAdsJni", "nativeOnRectExpanded", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectExpanded)},
    {"com/common/android/ads/jni/RectAdsJni", "nativeOnRectCollapsed", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectCollapsed)},
    {"com/common/android/ads/jni/InterstitialAdsJni", "nativeInit", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit)},
    {"com/common/android/ads/jni/InterstitialAdsJni", "nativeOnInterstitialLoaded", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialLoaded)},
    {"com/common/android/ads/jni/InterstitialAdsJni", "nativeOnInterstitialFailed", "(Ljava/lang/String;)V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialFailed)},
    {"com/common/android/ads/jni/InterstitialAdsJni", "nativeOnInterstitialClicked", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialClicked)},
    {"com/common/android/ads/jni/InterstitialAdsJni", "nativeOnInterstitialExpanded", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded)},
    {"com/common/android/ads/jni/InterstitialAdsJni", "nativeOnInterstitialCollapsed", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed)},
    {"com/common/android/ads/jni/CrosspromoAdsJni", "nativeInit", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeInit)},
    {"com/common/android/ads/jni/CrosspromoAdsJni", "nativeOnCrosspromoLoaded", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoLoaded)},
    {"com/common/android/ads/jni/CrosspromoAdsJni", "nativeOnCrosspromoFailed", "(Ljava/lang/String;)V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoFailed)},
    {"com/common/android/ads/jni/CrosspromoAdsJni", "nativeOnCrosspromoClicked", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoClicked)},
    {"com/common/android/ads/jni/CrosspromoAdsJni", "nativeOnCrosspromoExpanded", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoExpanded)},
    {"com/common/android/ads/jni/CrosspromoAdsJni", "nativeOnCrosspromoCollapsed", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoCollapsed)},
    {"com/common/android/ads/jni/RewardedAdsJni", "nativeInit", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RewardedAdsJni_nativeInit)},
    {"com/common/android/ads/jni/RewardedAdsJni", "nativeOnRewardedLoaded", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedLoaded)},
    {"com/common/android/ads/jni/RewardedAdsJni", "nativeOnRewardedFailed", "(Ljava/lang/String;)V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedFailed)},
    {"com/common/android/ads/jni/RewardedAdsJni", "nativeOnRewardedClicked", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedClicked)},
    {"com/common/android/ads/jni/RewardedAdsJni", "nativeOnRewardedExpanded", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedExpanded)},
    {"com/common/android/ads/jni/RewardedAdsJni", "nativeOnRewardedCollapsed", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedCollapsed)},
    {"com/common/android/ads/jni/RewardedAdsJni", "nativeOnRewarded", "(Ljava/lang/String;IZ)V",
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded)},
    {"com/common/android/analyticscenter/AnalyticsCenterJni", "nativeInit", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit)},
    {"com/common/android/system/SystemFunction", "nativeInit", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_system_SystemFunction_nativeInit)},
    {"com/common/android/system/SystemFunction", "nativeDestroy", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_system_SystemFunction_nativeDestroy)},
    {"com/common/android/moregame/MoreGamesJni", "nativeInit", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_moregame_MoreGamesJni_nativeInit)},
    {"com/common/android/moregame/MoreGamesJni", "nativeMoreGamesIconDownloaded", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_moregame_MoreGamesJni_nativeMoreGamesIconDownloaded)},
    {"com/common/android/permission/PermissionJNI", "nativeInit", "()V",
     reinterpret_cast<void*>(&Java_com_common_android_permission_PermissionJNI_nativeInit)},
    {"com/common/android/permission/PermissionJNI", "nativeNotifyGranted", "(IZ)V",
     reinterpret_cast<void*>(&Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted)},
};
}  // namespace

// Counts table entries, not classes or successful bindings: the 39 entries cover ten classes. It
// follows the table by itself when entries are added.
int bridgeNativeCount() { return static_cast<int>(std::size(kNatives)); }

// Gives 0 for a null env without touching the VM. Otherwise the count drops by one for each entry
// that fails: a host without CrosspromoAdsJni alone loses that class's six entries and the result
// is 33 of 39. Bindings made before a failure stay in place. A second call binds the same methods
// again and counts them again, it does not add to the earlier result.
int registerBridgeNatives(JNIEnv* env) {
  if (!env) return 0;
  int bound = 0;
  for (const Native& n : kNatives) {
    // The class is looked up anew for each entry, six times for BannerAdsJni, which keeps the
    // entries independent. FindClass uses the class loader of the calling Java code; on a natively
    // attached thread with no Java frame it falls back to the system loader, which normally does
    // not see the app's own classes.
    LocalRef cls(env, env->FindClass(n.className));
    if (!cls.get()) {
      // A failed lookup leaves a Java exception pending, and it must be cleared before the next
      // FindClass, because few JNI functions may be called while one is pending.
      env->ExceptionClear();
      BRIDGE_LOG("no host class %s", n.className);
      continue;
    }
    // The casts are there because some versions of jni.h declare these fields as char* and others
    // as const char*; the strings are not written to.
    JNINativeMethod method{const_cast<char*>(n.name), const_cast<char*>(n.signature), n.function};
    // Registering one method at a time confines a failure to that method. RegisterNatives fails
    // with NoSuchMethodError when the class has no native method of this name and signature, and
    // that exception too is cleared before going on.
    if (env->RegisterNatives(cls.as<jclass>(), &method, 1) != JNI_OK) {
      env->ExceptionClear();
      BRIDGE_LOG("no native %s.%s%s in the host", n.className, n.name, n.signature);
      continue;
    }
    // Reached only when both the class lookup and the registration succeeded.
    ++bound;
  }
  return bound;
}
