package com.kavlorsys.core.augmentedreality;

/** The state of the augmented-reality session as the app reports it: 0 stopped, 1 started. */
public enum ARControllerState {
    Stopped,
    Started;

    /** The constant of the library's value; null outside the enumeration. */
    public static ARControllerState getStateFromOrdinal(int ordinal) {
        return ordinal >= 0 && ordinal < values().length ? values()[ordinal] : null;
    }
}
