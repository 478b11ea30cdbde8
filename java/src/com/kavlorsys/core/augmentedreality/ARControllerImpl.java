package com.kavlorsys.core.augmentedreality;

import com.kavlorsys.core.augmentedreality.model.ARCameraTransform;
import com.kavlorsys.core.augmentedreality.model.ARTrackingState;
import com.kavlorsys.core.augmentedreality.model.ARTrackingStateReason;
import com.kavlorsys.core.util.CppSharedPtr;

/** The library's AR controller: camera poses and AR session states in, readiness and AR paths out. */
public class ARControllerImpl {
    private final CppSharedPtr nativeRef;

    public ARControllerImpl(CppSharedPtr nativeRef) {
        this.nativeRef = nativeRef;
    }

    /** The handle to pass to removeListener; it keeps the registration alive. */
    public CppSharedPtr addListener(ARControllerListener listener) {
        return addListener0(nativeRef, listener);
    }

    public void removeListener(CppSharedPtr registration) {
        removeListener0(nativeRef, registration);
    }

    public boolean isARReady() {
        return isARReady0(nativeRef);
    }

    public boolean isARSupported() {
        return isARSupported0(nativeRef);
    }

    public void advertiseARCameraTransform(ARCameraTransform transform, double timestamp, ARTrackingState state,
            ARTrackingStateReason reason) {
        double[] m = transform.getValues();
        advertiseARCameraTransform0(nativeRef, m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10],
                m[11], m[12], m[13], m[14], m[15], timestamp, state.ordinal(), reason.ordinal());
    }

    public void advertiseARControllerState(ARControllerState state) {
        advertiseARControllerState0(nativeRef, state.ordinal());
    }

    private native CppSharedPtr addListener0(CppSharedPtr controller, ARControllerListener listener);

    private native void removeListener0(CppSharedPtr controller, CppSharedPtr registration);

    private native boolean isARReady0(CppSharedPtr controller);

    private native boolean isARSupported0(CppSharedPtr controller);

    public native void advertiseARCameraTransform0(CppSharedPtr controller, double m0, double m1, double m2, double m3,
            double m4, double m5, double m6, double m7, double m8, double m9, double m10, double m11, double m12,
            double m13, double m14, double m15, double timestamp, int trackingState, int reason);

    private native void advertiseARControllerState0(CppSharedPtr controller, int state);
}
