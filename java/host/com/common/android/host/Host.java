package com.common.android.host;

import java.util.ArrayList;

/** The backend the host objects use, and typed answers on top of it. */
public final class Host {
    /** An answer that leaves the host object's default in place. */
    public static final Object UNSET = new Object();

    private static volatile HostBackend backend;

    private Host() {}

    public static void install(HostBackend newBackend) {
        backend = newBackend;
    }

    public static Object call(String call, Object... args) {
        HostBackend b = backend;
        return b == null ? UNSET : b.answer(call, args);
    }

    public static String text(String fallback, String call, Object... args) {
        Object a = call(call, args);
        return a == UNSET ? fallback : (String) a;
    }

    public static boolean flag(boolean fallback, String call, Object... args) {
        Object a = call(call, args);
        return a == UNSET ? fallback : (Boolean) a;
    }

    public static int number(int fallback, String call, Object... args) {
        Object a = call(call, args);
        return a == UNSET ? fallback : (Integer) a;
    }

    public static float decimal(float fallback, String call, Object... args) {
        Object a = call(call, args);
        return a == UNSET ? fallback : (Float) a;
    }

    @SuppressWarnings("unchecked")
    public static ArrayList<String> list(String call, Object... args) {
        Object a = call(call, args);
        return a == UNSET ? new ArrayList<>() : (ArrayList<String>) a;
    }
}
