package com.kavlorsys.core.management.models;

import com.kavlorsys.core.positioning.model.BoundingBox;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.List;

/** A building of a site, held through its handle (which may be null). */
public class Building {
    private final CppSharedPtr cppSharedPtr;

    public Building(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }

    public static final Companion Companion = new Companion();

    /** Hands out a new invalid object. */
    public static final class Companion {
        private Companion() {}

        public native CppSharedPtr getInvalidBuilding0();
    }

    public native int getInternalIdentifier0(CppSharedPtr building);

    public native String getExternalIdentifier0(CppSharedPtr building);

    public native String getTitle0(CppSharedPtr building);

    public native CppSharedPtr getSite0(CppSharedPtr building);

    public native List<Level> getLevels0(CppSharedPtr building);

    public native BoundingBox getBoundingBox0(CppSharedPtr building);

    public native CppSharedPtr getGeometry0(CppSharedPtr building);
}
