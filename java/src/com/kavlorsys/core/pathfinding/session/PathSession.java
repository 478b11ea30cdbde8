package com.kavlorsys.core.pathfinding.session;

import com.kavlorsys.core.util.CppSharedPtr;

/** A navigation session towards one of several destinations, held through its handle. */
public class PathSession {
    protected final CppSharedPtr cppSharedPtr;

    public PathSession(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }
}
