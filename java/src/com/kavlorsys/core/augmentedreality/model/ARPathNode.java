package com.kavlorsys.core.augmentedreality.model;

import com.kavlorsys.core.pathfinding.model.PathNode;
import com.kavlorsys.core.util.CppSharedPtr;

/** A node of a path in the augmented-reality session, with its place in the session's coordinates. */
public class ARPathNode extends PathNode {
    public ARPathNode(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }
}
