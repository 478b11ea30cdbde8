package com.kavlorsys.core.pathfinding.model;

import com.kavlorsys.core.util.CppSharedPtr;

/** One turn-by-turn direction of a path, held through its handle. */
public class PathDirection {
    protected final CppSharedPtr cppSharedPtr;

    public PathDirection(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }
}
