package com.kavlorsys.core.augmentedreality.model;

/** How well the AR session tracks the camera; only NORMAL poses align the map. */
public enum ARTrackingState {
    NOT_AVAILABLE,
    LIMITED,
    NORMAL;

    /** The state of an ordinal; NOT_AVAILABLE for one that names none. */
    public static ARTrackingState getStateFromOrdinal(int ordinal) {
        ARTrackingState[] states = values();
        return ordinal >= 0 && ordinal < states.length ? states[ordinal] : NOT_AVAILABLE;
    }
}
