package com.kavlorsys.core.poi.models;

import com.kavlorsys.core.util.CppSharedPtr;

/** The result of a point-of-interest query: its points of interest and their groups, held through its handle. */
public class PoiContainer {
    protected final CppSharedPtr cppSharedPtr;

    public PoiContainer(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }
}
