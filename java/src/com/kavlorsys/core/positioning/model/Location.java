package com.kavlorsys.core.positioning.model;

import com.kavlorsys.core.geometry.GeoPoint;
import com.kavlorsys.core.util.CppSharedPtr;

/** A place: a point with its level, site and building. */
public class Location extends LocationAware {
    public Location(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    /** A location of the point alone: no level, site or building. */
    public Location(double lat, double lon) {
        super(createLocationFromLatLon0(lat, lon));
    }

    /** Each of site, building and level may be null, which leaves that part unset. */
    public Location(double lat, double lon, CppSharedPtr site, CppSharedPtr building, CppSharedPtr level) {
        super(createLocation0(lat, lon, site, building, level));
    }

    public double getLat() {
        return getLat0(cppSharedPtr);
    }

    public double getLon() {
        return getLon0(cppSharedPtr);
    }

    public boolean isValid() {
        return isValid0(cppSharedPtr);
    }

    public boolean isGeoValid() {
        return isGeoValid0(cppSharedPtr);
    }

    public GeoPoint getGeoPoint() {
        return getGeoPoint0(cppSharedPtr);
    }

    public CppSharedPtr getSite() {
        return getSite0(cppSharedPtr);
    }

    public CppSharedPtr getBuilding() {
        return getBuilding0(cppSharedPtr);
    }

    public CppSharedPtr getLevel() {
        return getLevel0(cppSharedPtr);
    }

    public byte[] serialize() {
        return serialize0(cppSharedPtr);
    }

    public static Location deserialize(byte[] bytes) {
        return new Location(deserialize0(bytes));
    }

    public static native double getLat0(CppSharedPtr location);

    public static native double getLon0(CppSharedPtr location);

    public static native boolean isValid0(CppSharedPtr location);

    public static native boolean isGeoValid0(CppSharedPtr location);

    public static native GeoPoint getGeoPoint0(CppSharedPtr location);

    public static native CppSharedPtr getSite0(CppSharedPtr location);

    public static native CppSharedPtr getBuilding0(CppSharedPtr location);

    public static native CppSharedPtr getLevel0(CppSharedPtr location);

    public static native byte[] serialize0(CppSharedPtr location);

    public static native CppSharedPtr deserialize0(byte[] bytes);

    public static native CppSharedPtr createLocation0(double lat, double lon, CppSharedPtr site,
            CppSharedPtr building, CppSharedPtr level);

    public static native CppSharedPtr createLocationFromLatLon0(double lat, double lon);
}
