package com.common.android.desktop;

import com.common.android.LaunchActivity;
import com.common.android.host.Host;

/** Starts the desktop host inside the game's process. */
public final class DesktopLauncher {
    private DesktopLauncher() {}

    /** writablePath: the game's writable folder, where the analytics log goes. */
    public static void start(String writablePath) {
        LaunchActivity activity = new LaunchActivity();
        Host.install(new DesktopBackend(writablePath, activity));
        activity.onCreate();
    }
}
