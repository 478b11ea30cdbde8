package com.kavlorsys.core.positioning.model;

import com.kavlorsys.core.util.CppSharedPtr;

/** A point in the coordinates of the augmented-reality session, held through its handle. */
public class ARLocation {
    protected final CppSharedPtr cppSharedPtr;

    public ARLocation(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }

    public float getX() {
        return getX0(cppSharedPtr);
    }

    public float getY() {
        return getY0(cppSharedPtr);
    }

    public float getZ() {
        return getZ0(cppSharedPtr);
    }

    /** No coordinate is unset (-999999); a NaN coordinate counts as set. */
    public boolean isValid() {
        return isValid0(cppSharedPtr);
    }

    public static native float getX0(CppSharedPtr location);

    public static native float getY0(CppSharedPtr location);

    public static native float getZ0(CppSharedPtr location);

    public static native boolean isValid0(CppSharedPtr location);
}
