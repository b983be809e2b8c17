package com.common.android.ads.jni;

import com.common.android.host.Host;

/** The rewarded video. */
public class RewardedAdsJni {
    private static final String NAME = "RewardedAdsJni";

    public void start() { nativeInit(); }

    public void preload() { Host.call(NAME + ".preload"); }
    public void setAutoShow(boolean on) { Host.call(NAME + ".setAutoShow", on); }
    /** True only when an ad was ready and is being shown. */
    public boolean show() { return Host.flag(false, NAME + ".show"); }
    public boolean isAutoShow() { return Host.flag(false, NAME + ".isAutoShow"); }
    public boolean isPreloaded() { return Host.flag(false, NAME + ".isPreloaded"); }
    public void setDebugMode(boolean on) { Host.call(NAME + ".setDebugMode", on); }

    /** Reports an event of this ad to the game: loaded, failed, clicked, expanded or collapsed. */
    public void report(String event, String message) {
        switch (event) {
            case "loaded": nativeOnRewardedLoaded(); break;
            case "failed": nativeOnRewardedFailed(message); break;
            case "clicked": nativeOnRewardedClicked(); break;
            case "expanded": nativeOnRewardedExpanded(); break;
            case "collapsed": nativeOnRewardedCollapsed(); break;
            default: throw new IllegalArgumentException(event);
        }
    }

    /** Reports a granted reward to the game. */
    public void reportRewarded(String item, int amount, boolean done) {
        nativeOnRewarded(item, amount, done);
    }

    private native void nativeInit();
    private native void nativeOnRewardedLoaded();
    private native void nativeOnRewardedFailed(String message);
    private native void nativeOnRewardedClicked();
    private native void nativeOnRewardedExpanded();
    private native void nativeOnRewardedCollapsed();
    private native void nativeOnRewarded(String item, int amount, boolean done);
}
