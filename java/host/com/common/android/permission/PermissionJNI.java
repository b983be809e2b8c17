package com.common.android.permission;

import com.common.android.host.Host;

/** Runtime permissions: the game asks, the host answers later. */
public class PermissionJNI {
    private static final String NAME = "PermissionJNI";

    public void start() { nativeInit(); }

    /** Asks for the permissions of the mask; the answer comes through {@link #reportGranted}. */
    public void requestRuntimePermissions(int requestCode, long mask) {
        Host.call(NAME + ".requestRuntimePermissions", requestCode, mask);
    }

    public void reportGranted(int requestCode, boolean granted) { nativeNotifyGranted(requestCode, granted); }

    private native void nativeInit();
    private native void nativeNotifyGranted(int requestCode, boolean granted);
}
