package com.kavlorsys.core.management.models;

import com.kavlorsys.core.geojson.Feature;
import com.kavlorsys.core.util.CppSharedPtr;

/** A beacon of the site content. */
public class MappedBeacon extends Feature {
    public MappedBeacon(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public native int getMajor0(CppSharedPtr beacon);

    public native int getMinor0(CppSharedPtr beacon);

    public native String getUuid0(CppSharedPtr beacon);

    public native String getName0(CppSharedPtr beacon);

    public native boolean isEnabled0(CppSharedPtr beacon);
}
