package com.kavlorsys.core.pathfinding.model;

import com.kavlorsys.core.positioning.model.Location;
import com.kavlorsys.core.util.CppSharedPtr;

/** One turn-by-turn direction of a route. */
public class PathDirection {
    private final CppSharedPtr cppSharedPtr;

    public PathDirection(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }

    public String getNodeType() {
        return getNodeType0(cppSharedPtr);
    }

    public PathDirectionType getDirectionType() {
        return getDirectionType0(cppSharedPtr);
    }

    public String getMessage() {
        return getMessage0(cppSharedPtr);
    }

    public float getOrientation() {
        return getOrientation0(cppSharedPtr);
    }

    public float getDistance() {
        return getDistance0(cppSharedPtr);
    }

    public float getDuration() {
        return getDuration0(cppSharedPtr);
    }

    public Location getLocation() {
        return getLocation0(cppSharedPtr);
    }

    public static native String getNodeType0(CppSharedPtr direction);

    public static native PathDirectionType getDirectionType0(CppSharedPtr direction);

    public static native String getMessage0(CppSharedPtr direction);

    public static native float getOrientation0(CppSharedPtr direction);

    public static native float getDistance0(CppSharedPtr direction);

    public static native float getDuration0(CppSharedPtr direction);

    public static native double getDistanceInMiles0(double metres);

    public static native double getDistanceInFeet0(double metres);

    public static native Location getLocation0(CppSharedPtr direction);

    /** The handle of a new direction; its message type follows from the direction type. */
    public static native CppSharedPtr createCppPathDirection(Location location, String nodeType, int directionType,
            String message, float orientation, float distance, float duration);
}
