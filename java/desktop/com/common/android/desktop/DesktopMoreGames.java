package com.common.android.desktop;

import java.io.File;
import java.util.ArrayList;

/**
 * The desktop's more-games pictures: files of the game's resource tree under
 * moregames/desktop/. Nothing is handed out until the host's "download" has
 * finished; after that every answer names a file that is there, or is empty.
 */
final class DesktopMoreGames {
    static final String FOLDER = "moregames/desktop/";
    static final String BUTTON = "button.png";
    static final String SMALL_BUTTON = "button_small.png";
    static final String[] ICONS = {"icon_1.png", "icon_2.png", "icon_3.png", "icon_4.png"};

    private final File folder;
    private volatile boolean downloaded;

    /** resourceRoot: the game's resource root; null or empty when unknown. */
    DesktopMoreGames(String resourceRoot) {
        this.folder = resourceRoot == null || resourceRoot.isEmpty()
                ? null : new File(new File(resourceRoot).getAbsoluteFile(), FOLDER);
    }

    /** The pictures are in place (a phone's host downloads them at start). */
    void markDownloaded() { downloaded = true; }

    String folder() { return folder == null ? "(no resource root)" : folder.getPath(); }

    String button() { return existing(BUTTON); }
    String smallButton() { return existing(SMALL_BUTTON); }

    String firstIcon() {
        for (String name : ICONS) {
            String path = existing(name);
            if (!path.isEmpty()) return path;
        }
        return "";
    }

    ArrayList<String> icons() {
        ArrayList<String> list = new ArrayList<>();
        for (String name : ICONS) {
            String path = existing(name);
            if (!path.isEmpty()) list.add(path);
        }
        return list;
    }

    private String existing(String name) {
        if (!downloaded || folder == null) return "";
        File file = new File(folder, name);
        return file.isFile() ? file.getPath() : "";
    }
}
