package com.kavlorsys.core.pathfinding.model;

import com.kavlorsys.core.util.CppSharedPtr;

/** A calculated path: its nodes, directions, distances and times, held through its handle. */
public class Path {
    protected final CppSharedPtr cppSharedPtr;

    public Path(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }
}
