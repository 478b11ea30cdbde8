package com.kavlorsys.core.poi.models;

import com.kavlorsys.core.geojson.Feature;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;

/** A point of interest: its texts in the user's language, its picture addresses and binary form. */
public class Poi extends Feature {
    public Poi(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }

    public String getTitle() {
        return getTitle0(cppSharedPtr);
    }

    public String getDescription() {
        return getDescription0(cppSharedPtr);
    }

    public String getSearchType() {
        return getSearchType0(cppSharedPtr);
    }

    public ArrayList<String> getKeywords() {
        return getKeywords0(cppSharedPtr);
    }

    public String getImageUrl() {
        return getImageUrl0(cppSharedPtr);
    }

    public String getIconUrl() {
        return getIconUrl0(cppSharedPtr);
    }

    @Override
    public String toString() {
        return Poi.toString0(cppSharedPtr);
    }

    /** Equal as features and in every translation. */
    public boolean isEqual(Poi other) {
        return Poi.isEqual0(cppSharedPtr, other.cppSharedPtr);
    }

    public static boolean isPoi(CppSharedPtr handle) {
        return isPoi0(handle);
    }

    public String serialize() {
        return serialize0(cppSharedPtr);
    }

    /** Null when the text does not hold a whole point of interest. */
    public static Poi deserialize(String serialized) {
        CppSharedPtr handle = deserialize0(serialized);
        return handle == null ? null : new Poi(handle);
    }

    public static native String getTitle0(CppSharedPtr poi);

    public static native String getDescription0(CppSharedPtr poi);

    public static native String getSearchType0(CppSharedPtr poi);

    public static native ArrayList<String> getKeywords0(CppSharedPtr poi);

    public static native String getImageUrl0(CppSharedPtr poi);

    public static native String getIconUrl0(CppSharedPtr poi);

    public static native String toString0(CppSharedPtr poi);

    public static native boolean isEqual0(CppSharedPtr a, CppSharedPtr b);

    public static native boolean isPoi0(CppSharedPtr poi);

    public static native String serialize0(CppSharedPtr poi);

    public static native CppSharedPtr deserialize0(String serialized);
}
