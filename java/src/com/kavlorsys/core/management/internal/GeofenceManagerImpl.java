package com.kavlorsys.core.management.internal;

import com.kavlorsys.core.geofence.Geofence;
import com.kavlorsys.core.geofence.GeofenceManagerListener;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.List;

/**
 * The Java face of the library's geofence manager. Keep the handle that {@link #addListener} returns
 * for as long as the listener should be called.
 */
public class GeofenceManagerImpl {
    private final CppSharedPtr nativeRef;

    public GeofenceManagerImpl(CppSharedPtr nativeRef) {
        this.nativeRef = nativeRef;
    }

    public CppSharedPtr addListener(GeofenceManagerListener listener) {
        return addListener0(nativeRef, listener);
    }

    public void removeListener(CppSharedPtr listenerHandle) {
        removeListener0(nativeRef, listenerHandle);
    }

    public List<Geofence> getInsideGeofences() {
        return getInsideGeofences0(nativeRef);
    }

    public List<Geofence> getGlobalGeofences() {
        return getGlobalGeofences0(nativeRef);
    }

    /** The geofences stored for the site, with their site, building and level filled in. */
    public List<Geofence> getLevelGeofences(CppSharedPtr site) {
        return getLevelGeofences0(nativeRef, site);
    }

    private native CppSharedPtr addListener0(CppSharedPtr manager, GeofenceManagerListener listener);

    private native void removeListener0(CppSharedPtr manager, CppSharedPtr listener);

    private native List<Geofence> getInsideGeofences0(CppSharedPtr manager);

    private native List<Geofence> getGlobalGeofences0(CppSharedPtr manager);

    private native List<Geofence> getLevelGeofences0(CppSharedPtr manager, CppSharedPtr site);
}
