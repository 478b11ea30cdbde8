package com.kavlorsys.jnitest;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.Map;

/** Test-only natives that drive the library's Java frame; see probe_natives.cpp. */
final class NativeProbe {
    static final int ATTACHED_FOR_THE_CALL = 1;
    static final int CALLBACK_RAN = 2;
    static final int DETACHED_AFTER = 4;

    private static boolean loaded;

    private NativeProbe() {}

    /** Loads libvelmora.so, as the Java layer does; the tests' build of it holds these natives too. */
    static synchronized void load() {
        if (!loaded) {
            System.loadLibrary("velmora");
            loaded = true;
        }
    }

    static native CppSharedPtr lendCounted0(int value);

    /** A second handle of the object behind the given one. */
    static native CppSharedPtr lendAgain0(CppSharedPtr handle);

    static native CppSharedPtr lendUnrelated0();

    /** The counted object's value, or -1 when the handle does not hold a counted object. */
    static native int readCounted0(CppSharedPtr handle);

    static native int ownersOf0(CppSharedPtr handle);

    static native int liveCounted0();

    static native int callOnGlobalQueue0(Runnable callback);

    static native int callOnThisThread0(Runnable callback);

    static native String echo0(String text);

    static native byte[] utf8Of0(String text);

    static native String stringFromUtf8Bytes0(byte[] bytes);

    static native void startLogCapture0();

    static native String[] stopLogCapture0();

    static native int loggerLevel0();

    static native boolean drainGlobalQueue0();

    static native long configurationAddress0(CppSharedPtr configuration);

    /** The credential map as the create native reads it: "ordinal=value;" for each entry it keeps. */
    static native String credentialsRead0(Map<?, ?> credentials);

    static native CppSharedPtr newLocation0(double lat, double lon);

    static native Object locationAwareOfKind0(int kind);
}
