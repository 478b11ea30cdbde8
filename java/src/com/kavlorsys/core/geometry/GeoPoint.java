package com.kavlorsys.core.geometry;

import com.kavlorsys.core.util.CppSharedPtr;

/** A point: latitude and longitude in degrees. */
public class GeoPoint extends Geometry {
    public GeoPoint(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public GeoPoint(double lat, double lon) {
        super(createGeoPoint0(lat, lon));
    }

    public double getLat() {
        return getLat0(cppSharedPtr);
    }

    public double getLon() {
        return getLon0(cppSharedPtr);
    }

    /** Geodesic distance in metres. */
    public double distanceTo(GeoPoint other) {
        return distanceTo0(cppSharedPtr, other.cppSharedPtr);
    }

    public static native double getLat0(CppSharedPtr point);

    public static native double getLon0(CppSharedPtr point);

    public static native double distanceTo0(CppSharedPtr a, CppSharedPtr b);

    public static native CppSharedPtr createGeoPoint0(double lat, double lon);

    public static native CppSharedPtr createGeoPointWithLocation0(double lat, double lon);
}
