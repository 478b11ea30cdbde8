package com.kavlorsys.core.geofence;

import com.kavlorsys.core.geojson.Feature;
import com.kavlorsys.core.util.CppSharedPtr;

/** A geofence: its title, whether it is global, and whether the user is inside it now. */
public class Geofence extends Feature {
    public Geofence(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public String getTitle() {
        return getTitle0(cppSharedPtr);
    }

    public boolean isInside() {
        return isInside0(cppSharedPtr);
    }

    public boolean isGlobal() {
        return isGlobal0(cppSharedPtr);
    }

    public static native String getTitle0(CppSharedPtr geofence);

    public static native boolean isInside0(CppSharedPtr geofence);

    public static native boolean isGlobal0(CppSharedPtr geofence);
}
