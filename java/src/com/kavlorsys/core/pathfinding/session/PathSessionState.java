package com.kavlorsys.core.pathfinding.session;

/** Where a navigation session stands; ARRIVED, ABORTED and FAILED are final. */
public enum PathSessionState {
    CREATED,
    ACTIVE,
    FADING,
    ARRIVED,
    ABORTED,
    FAILED;

    /** The state of a library ordinal; CREATED for one that names none. */
    public static PathSessionState getStateFromOrdinal(int ordinal) {
        PathSessionState[] states = values();
        return ordinal >= 0 && ordinal < states.length ? states[ordinal] : CREATED;
    }
}
