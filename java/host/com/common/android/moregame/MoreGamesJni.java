package com.common.android.moregame;

import com.common.android.host.Host;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.TreeMap;

/** The more-games page and the images of its button. */
public class MoreGamesJni {
    private static final String NAME = "MoreGamesJni";

    public void start() { nativeInit(); }

    /** Prepares the more-games content. */
    public void init() { Host.call(NAME + ".init"); }
    public void show(int animation, HashMap<String, String> values) {
        // Sorted, so that a recorded call reads the same every time.
        Host.call(NAME + ".show", animation, values == null ? null : new TreeMap<>(values));
    }
    public String getSmallButtonImagePath() { return Host.text("", NAME + ".getSmallButtonImagePath"); }
    public String getButtonImagePath() { return Host.text("", NAME + ".getButtonImagePath"); }
    public String getFirstAppIconPath() { return Host.text("", NAME + ".getFirstAppIconPath"); }
    public String getDefaultAppIconPath() { return Host.text("", NAME + ".getDefaultAppIconPath"); }
    public ArrayList<String> getIconsPath() { return Host.list(NAME + ".getIconsPath"); }
    public void refreshIcons() { Host.call(NAME + ".refreshIcons"); }

    /** Tells the game that new images are on the device. */
    public void reportIconsDownloaded() { nativeMoreGamesIconDownloaded(); }

    private native void nativeInit();
    private native void nativeMoreGamesIconDownloaded();
}
