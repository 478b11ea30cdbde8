package com.kavlorsys.core.management.models;

import com.kavlorsys.core.util.CppSharedPtr;

/** A level of a building, held through its handle (which may be null). */
public class Level {
    private final CppSharedPtr cppSharedPtr;

    public Level(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }

    public static final Companion Companion = new Companion();

    /** Hands out a new invalid object. */
    public static final class Companion {
        private Companion() {}

        public native CppSharedPtr getInvalidLevel0();
    }

    public native int getIndex0(CppSharedPtr level);

    public native String getTitle0(CppSharedPtr level);

    public native String getShortTitle0(CppSharedPtr level);

    public native CppSharedPtr getBuilding0(CppSharedPtr level);
}
