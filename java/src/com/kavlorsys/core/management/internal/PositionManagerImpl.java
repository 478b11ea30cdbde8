package com.kavlorsys.core.management.internal;

import com.kavlorsys.core.management.PositionManager;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import com.kavlorsys.core.util.CppSharedPtr;

/**
 * The Java face of the library's position manager. Keep the handle that {@link #addListener} returns
 * for as long as the listener should be called: the library holds the listener only through it.
 */
public class PositionManagerImpl implements PositionManager {
    private final CppSharedPtr nativeRef;

    public PositionManagerImpl(CppSharedPtr nativeRef) {
        this.nativeRef = nativeRef;
    }

    /** A snapshot; it is returned also while the location is not valid. */
    public CalculatedLocation getCurrentLocation() {
        return getCurrentLocation0(nativeRef);
    }

    public CalculatedLocation getLastValidLocation() {
        return getLastValidLocation0(nativeRef);
    }

    public void feedExternalCalculatedLocation(CalculatedLocation location) {
        feedExternalCalculatedLocation0(nativeRef, location);
    }

    public PositioningServiceState getServiceState() {
        return getServiceState0(nativeRef);
    }

    public CppSharedPtr addListener(PositionManager.Listener listener) {
        return addListener0(nativeRef, listener);
    }

    public void removeListener(CppSharedPtr listenerHandle) {
        removeListener0(nativeRef, listenerHandle);
    }

    public native CalculatedLocation getCurrentLocation0(CppSharedPtr manager);

    public native CalculatedLocation getLastValidLocation0(CppSharedPtr manager);

    public native void feedExternalCalculatedLocation0(CppSharedPtr manager, CalculatedLocation location);

    public native PositioningServiceState getServiceState0(CppSharedPtr manager);

    public native CppSharedPtr addListener0(CppSharedPtr manager, PositionManager.Listener listener);

    public native void removeListener0(CppSharedPtr manager, CppSharedPtr listenerHandle);
}
