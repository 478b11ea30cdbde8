package com.kavlorsys.core.augmentedreality.model;

/** Why tracking is limited, as the AR session reports it. */
public enum ARTrackingStateReason {
    NONE,
    INITIALIZING,
    EXCESSIVE_MOTION,
    INSUFFICIENT_FEATURES,
    RELOCALIZING;

    /** The reason of an ordinal; NONE for one that names none. */
    public static ARTrackingStateReason getStateFromOrdinal(int ordinal) {
        ARTrackingStateReason[] reasons = values();
        return ordinal >= 0 && ordinal < reasons.length ? reasons[ordinal] : NONE;
    }
}
