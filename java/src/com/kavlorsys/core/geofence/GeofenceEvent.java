package com.kavlorsys.core.geofence;

import com.kavlorsys.core.util.CppSharedPtr;

/** One entry into or exit from a geofence. */
public class GeofenceEvent {
    public static final int ENTER = 0;
    public static final int EXIT = 1;

    private final CppSharedPtr cppSharedPtr;

    public GeofenceEvent(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    /** {@link #ENTER} or {@link #EXIT}. */
    public int getType() {
        return getType0(cppSharedPtr);
    }

    /** Null when the event carries no geofence. */
    public Geofence getGeofence() {
        CppSharedPtr handle = getGeofence0(cppSharedPtr);
        return handle == null ? null : new Geofence(handle);
    }

    @Override
    public String toString() {
        return toString0(cppSharedPtr);
    }

    public static native int getType0(CppSharedPtr event);

    public static native String toString0(CppSharedPtr event);

    public static native CppSharedPtr getGeofence0(CppSharedPtr event);
}
