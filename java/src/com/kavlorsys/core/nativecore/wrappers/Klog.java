package com.kavlorsys.core.nativecore.wrappers;

/**
 * The Java side's logger: its lines are written by the library's log sink, marked as coming from
 * Java. Levels: 0 verbose, 1 debug, 2 info, 3 warning, 4 error, 5 unnamed.
 */
public final class Klog {
    private Klog() {}

    public static native void LOG(String method, int line, String message, int level);

    /** Lines below this level are dropped (debug lines never); values outside 0 to 6 mean 6. */
    public static native void setLoggerLevel(int level);
}
