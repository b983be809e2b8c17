package com.common.android.ads.jni;

import com.common.android.host.Host;

/** The cross-promotion ad. */
public class CrosspromoAdsJni {
    private static final String NAME = "CrosspromoAdsJni";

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
            case "loaded": nativeOnCrosspromoLoaded(); break;
            case "failed": nativeOnCrosspromoFailed(message); break;
            case "clicked": nativeOnCrosspromoClicked(); break;
            case "expanded": nativeOnCrosspromoExpanded(); break;
            case "collapsed": nativeOnCrosspromoCollapsed(); break;
            default: throw new IllegalArgumentException(event);
        }
    }

    private native void nativeInit();
    private native void nativeOnCrosspromoLoaded();
    private native void nativeOnCrosspromoFailed(String message);
    private native void nativeOnCrosspromoClicked();
    private native void nativeOnCrosspromoExpanded();
    private native void nativeOnCrosspromoCollapsed();
}
