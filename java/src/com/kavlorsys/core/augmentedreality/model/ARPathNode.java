package com.kavlorsys.core.augmentedreality.model;

import com.kavlorsys.core.positioning.model.ARLocation;
import com.kavlorsys.core.positioning.model.LocationAware;
import com.kavlorsys.core.util.CppSharedPtr;

/** A node of an AR path: its place on the map and in the AR session's coordinates. */
public class ARPathNode extends LocationAware {
    public ARPathNode(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public ARLocation getARLocation() {
        return getARLocation0(cppSharedPtr);
    }

    public boolean isEqual(ARPathNode other) {
        return isEqual0(cppSharedPtr, other.cppSharedPtr);
    }

    public String serialize() {
        return serialize0(cppSharedPtr);
    }

    /** Null when the text holds no AR path node. */
    public static ARPathNode deserialize(String serialized) {
        CppSharedPtr handle = deserialize0(serialized);
        return handle == null ? null : new ARPathNode(handle);
    }

    public static native ARLocation getARLocation0(CppSharedPtr node);

    public static native boolean isEqual0(CppSharedPtr a, CppSharedPtr b);

    public static native String serialize0(CppSharedPtr node);

    public static native CppSharedPtr deserialize0(String serialized);
}
