package com.kavlorsys.core.geofence;

import com.kavlorsys.core.geojson.Feature;
import com.kavlorsys.core.util.CppSharedPtr;

/** A geofence. */
public class Geofence extends Feature {
    public Geofence(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }
}
