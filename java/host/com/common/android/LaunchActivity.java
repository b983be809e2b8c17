package com.common.android;

import com.common.android.ads.jni.BannerAdsJni;
import com.common.android.ads.jni.CrosspromoAdsJni;
import com.common.android.ads.jni.InterstitialAdsJni;
import com.common.android.ads.jni.RectAdsJni;
import com.common.android.ads.jni.RewardedAdsJni;
import com.common.android.analyticscenter.AnalyticsCenterJni;
import com.common.android.moregame.MoreGamesJni;
import com.common.android.permission.PermissionJNI;
import com.common.android.system.SystemFunction;

/**
 * The app's start: makes one object per host service and introduces each of
 * them to the native game.
 */
public class LaunchActivity {
    static {
        // Inside a process that carries the game (the desktop game or a test)
        // the game's natives are part of the executable. When it does not
        // export them, whoever started the VM has registered them already.
        try {
            System.loadLibrary("game");
        } catch (UnsatisfiedLinkError e) {
            // registered natives are used
        }
    }

    private static volatile LaunchActivity current;

    public final BannerAdsJni bannerAds = new BannerAdsJni();
    public final RectAdsJni rectAds = new RectAdsJni();
    public final InterstitialAdsJni interstitialAds = new InterstitialAdsJni();
    public final CrosspromoAdsJni crosspromoAds = new CrosspromoAdsJni();
    public final RewardedAdsJni rewardedAds = new RewardedAdsJni();
    public final AnalyticsCenterJni analytics = new AnalyticsCenterJni();
    public final SystemFunction systemFunction = new SystemFunction();
    public final MoreGamesJni moreGames = new MoreGamesJni();
    public final PermissionJNI permission = new PermissionJNI();

    /** The started activity, or null. */
    public static LaunchActivity current() {
        return current;
    }

    public void onCreate() {
        current = this;
        nativeInit();
        bannerAds.start();
        rectAds.start();
        interstitialAds.start();
        crosspromoAds.start();
        rewardedAds.start();
        analytics.start();
        systemFunction.start();
        moreGames.start();
        permission.start();
    }

    public void onDestroy() {
        systemFunction.destroy();
    }

    private native void nativeInit();
}
