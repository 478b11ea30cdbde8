package com.kavlorsys.core.management.models;

import com.kavlorsys.core.geojson.Feature;
import com.kavlorsys.core.util.CppSharedPtr;

/** A beacon of the site content. */
public class MappedBeacon extends Feature {
    public MappedBeacon(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }
}
