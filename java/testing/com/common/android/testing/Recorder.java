package com.common.android.testing;

import com.common.android.LaunchActivity;
import com.common.android.host.Host;
import com.common.android.host.HostBackend;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * A host for tests: writes down every call the game makes ("PermissionJNI.
 * requestRuntimePermissions(1, 8388608)"), answers what the test has set, and
 * fires host events from a thread of its own.
 */
public final class Recorder implements HostBackend {
    private static final List<String> CALLS = new ArrayList<>();
    private static final Map<String, Object> ANSWERS = new HashMap<>();
    private static String lastThread = "";

    @Override
    public Object answer(String call, Object[] args) {
        synchronized (Recorder.class) {
            CALLS.add(describe(call, args));
            lastThread = Thread.currentThread().getName();
            return ANSWERS.containsKey(call) ? ANSWERS.get(call) : Host.UNSET;
        }
    }

    /** A fresh recorder behind the host objects, without starting anything. */
    public static void install() {
        reset();
        Host.install(new Recorder());
    }

    /** A fresh recorder, then a new activity: every bridge is introduced again. */
    public static void startHost() {
        install();
        new LaunchActivity().onCreate();
    }

    /** Ends the activity (the system bridge lets go of its object). */
    public static void stopHost() {
        LaunchActivity activity = LaunchActivity.current();
        if (activity != null) activity.onDestroy();
    }

    public static synchronized void reset() {
        CALLS.clear();
        ANSWERS.clear();
        lastThread = "";
    }

    /** The name of the thread the last recorded call came on. */
    public static synchronized String lastThread() {
        return lastThread;
    }

    public static synchronized String[] calls() {
        return CALLS.toArray(new String[0]);
    }

    public static synchronized void clearCalls() {
        CALLS.clear();
    }

    /** Answers for a call such as "SystemFunction.getSdCardPath"; a null text is answered as null. */
    public static synchronized void answerText(String call, String value) { ANSWERS.put(call, value); }
    public static synchronized void answerFlag(String call, boolean value) { ANSWERS.put(call, value); }
    public static synchronized void answerNumber(String call, int value) { ANSWERS.put(call, value); }
    public static synchronized void answerDecimal(String call, float value) { ANSWERS.put(call, value); }
    /** A list answer; null items stay null, a null array is answered as a null list. */
    public static synchronized void answerList(String call, String[] items) {
        ANSWERS.put(call, items == null ? null : new ArrayList<>(Arrays.asList(items)));
    }

    /**
     * Fires a host event on a new thread and returns once that thread has
     * handed it to the game: "BannerAdsJni.loaded" (likewise failed with the
     * text, clicked, expanded, collapsed, for every ad class),
     * "RewardedAdsJni.rewarded" (text, number, flag), "MoreGamesJni.iconsDownloaded",
     * "PermissionJNI.granted" (number = request code, flag = granted).
     */
    public static void fire(String event, String text, int number, boolean flag) throws InterruptedException {
        LaunchActivity activity = LaunchActivity.current();
        if (activity == null) throw new IllegalStateException("the host has not started");
        int dot = event.indexOf('.');
        String target = event.substring(0, dot);
        String what = event.substring(dot + 1);
        Runnable run;
        switch (target) {
            case "BannerAdsJni": run = () -> activity.bannerAds.report(what, text); break;
            case "RectAdsJni": run = () -> activity.rectAds.report(what, text); break;
            case "InterstitialAdsJni": run = () -> activity.interstitialAds.report(what, text); break;
            case "CrosspromoAdsJni": run = () -> activity.crosspromoAds.report(what, text); break;
            case "RewardedAdsJni":
                run = what.equals("rewarded")
                        ? () -> activity.rewardedAds.reportRewarded(text, number, flag)
                        : () -> activity.rewardedAds.report(what, text);
                break;
            case "MoreGamesJni": run = () -> activity.moreGames.reportIconsDownloaded(); break;
            case "PermissionJNI": run = () -> activity.permission.reportGranted(number, flag); break;
            default: throw new IllegalArgumentException(event);
        }
        Throwable[] failure = new Throwable[1];
        Thread thread = new Thread(() -> {
            try {
                run.run();
            } catch (Throwable t) {
                failure[0] = t;
            }
        }, "host-events");
        thread.start();
        thread.join();
        if (failure[0] != null) throw new IllegalStateException(event + " failed", failure[0]);
    }

    private static String describe(String call, Object[] args) {
        StringBuilder s = new StringBuilder(call).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) s.append(", ");
            s.append(args[i]);
        }
        return s.append(')').toString();
    }
}
