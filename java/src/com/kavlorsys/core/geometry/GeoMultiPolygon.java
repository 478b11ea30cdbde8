package com.kavlorsys.core.geometry;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.List;

/** A set of polygons. */
public class GeoMultiPolygon extends Geometry {
    public GeoMultiPolygon(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public ArrayList<GeoPolygon> getPolygons() {
        return getPolygons0(cppSharedPtr);
    }

    public static GeoMultiPolygon create(List<GeoPolygon> polygons) {
        return createGeoMultiPolygon0(polygons);
    }

    public static native ArrayList<GeoPolygon> getPolygons0(CppSharedPtr multiPolygon);

    public static native GeoMultiPolygon createGeoMultiPolygon0(List<GeoPolygon> polygons);
}
