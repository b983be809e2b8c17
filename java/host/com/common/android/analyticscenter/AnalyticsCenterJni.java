package com.common.android.analyticscenter;

import com.common.android.host.Host;
import java.util.HashMap;
import java.util.TreeMap;

/** The analytics service: screens, events and the end of the session. */
public class AnalyticsCenterJni {
    private static final String NAME = "AnalyticsCenterJni";

    public void start() { nativeInit(); }

    public void sendScreenEvent(String screen) { Host.call(NAME + ".sendScreenEvent", screen); }
    public void endSession() { Host.call(NAME + ".endSession"); }
    public void sendEvent(String event, String value) { Host.call(NAME + ".sendEvent", event, value); }
    public void sendEvent(String event, HashMap<String, String> values) {
        // Sorted, so that a recorded call reads the same every time.
        Host.call(NAME + ".sendEvent", event, values == null ? null : new TreeMap<>(values));
    }
    public void sendEvent(String category, String action, String label, long value) {
        Host.call(NAME + ".sendEvent", category, action, label, value);
    }
    public void setDebugMode(boolean on) { Host.call(NAME + ".setDebugMode", on); }
    public boolean getDebugMode() { return Host.flag(false, NAME + ".getDebugMode"); }

    private native void nativeInit();
}
