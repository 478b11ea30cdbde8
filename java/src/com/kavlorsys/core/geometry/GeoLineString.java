package com.kavlorsys.core.geometry;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.List;

/** A line through points in order. */
public class GeoLineString extends Geometry {
    public GeoLineString(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public ArrayList<GeoPoint> getPoints() {
        return getPoints0(cppSharedPtr);
    }

    public static GeoLineString fromPoints(List<? extends Geometry> points) {
        return createGeoLineStringFromPoints0(points);
    }

    public static native ArrayList<GeoPoint> getPoints0(CppSharedPtr lineString);

    public static native GeoLineString createGeoLineStringFromPoints0(List<? extends Geometry> points);
}
