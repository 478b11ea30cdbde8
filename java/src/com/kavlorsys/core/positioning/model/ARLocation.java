package com.kavlorsys.core.positioning.model;

import com.kavlorsys.core.util.CppSharedPtr;

/** A point in the coordinates of the augmented-reality session, held through its handle. */
public class ARLocation {
    protected final CppSharedPtr cppSharedPtr;

    public ARLocation(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }
}
