package com.kavlorsys.core.augmentedreality.model;

/** How well the augmented-reality session tracks the camera; only a tracked pose is used. */
public enum ARTrackingState {
    NotAvailable,
    Limited,
    Tracked;

    /** The constant of the library's value; null outside the enumeration. */
    public static ARTrackingState getStateFromOrdinal(int ordinal) {
        return ordinal >= 0 && ordinal < values().length ? values()[ordinal] : null;
    }
}
