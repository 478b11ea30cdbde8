package com.kavlorsys.core.geometry;

import com.kavlorsys.core.util.CppSharedPtr;

/** A circle: a centre and a radius in metres. */
public class GeoCircle extends Geometry {
    public GeoCircle(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public GeoCircle(double lat, double lon, double radius) {
        super(createGeoCircle0(lat, lon, radius));
    }

    public GeoPoint getCenter() {
        return getCenter0(cppSharedPtr);
    }

    public double getRadius() {
        return getRadius0(cppSharedPtr);
    }

    public static native GeoPoint getCenter0(CppSharedPtr circle);

    public static native double getRadius0(CppSharedPtr circle);

    public static native CppSharedPtr createGeoCircle0(double lat, double lon, double radius);
}
