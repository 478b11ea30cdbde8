package com.kavlorsys.core.poi.models;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.List;

/** Points of interest that are one for the user (the same title and type), in their order. */
public class PoiGroup {
    private final CppSharedPtr cppSharedPtr;

    public PoiGroup(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }

    public List<Poi> getPois() {
        return PoiContainer.poisOf(getPoiList0(cppSharedPtr));
    }

    public String getTitle() {
        return getTitle0(cppSharedPtr);
    }

    public String getType() {
        return getType0(cppSharedPtr);
    }

    public String getDescription() {
        return getDescription0(cppSharedPtr);
    }

    public static native ArrayList<CppSharedPtr> getPoiList0(CppSharedPtr group);

    public static native String getTitle0(CppSharedPtr group);

    public static native String getType0(CppSharedPtr group);

    public static native String getDescription0(CppSharedPtr group);
}
