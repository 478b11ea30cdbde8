package com.kavlorsys.core.management.models;

import com.kavlorsys.core.util.CppSharedPtr;

/** A site of the content, held through its handle (which may be null). */
public class Site {
    private final CppSharedPtr cppSharedPtr;

    public Site(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }
}
