package com.kavlorsys.core.positioning.model;

import com.kavlorsys.core.util.CppSharedPtr;

/** A location that the position engine calculated, with its accuracy, heading and state. */
public class CalculatedLocation extends Location {
    public CalculatedLocation(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    /** 0 Unknown, 1 Outdoor, 2 Transition, 3 Indoor. */
    public int getType() {
        return getType0(cppSharedPtr);
    }

    /** 0 Lost, 1 Faded, 2 Active, 3 Unknown. */
    public int getState() {
        return getState0(cppSharedPtr);
    }

    public double getAccuracy() {
        return getAccuracy0(cppSharedPtr);
    }

    public double getHeading() {
        return getHeading0(cppSharedPtr);
    }

    public double getHeadingAccuracy() {
        return getHeadingAccuracy0(cppSharedPtr);
    }

    /** 1 High, 0 Low. */
    public int getHeadingAccuracyClass() {
        return getHeadingAccuracyClass0(cppSharedPtr);
    }

    /** Milliseconds since the Unix epoch. */
    public long getTimestamp() {
        return getTimestamp0(cppSharedPtr);
    }

    public byte[] serializeCalculatedLocation() {
        return serializeCalculatedLocation0(cppSharedPtr);
    }

    public static CalculatedLocation deserializeCalculatedLocation(byte[] bytes) {
        return new CalculatedLocation(deserializeCalculatedLocation0(bytes));
    }

    public static native int getType0(CppSharedPtr location);

    public static native int getState0(CppSharedPtr location);

    public static native double getAccuracy0(CppSharedPtr location);

    public static native double getHeading0(CppSharedPtr location);

    public static native double getHeadingAccuracy0(CppSharedPtr location);

    public static native int getHeadingAccuracyClass0(CppSharedPtr location);

    public static native long getTimestamp0(CppSharedPtr location);

    public static native byte[] serializeCalculatedLocation0(CppSharedPtr location);

    public static native CppSharedPtr deserializeCalculatedLocation0(byte[] bytes);

    public static native CppSharedPtr createCalculatedLocation0(double lat, double lon, CppSharedPtr site,
            CppSharedPtr building, CppSharedPtr level, int type, int state, double accuracy, double heading,
            double headingAccuracy, int headingAccuracyClass, long timestamp);
}
