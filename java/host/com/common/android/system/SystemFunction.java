package com.common.android.system;

import com.common.android.host.Host;

/** Device services: storage, media scan, store page, screen facts, mail. */
public class SystemFunction {
    private static final String NAME = "SystemFunction";

    public void start() { nativeInit(); }
    public void destroy() { nativeDestroy(); }

    /** The external storage folder without a trailing "/"; empty when there is none. */
    public String getSdCardPath() { return Host.text("", NAME + ".getSdCardPath"); }
    /** Has a saved file scanned into the gallery. */
    public void refreshDCIM(String path) { Host.call(NAME + ".refreshDCIM", path); }
    public void rateUs() { Host.call(NAME + ".rateUs"); }
    public boolean isTablet() { return Host.flag(false, NAME + ".isTablet"); }
    /** Pixels per density-independent pixel. */
    public float densityScale() { return Host.decimal(1.0f, NAME + ".densityScale"); }
    public boolean checkNetworkAvailable() { return Host.flag(false, NAME + ".checkNetworkAvailable"); }
    public void sendEmailAndFilePic(String subject, String text, String path) {
        Host.call(NAME + ".sendEmailAndFilePic", subject, text, path);
    }
    public void popAlertDialog(String text) { Host.call(NAME + ".popAlertDialog", text); }
    public void makeToast(String text) { Host.call(NAME + ".makeToast", text); }
    public int listAssetFiles(String folder) { return Host.number(0, NAME + ".listAssetFiles", folder); }
    public void sendMailByIntent(String subject, String text) { Host.call(NAME + ".sendMailByIntent", subject, text); }
    public void endSession() { Host.call(NAME + ".endSession"); }
    public boolean isRate() { return Host.flag(false, NAME + ".isRate"); }

    private native void nativeInit();
    private native void nativeDestroy();
}
