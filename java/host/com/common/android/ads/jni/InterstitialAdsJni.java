package com.common.android.ads.jni;

import com.common.android.host.Host;

/** The interstitial ad. */
public class InterstitialAdsJni {
    private static final String NAME = "InterstitialAdsJni";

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
            case "loaded": nativeOnInterstitialLoaded(); break;
            case "failed": nativeOnInterstitialFailed(message); break;
            case "clicked": nativeOnInterstitialClicked(); break;
            case "expanded": nativeOnInterstitialExpanded(); break;
            case "collapsed": nativeOnInterstitialCollapsed(); break;
            default: throw new IllegalArgumentException(event);
        }
    }

    private native void nativeInit();
    private native void nativeOnInterstitialLoaded();
    private native void nativeOnInterstitialFailed(String message);
    private native void nativeOnInterstitialClicked();
    private native void nativeOnInterstitialExpanded();
    private native void nativeOnInterstitialCollapsed();
}
