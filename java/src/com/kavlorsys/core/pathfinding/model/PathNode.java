package com.kavlorsys.core.pathfinding.model;

import com.kavlorsys.core.positioning.model.LocationAware;
import com.kavlorsys.core.util.CppSharedPtr;

/** A node of a route: a place, and the portal there when it is one. */
public class PathNode extends LocationAware {
    public PathNode(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public String getPortalGroupId() {
        return getPortalGroupId0(cppSharedPtr);
    }

    /** The portal's type code, or "graph-node". */
    public String getTypeCode() {
        return getTypeCode0(cppSharedPtr);
    }

    public boolean isPortal() {
        return isPortal0(cppSharedPtr);
    }

    public double getTravelTime() {
        return getTravelTime0(cppSharedPtr);
    }

    public boolean isEqual(PathNode other) {
        return isEqual0(cppSharedPtr, other.cppSharedPtr);
    }

    public String serialize() {
        return serialize0(cppSharedPtr);
    }

    /** Null when the text holds no path node. */
    public static PathNode deserialize(String serialized) {
        CppSharedPtr handle = deserialize0(serialized);
        return handle == null ? null : new PathNode(handle);
    }

    public static native String getPortalGroupId0(CppSharedPtr node);

    public static native String getTypeCode0(CppSharedPtr node);

    public static native boolean isPortal0(CppSharedPtr node);

    public static native double getTravelTime0(CppSharedPtr node);

    public static native boolean isEqual0(CppSharedPtr a, CppSharedPtr b);

    public static native String serialize0(CppSharedPtr node);

    public static native CppSharedPtr deserialize0(String serialized);
}
