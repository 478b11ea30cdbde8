package com.kavlorsys.core.management.models;

import com.kavlorsys.core.util.CppSharedPtr;

/** A level of a building of the site content, held through its handle (which may be null). */
public class Level {
    protected final CppSharedPtr cppSharedPtr;

    public Level(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }
}
