package com.common.android.desktop;

import com.common.android.LaunchActivity;
import com.common.android.host.Host;
import com.common.android.host.HostBackend;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;

/**
 * The host on a desktop: the album lives under the user's pictures folder
 * (the game's writable folder when there is none); a desktop has no media
 * library to scan a photo into, so the player is told where the photo is;
 * the store page and the more-games page are only logged, the
 * more-games pictures come from the game's resource tree, permissions are
 * granted, no ad is ever ready, and screen events go to analytics.log in the
 * game's writable folder.
 */
final class DesktopBackend implements HostBackend {
    private final Path analyticsLog;
    private final String writablePath;
    private final LaunchActivity activity;
    private final DesktopMoreGames moreGames;

    DesktopBackend(String writablePath, String resourceRoot, LaunchActivity activity) {
        this.analyticsLog = Paths.get(writablePath, "analytics.log");
        this.writablePath = writablePath;
        this.activity = activity;
        this.moreGames = new DesktopMoreGames(resourceRoot);
    }

    /**
     * As a phone's host does after its start: "downloads" the more-games
     * pictures on a thread of its own, then tells the game they are there.
     */
    void downloadMoreGamesPictures() {
        Thread download = new Thread(() -> {
            moreGames.markDownloaded();
            if (moreGames.smallButton().isEmpty()) log("no more-games pictures in " + moreGames.folder());
            activity.moreGames.reportIconsDownloaded();
        }, "host-moregames");
        download.setDaemon(true);
        download.start();
    }

    @Override
    public Object answer(String call, Object[] args) {
        switch (call) {
            case "SystemFunction.getSdCardPath":
                return picturesFolder(writablePath);
            case "SystemFunction.refreshDCIM":
                reportPhoto((String) args[0]);
                return null;
            case "SystemFunction.rateUs":
                log("store rating page asked for");
                return null;
            case "SystemFunction.isTablet":
            case "SystemFunction.checkNetworkAvailable":
                return false;
            case "SystemFunction.densityScale":
                return 1.0f;
            case "SystemFunction.sendEmailAndFilePic":
                log("mail \"" + args[0] + "\" with " + args[2]);
                return null;
            case "SystemFunction.popAlertDialog":
            case "SystemFunction.makeToast":
                log("message: " + args[0]);
                return null;
            case "MoreGamesJni.init":
                debug("more games prepared");
                return null;
            case "MoreGamesJni.show":
                log("more-games page asked for (animation " + args[0] + ")");
                return null;
            case "MoreGamesJni.getSmallButtonImagePath":
                return moreGames.smallButton();
            case "MoreGamesJni.getButtonImagePath":
                return moreGames.button();
            case "MoreGamesJni.getFirstAppIconPath":
            case "MoreGamesJni.getDefaultAppIconPath":
                return moreGames.firstIcon();
            case "MoreGamesJni.getIconsPath":
                return moreGames.icons();
            case "PermissionJNI.requestRuntimePermissions":
                grant((Integer) args[0]);
                return null;
            case "AnalyticsCenterJni.sendScreenEvent":
                appendAnalytics("screen " + args[0]);
                return null;
            case "AnalyticsCenterJni.endSession":
                appendAnalytics("session end");
                return null;
            default:
                // Ads: never ready, so show() and isPreloaded() answer false.
                return Host.UNSET;
        }
    }

    /**
     * The storage the album goes under, without a trailing "/":
     * $XDG_PICTURES_DIR (made when missing), else ~/Pictures when the user
     * has one, else the game's writable folder.
     */
    static String picturesFolder(String writablePath) {
        String dir = System.getenv("XDG_PICTURES_DIR");
        if (dir != null && !dir.isEmpty()) {
            new File(dir).mkdirs();
        } else {
            File home = new File(System.getProperty("user.home"), "Pictures");
            dir = home.isDirectory() ? home.getPath() : writablePath;
        }
        while (dir.length() > 1 && dir.endsWith("/")) dir = dir.substring(0, dir.length() - 1);
        return dir;
    }

    /** The game asks for the scan after every try, also when the photo could not be written. */
    private static void reportPhoto(String path) {
        if (path != null && new File(path).isFile()) {
            log("photo saved: " + path);
        } else {
            debug("no photo to show in the album (" + path + ")");
        }
    }

    /** The answer comes from a thread of the host's, as on a phone; it is handed over before this returns. */
    private void grant(int requestCode) {
        debug("permissions granted for request " + requestCode);
        Thread answer = new Thread(() -> activity.permission.reportGranted(requestCode, true), "host-permissions");
        answer.start();
        try {
            answer.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private synchronized void appendAnalytics(String line) {
        try {
            Files.createDirectories(analyticsLog.getParent());
            Files.write(analyticsLog, (line + "\n").getBytes(StandardCharsets.UTF_8),
                    StandardOpenOption.CREATE, StandardOpenOption.APPEND);
        } catch (IOException e) {
            log("cannot write " + analyticsLog + ": " + e.getMessage());
        }
    }

    // Levels as the game's log counts them.
    private static final int DEBUG = 3;
    private static final int INFO = 4;

    /** Bound by the desktop game to its log; without it the lines go to stderr. */
    private static native void nativeLog(int level, String line);

    private static void log(String line) {
        write(INFO, line);
    }

    private static void debug(String line) {
        write(DEBUG, line);
    }

    private static void write(int level, String line) {
        try {
            nativeLog(level, line);
        } catch (UnsatisfiedLinkError e) {
            System.err.println("[host] " + line);
        }
    }
}
