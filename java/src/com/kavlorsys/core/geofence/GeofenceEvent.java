package com.kavlorsys.core.geofence;

import com.kavlorsys.core.util.CppSharedPtr;

/** An enter or exit event of a geofence, held through its handle. */
public class GeofenceEvent {
    protected final CppSharedPtr cppSharedPtr;

    public GeofenceEvent(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }
}
