package com.kavlorsys.core.augmentedreality.model;

import com.kavlorsys.core.pathfinding.model.PathDirection;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;

/** A route with each node's position in the AR session's coordinates, held through its handle. */
public class ARPath {
    private final CppSharedPtr cppSharedPtr;

    public ARPath(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }

    /** A Poi, Location, Feature ... by the destination's kind; null when there is none. */
    public Object getDestination() {
        return getDestination0(cppSharedPtr);
    }

    public ArrayList<PathDirection> getDirections() {
        return getDirections0(cppSharedPtr);
    }

    public ArrayList<ARPathNode> getNodes() {
        return getNodes0(cppSharedPtr);
    }

    /** Radians from the first leg to the user's heading, or -999999. */
    public double getUserToPathDirection() {
        return getUserToPathDirection0(cppSharedPtr);
    }

    public byte[] serialize() {
        return serialize0(cppSharedPtr);
    }

    public static ARPath deserialize(byte[] bytes) {
        return new ARPath(deserialize0(bytes));
    }

    public static native Object getDestination0(CppSharedPtr path);

    public static native ArrayList<PathDirection> getDirections0(CppSharedPtr path);

    public static native ArrayList<ARPathNode> getNodes0(CppSharedPtr path);

    public static native double getUserToPathDirection0(CppSharedPtr path);

    public static native byte[] serialize0(CppSharedPtr path);

    public static native CppSharedPtr deserialize0(byte[] bytes);
}
