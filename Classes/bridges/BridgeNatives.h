/*
 * Declares the functions through which the Java host calls into the game, together with the call
 * that binds them by table. In most classes nativeInit introduces the Java object, and the other
 * natives carry events back from the host. All of them return void, so a native has no result with
 * which to report a failure to Java. Source files that define these functions include this header,
 * which lets the compiler compare each definition with its declaration.
 */
#pragma once
// The natives of the host classes. The Java side finds them by their
// exported names (the game library, or an executable that exports its
// symbols and JNI_OnLoad_game); a native starter can bind them itself.

#include <jni.h>

extern "C" {
// C linkage keeps the names unmangled, which the VM's lookup relies on: Java_, then the package
// and class with dots turned into underscores, then the method, so
// com.common.android.LaunchActivity.nativeInit gives this name. Renaming or moving the Java class
// or method therefore means renaming the function, and its table entry as well. JNIEnv* is valid
// only on the thread that made the call.
JNIEXPORT void JNICALL Java_com_common_android_LaunchActivity_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerLoaded(JNIEnv*, jobject);
// The jstring is a local reference to a Java String, not C text; it has to be converted through
// the JNIEnv before use and is no longer valid once the native returns.
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerFailed(JNIEnv*, jobject, jstring);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerClicked(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerExpanded(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerCollapsed(JNIEnv*, jobject);
// The rectangle has the same five events as the banner, with the same parameters, under its own
// names.
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectLoaded(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectFailed(JNIEnv*, jobject, jstring);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectClicked(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectExpanded(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectCollapsed(JNIEnv*, jobject);
// The full-screen kinds keep this pattern too: nativeInit, then loaded, failed, clicked, expanded
// and collapsed, with text passed only on failure.
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialLoaded(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialFailed(JNIEnv*, jobject,
                                                                                                     jstring);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialClicked(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded(JNIEnv*,
                                                                                                       jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed(JNIEnv*,
                                                                                                        jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoLoaded(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoFailed(JNIEnv*, jobject,
                                                                                                 jstring);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoClicked(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoExpanded(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoCollapsed(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedLoaded(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedFailed(JNIEnv*, jobject, jstring);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedClicked(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedExpanded(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedCollapsed(JNIEnv*, jobject);
// The one ad event beyond the common five. Its parameters match (Ljava/lang/String;IZ)V in the
// binding table. As a C-linkage name can have just one parameter list, a definition that sees this
// header and differs from it does not compile.
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(JNIEnv*, jobject, jstring, jint,
                                                                                       jboolean);
// The second parameter is the Java object itself, which the definition passes to the bridge, so
// the Java method has to be an instance method; a static one would pass its class instead.
JNIEXPORT void JNICALL Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeInit(JNIEnv*, jobject);
// SystemFunction is the one class here with a native for the end of its life as well as for its
// start.
JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeDestroy(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_moregame_MoreGamesJni_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_moregame_MoreGamesJni_nativeMoreGamesIconDownloaded(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeInit(JNIEnv*, jobject);
// Matches (IZ)V. jboolean is an unsigned 8-bit type, so it is best compared with JNI_TRUE or
// JNI_FALSE and not treated as a C++ bool.
JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted(JNIEnv*, jobject, jint,
                                                                                            jboolean);
}

// Binds every native of the host classes that the VM can find, one by one:
// a missing class or method is logged and skipped. Returns how many were
// bound.
int registerBridgeNatives(JNIEnv* env);
// How many natives the host classes declare.
int bridgeNativeCount();
