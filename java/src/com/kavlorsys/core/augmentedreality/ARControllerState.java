package com.kavlorsys.core.augmentedreality;

/** The state of the app's AR session, passed to the library by ordinal. */
public enum ARControllerState {
    STOPPED,
    STARTED,
    PAUSED;

    /** The state of an ordinal; STOPPED for one that names none. */
    public static ARControllerState getStateFromOrdinal(int ordinal) {
        ARControllerState[] states = values();
        return ordinal >= 0 && ordinal < states.length ? states[ordinal] : STOPPED;
    }
}
