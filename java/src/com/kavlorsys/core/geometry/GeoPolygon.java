package com.kavlorsys.core.geometry;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.List;

/** A polygon: an outer ring and holes. */
public class GeoPolygon extends Geometry {
    public GeoPolygon(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public ArrayList<GeoPoint> getOuter() {
        return getOuter0(cppSharedPtr);
    }

    public ArrayList<ArrayList<GeoPoint>> getInners() {
        return getInners0(cppSharedPtr);
    }

    public static GeoPolygon create(List<? extends Geometry> outer, List<? extends List<? extends Geometry>> holes) {
        return createGeoPolygon0(outer, holes);
    }

    public static GeoPolygon fromPoints(List<? extends Geometry> outer) {
        return createGeoPolygonFromPoints0(outer);
    }

    public static native ArrayList<GeoPoint> getOuter0(CppSharedPtr polygon);

    public static native ArrayList<ArrayList<GeoPoint>> getInners0(CppSharedPtr polygon);

    public static native GeoPolygon createGeoPolygon0(List<? extends Geometry> outer,
                                                      List<? extends List<? extends Geometry>> holes);

    public static native GeoPolygon createGeoPolygonFromPoints0(List<? extends Geometry> outer);
}
