package com.kavlorsys.core.pathfinding.model;

import com.kavlorsys.core.positioning.model.LocationAware;
import com.kavlorsys.core.util.CppSharedPtr;

/** A node of a calculated path: a location with its portal information. */
public class PathNode extends LocationAware {
    public PathNode(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }
}
