package com.kavlorsys.core.management.internal;

import com.kavlorsys.core.util.CppSharedPtr;

/** The Java face of the library's geofence manager, held through the manager's handle. */
public class GeofenceManagerImpl {
    protected final CppSharedPtr nativeRef;

    public GeofenceManagerImpl(CppSharedPtr nativeRef) {
        this.nativeRef = nativeRef;
    }
}
