package com.common.android.desktop;

import com.common.android.LaunchActivity;
import com.common.android.host.Host;

/** Starts the desktop host inside the game's process. */
public final class DesktopLauncher {
    /** The system property that names the game's resource root. */
    public static final String RESOURCE_ROOT = "snack.resources";

    private DesktopLauncher() {}

    /**
     * writablePath: the game's writable folder, where the analytics log goes.
     * The more-games pictures are looked for under the resource root that
     * the system property {@value #RESOURCE_ROOT} names.
     */
    public static void start(String writablePath) {
        LaunchActivity activity = new LaunchActivity();
        DesktopBackend backend = new DesktopBackend(writablePath, System.getProperty(RESOURCE_ROOT), activity);
        Host.install(backend);
        activity.onCreate();
        backend.downloadMoreGamesPictures();
    }
}
