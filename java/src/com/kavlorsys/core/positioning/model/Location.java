package com.kavlorsys.core.positioning.model;

import com.kavlorsys.core.util.CppSharedPtr;

/** A place: a point with its level, site and building. */
public class Location extends LocationAware {
    public Location(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }
}
