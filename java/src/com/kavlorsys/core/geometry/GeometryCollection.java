package com.kavlorsys.core.geometry;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;

/** A set of geometries of any kind, shared with the collection. */
public class GeometryCollection extends Geometry {
    public GeometryCollection(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public ArrayList<Geometry> getGeometries() {
        return getGeometries0(cppSharedPtr);
    }

    public static GeometryCollection create() {
        return createGeometryCollection0();
    }

    public static native ArrayList<Geometry> getGeometries0(CppSharedPtr collection);

    public static native GeometryCollection createGeometryCollection0();
}
