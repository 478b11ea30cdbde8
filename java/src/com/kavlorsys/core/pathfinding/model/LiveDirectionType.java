package com.kavlorsys.core.pathfinding.model;

/** The kind of a live direction; the ordinals are the library's values. */
public enum LiveDirectionType {
    Continue,
    Turn,
    Portal,
    Arrived,
    Failed;

    /** The kind of the library's value; null outside the enumeration. */
    public static LiveDirectionType valueOf(int value) {
        return value >= 0 && value < values().length ? values()[value] : null;
    }
}
