package com.kavlorsys.core.augmentedreality.model;

import com.kavlorsys.core.util.CppSharedPtr;

/** A path in the coordinates of the augmented-reality session, held through its handle. */
public class ARPath {
    protected final CppSharedPtr cppSharedPtr;

    public ARPath(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }
}
