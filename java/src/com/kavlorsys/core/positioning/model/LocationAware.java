package com.kavlorsys.core.positioning.model;

import com.kavlorsys.core.util.CppSharedPtr;

/** Anything of the library that has a location, held through its handle (which may be null). */
public abstract class LocationAware {
    protected final CppSharedPtr cppSharedPtr;

    protected LocationAware(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }

    public Location getLocation() {
        return getLocation0(cppSharedPtr);
    }

    public static native Location getLocation0(CppSharedPtr locationAware);
}
