package com.kavlorsys.core.geometry;

import com.kavlorsys.core.positioning.model.BoundingBox;
import com.kavlorsys.core.util.CppSharedPtr;

/** A geographic geometry of the library, held through its handle. */
public class Geometry {
    protected final CppSharedPtr cppSharedPtr;

    public Geometry(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }

    public boolean isInside(GeoPoint point, double tolerance) {
        return getIsInside0(point.cppSharedPtr, tolerance, cppSharedPtr);
    }

    public boolean isInside(GeoPoint point) {
        return getIsInside1(point.cppSharedPtr, cppSharedPtr);
    }

    public GeometryType getType() {
        return getType0(cppSharedPtr);
    }

    public GeoCircle getEnclosingCircle() {
        return getEnclosingCircle0(cppSharedPtr);
    }

    public BoundingBox getBoundingBox() {
        return getBoundingBox0(cppSharedPtr);
    }

    /** The geometry of a GeoJSON geometry object; null when the text holds none. */
    public static Geometry fromJson(String geoJson) {
        return fromJson0(geoJson);
    }

    public static native boolean getIsInside0(CppSharedPtr point, double tolerance, CppSharedPtr geometry);

    public static native boolean getIsInside1(CppSharedPtr point, CppSharedPtr geometry);

    public static native GeometryType getType0(CppSharedPtr geometry);

    public static native GeoCircle getEnclosingCircle0(CppSharedPtr geometry);

    public static native BoundingBox getBoundingBox0(CppSharedPtr geometry);

    public static native Geometry fromJson0(String geoJson);
}
