package com.kavlorsys.core.geometry;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.List;

/** A set of points. */
public class GeoMultiPoint extends Geometry {
    public GeoMultiPoint(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public ArrayList<GeoPoint> getPoints() {
        return getPoints0(cppSharedPtr);
    }

    public static GeoMultiPoint fromPoints(List<? extends Geometry> points) {
        return createGeoMultiPointFromPoints0(points);
    }

    public static native ArrayList<GeoPoint> getPoints0(CppSharedPtr multiPoint);

    public static native GeoMultiPoint createGeoMultiPointFromPoints0(List<? extends Geometry> points);
}
