package com.kavlorsys.core.management.models;

import com.kavlorsys.core.positioning.model.BoundingBox;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.List;

/** A site of the content, held through its handle (which may be null). */
public class Site {
    private final CppSharedPtr cppSharedPtr;

    public Site(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }

    public static final Companion Companion = new Companion();

    /** Hands out a new invalid object. */
    public static final class Companion {
        private Companion() {}

        public native CppSharedPtr getInvalidSite0();
    }

    public native int getInternalIdentifier0(CppSharedPtr site);

    public native String getExternalIdentifier0(CppSharedPtr site);

    public native String getTitle0(CppSharedPtr site);

    public native List<Building> getBuildings0(CppSharedPtr site);

    public native BoundingBox getBoundingBox0(CppSharedPtr site);
}
