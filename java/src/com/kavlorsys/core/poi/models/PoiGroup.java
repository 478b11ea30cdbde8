package com.kavlorsys.core.poi.models;

import com.kavlorsys.core.util.CppSharedPtr;

/** Points of interest that are the same for the user, with a title, held through its handle. */
public class PoiGroup {
    protected final CppSharedPtr cppSharedPtr;

    public PoiGroup(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }
}
