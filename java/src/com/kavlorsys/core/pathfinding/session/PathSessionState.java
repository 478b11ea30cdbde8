package com.kavlorsys.core.pathfinding.session;

/** The state of a navigation session; the ordinals are the library's values (3 to 5 are final). */
public enum PathSessionState {
    Created,
    Active,
    Fading,
    Arrived,
    Aborted,
    Failed;

    /** The constant of the library's value; null outside the enumeration. */
    public static PathSessionState getStateFromOrdinal(int ordinal) {
        return ordinal >= 0 && ordinal < values().length ? values()[ordinal] : null;
    }
}
