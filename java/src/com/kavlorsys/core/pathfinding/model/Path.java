package com.kavlorsys.core.pathfinding.model;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;

/** A route: its nodes as smoothed, as found on the graph and as simplified for directions, and its directions. */
public class Path {
    private final CppSharedPtr cppSharedPtr;

    public Path(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }

    /** A Location, CalculatedLocation, Feature, Poi or other model object, by what the source is. */
    public Object getSource() {
        return getSource0(cppSharedPtr);
    }

    public Object getDestination() {
        return getDestination0(cppSharedPtr);
    }

    public ArrayList<PathNode> getNodes() {
        return getNodes0(cppSharedPtr);
    }

    public ArrayList<PathNode> getMetroNodes() {
        return getMetroNodes0(cppSharedPtr);
    }

    public ArrayList<PathNode> getDirectionNodes() {
        return getDirectionNodes0(cppSharedPtr);
    }

    public ArrayList<PathDirection> getDirections() {
        return getDirections0(cppSharedPtr);
    }

    public double getWalkingDistance() {
        return getWalkingDistance0(cppSharedPtr);
    }

    public double getTravelTime() {
        return getTravelTime0(cppSharedPtr);
    }

    public double getTravelTimeInMinutes() {
        return getTravelTimeInMinutes0(cppSharedPtr);
    }

    public byte[] serialize() {
        return serialize0(cppSharedPtr);
    }

    public static Path deserialize(byte[] bytes) {
        return new Path(deserialize0(bytes));
    }

    /** The same native path, not merely an equal one. */
    public boolean isEqual(Path other) {
        return isEqual0(cppSharedPtr, other.cppSharedPtr);
    }

    public static native Object getSource0(CppSharedPtr path);

    public static native Object getDestination0(CppSharedPtr path);

    public static native ArrayList<PathNode> getNodes0(CppSharedPtr path);

    public static native ArrayList<PathNode> getMetroNodes0(CppSharedPtr path);

    public static native ArrayList<PathNode> getDirectionNodes0(CppSharedPtr path);

    public static native ArrayList<PathDirection> getDirections0(CppSharedPtr path);

    public static native double getWalkingDistance0(CppSharedPtr path);

    public static native double getTravelTime0(CppSharedPtr path);

    public static native double getTravelTimeInMinutes0(CppSharedPtr path);

    public static native double getDistanceInMiles0(double metres);

    public static native double getDistanceInFeet0(double metres);

    public static native byte[] serialize0(CppSharedPtr path);

    public static native CppSharedPtr deserialize0(byte[] bytes);

    public static native boolean isEqual0(CppSharedPtr a, CppSharedPtr b);
}
