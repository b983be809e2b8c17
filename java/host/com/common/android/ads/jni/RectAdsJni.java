package com.common.android.ads.jni;

import com.common.android.host.Host;

/** The rectangle ad. */
public class RectAdsJni {
    private static final String NAME = "RectAdsJni";

    public void start() { nativeInit(); }

    public void preload() { Host.call(NAME + ".preload"); }
    public void setAutoShow(boolean on) { Host.call(NAME + ".setAutoShow", on); }
    public void show() { Host.call(NAME + ".show"); }
    public boolean isAutoShow() { return Host.flag(false, NAME + ".isAutoShow"); }
    public void setVisible(boolean visible) { Host.call(NAME + ".setVisible", visible); }
    public void remove() { Host.call(NAME + ".remove"); }
    public void setDebugMode(boolean on) { Host.call(NAME + ".setDebugMode", on); }

    /** Reports an event of this ad to the game: loaded, failed, clicked, expanded or collapsed. */
    public void report(String event, String message) {
        switch (event) {
            case "loaded": nativeOnRectLoaded(); break;
            case "failed": nativeOnRectFailed(message); break;
            case "clicked": nativeOnRectClicked(); break;
            case "expanded": nativeOnRectExpanded(); break;
            case "collapsed": nativeOnRectCollapsed(); break;
            default: throw new IllegalArgumentException(event);
        }
    }

    private native void nativeInit();
    private native void nativeOnRectLoaded();
    private native void nativeOnRectFailed(String message);
    private native void nativeOnRectClicked();
    private native void nativeOnRectExpanded();
    private native void nativeOnRectCollapsed();
}
