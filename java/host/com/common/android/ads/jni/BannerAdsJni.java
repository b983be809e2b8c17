package com.common.android.ads.jni;

import com.common.android.host.Host;

/** The banner ad. */
public class BannerAdsJni {
    private static final String NAME = "BannerAdsJni";

    public void start() { nativeInit(); }

    public void preload() { Host.call(NAME + ".preload"); }
    public void setAutoShow(boolean on) { Host.call(NAME + ".setAutoShow", on); }
    public void show() { Host.call(NAME + ".show"); }
    public boolean isAutoShow() { return Host.flag(false, NAME + ".isAutoShow"); }
    public void setVisible(boolean visible) { Host.call(NAME + ".setVisible", visible); }
    public void remove() { Host.call(NAME + ".remove"); }
    public void setDebugMode(boolean on) { Host.call(NAME + ".setDebugMode", on); }
    public void setLayout(int layout) { Host.call(NAME + ".setLayout", layout); }
    public int getAdViewWidth() { return Host.number(0, NAME + ".getAdViewWidth"); }
    public int getAdViewHeight() { return Host.number(0, NAME + ".getAdViewHeight"); }

    /** Reports an event of this ad to the game: loaded, failed, clicked, expanded or collapsed. */
    public void report(String event, String message) {
        switch (event) {
            case "loaded": nativeOnBannerLoaded(); break;
            case "failed": nativeOnBannerFailed(message); break;
            case "clicked": nativeOnBannerClicked(); break;
            case "expanded": nativeOnBannerExpanded(); break;
            case "collapsed": nativeOnBannerCollapsed(); break;
            default: throw new IllegalArgumentException(event);
        }
    }

    private native void nativeInit();
    private native void nativeOnBannerLoaded();
    private native void nativeOnBannerFailed(String message);
    private native void nativeOnBannerClicked();
    private native void nativeOnBannerExpanded();
    private native void nativeOnBannerCollapsed();
}
