package com.kavlorsys.jnitest;

import com.kavlorsys.core.util.CppSharedPtr;

/** Test-only natives around the AR controller; see ar_probe_natives.cpp. */
final class ARProbe {
    static final int SUPPORTED = 14;

    /** The device's AR support state as the platform reports it. */
    static native void setARSupport0(CppSharedPtr kavlor, int state);

    /** Five nodes north from a visitor heading 0.25 rad; AR positions (i + shiftX, 2i, 0); one direction. */
    static native void advertisePath0(CppSharedPtr controller, double shiftX);

    /** Takes the camera-pose arguments and does nothing. */
    native void emptyCameraTransform0(CppSharedPtr controller, double m0, double m1, double m2, double m3, double m4,
            double m5, double m6, double m7, double m8, double m9, double m10, double m11, double m12, double m13,
            double m14, double m15, double timestamp, int trackingState, int reason);
}
