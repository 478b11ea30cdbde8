package com.kavlorsys.core.pathfinding;

import com.kavlorsys.core.util.CppSharedPtr;

/** The Java face of the library's path manager, held through the manager's handle. */
public class PathManagerImpl {
    protected final CppSharedPtr nativeRef;

    public PathManagerImpl(CppSharedPtr nativeRef) {
        this.nativeRef = nativeRef;
    }
}
