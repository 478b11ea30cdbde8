package com.kavlorsys.core.geometry;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;

/** A set of line strings. */
public class GeoMultiLineString extends Geometry {
    public GeoMultiLineString(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public ArrayList<GeoLineString> getLineStrings() {
        return getLineStrings0(cppSharedPtr);
    }

    public static GeoMultiLineString create() {
        return createMultiLineString0();
    }

    public static native ArrayList<GeoLineString> getLineStrings0(CppSharedPtr multiLineString);

    public static native GeoMultiLineString createMultiLineString0();
}
