package com.kavlorsys.core.poi.models;

import com.kavlorsys.core.geojson.Feature;
import com.kavlorsys.core.util.CppSharedPtr;

/** A point of interest. */
public class Poi extends Feature {
    public Poi(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }
}
