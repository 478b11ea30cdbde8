package com.kavlorsys.core.augmentedreality.model;

/** Why the augmented-reality session's tracking is limited. */
public enum ARTrackingStateReason {
    None,
    Initializing,
    FastMotion,
    FewFeatures,
    Relocalizing;

    /** The constant of the library's value; null outside the enumeration. */
    public static ARTrackingStateReason getStateFromOrdinal(int ordinal) {
        return ordinal >= 0 && ordinal < values().length ? values()[ordinal] : null;
    }
}
