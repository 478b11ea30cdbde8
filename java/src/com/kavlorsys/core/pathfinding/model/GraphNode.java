package com.kavlorsys.core.pathfinding.model;

import com.kavlorsys.core.geojson.Feature;
import com.kavlorsys.core.util.CppSharedPtr;

/** A node of the site graph. */
public class GraphNode extends Feature {
    public GraphNode(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }
}
