package com.kavlorsys.core.geojson;

import com.kavlorsys.core.geometry.Geometry;
import com.kavlorsys.core.positioning.model.BoundingBox;
import com.kavlorsys.core.positioning.model.LocationAware;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.HashMap;
import java.util.Map;

/** A GeoJSON feature of the site content, and the base of the content kinds derived from it. */
public class Feature extends LocationAware {
    public Feature(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public String getFid() {
        return getFid0(cppSharedPtr);
    }

    public String getEid() {
        return getEid0(cppSharedPtr);
    }

    public String getTypeCode() {
        return getTypeCode0(cppSharedPtr);
    }

    public String toJson() {
        return toJson0(cppSharedPtr);
    }

    @Override
    public String toString() {
        return toString0(cppSharedPtr);
    }

    public boolean isEqual(Feature other) {
        return isEqual0(cppSharedPtr, other.cppSharedPtr);
    }

    public Geometry getGeometry() {
        return getGeometry0(cppSharedPtr);
    }

    public BoundingBox getBoundingBox() {
        return getBoundingBox0(cppSharedPtr);
    }

    public HashMap<String, Object> getProperties() {
        return getProperties0(cppSharedPtr);
    }

    public Object getProperty(String name) {
        return getProperty0(cppSharedPtr, name);
    }

    public HashMap<String, Object> getExtraData() {
        return getExtraData0(cppSharedPtr);
    }

    public static Feature fromJson(String geoJson) {
        return createFeatureFromJson0(geoJson);
    }

    public static native String getFid0(CppSharedPtr feature);

    public static native String getEid0(CppSharedPtr feature);

    public static native String getTypeCode0(CppSharedPtr feature);

    public static native String toJson0(CppSharedPtr feature);

    public static native String toString0(CppSharedPtr feature);

    public static native boolean isEqual0(CppSharedPtr a, CppSharedPtr b);

    public static native Geometry getGeometry0(CppSharedPtr feature);

    public static native BoundingBox getBoundingBox0(CppSharedPtr feature);

    public static native HashMap<String, Object> getProperties0(CppSharedPtr feature);

    public static native Object getProperty0(CppSharedPtr feature, String name);

    public static native HashMap<String, Object> getExtraData0(CppSharedPtr feature);

    public static native Feature createFeatureFromJson0(String geoJson);

    public static native CppSharedPtr createFeature0(String fid, String typeCode, CppSharedPtr geometry,
                                                     CppSharedPtr location, String eid,
                                                     Map<String, Object> properties);
}
