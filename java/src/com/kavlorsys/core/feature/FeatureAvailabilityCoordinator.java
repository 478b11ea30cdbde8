package com.kavlorsys.core.feature;

import com.kavlorsys.core.util.CppSharedPtr;

/** Device feature states (by number) reported to the library, read back, and change listeners. */
public class FeatureAvailabilityCoordinator {
    public native void updateNativeFeatureStateChanged0(CppSharedPtr coordinator, int feature, int state);

    public native int isFeatureAvailable0(CppSharedPtr coordinator, int feature);

    public native CppSharedPtr addListener0(CppSharedPtr coordinator, FeatureAvailabilityCoordinatorListener listener);

    public native void removeListener0(CppSharedPtr coordinator, CppSharedPtr listenerHandle);
}
