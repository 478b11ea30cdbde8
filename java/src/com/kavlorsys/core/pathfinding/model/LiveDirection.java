package com.kavlorsys.core.pathfinding.model;

import com.kavlorsys.core.util.CppSharedPtr;

/** The live direction of a navigation session, held through its handle. */
public class LiveDirection {
    protected final CppSharedPtr cppSharedPtr;

    public LiveDirection(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }
}
