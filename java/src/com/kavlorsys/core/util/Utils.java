package com.kavlorsys.core.util;

/** Unit conversions done by the library. */
public final class Utils {
    private Utils() {}

    public static native double metersToFeet0(double meters);

    public static native double metersToMiles0(double meters);
}
