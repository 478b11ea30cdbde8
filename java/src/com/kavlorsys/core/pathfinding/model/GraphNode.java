package com.kavlorsys.core.pathfinding.model;

import com.kavlorsys.core.geojson.Feature;
import com.kavlorsys.core.util.CppSharedPtr;

/** A node of the site graph. */
public class GraphNode extends Feature {
    public GraphNode(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public String getPortalGroupId() {
        return getPortalGroupId0(cppSharedPtr);
    }

    public boolean isPortal() {
        return isPortal0(cppSharedPtr);
    }

    /** Equal as features and in their neighbours and portal neighbours. */
    public boolean isEqual(GraphNode other) {
        return GraphNode.isEqual0(cppSharedPtr, other.cppSharedPtr);
    }

    public String serialize() {
        return serialize0(cppSharedPtr);
    }

    /** Null when the text holds no graph node. */
    public static GraphNode deserialize(String serialized) {
        CppSharedPtr handle = deserialize0(serialized);
        return handle == null ? null : new GraphNode(handle);
    }

    public static native String getPortalGroupId0(CppSharedPtr node);

    public static native boolean isPortal0(CppSharedPtr node);

    public static native boolean isEqual0(CppSharedPtr a, CppSharedPtr b);

    public static native String serialize0(CppSharedPtr node);

    public static native CppSharedPtr deserialize0(String serialized);
}
