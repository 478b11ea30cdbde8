package com.kavlorsys.core.geojson;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.List;
import java.util.Map;

/** One feature type of the content, held through its handle (which may be null). */
public class FeatureType {
    private final CppSharedPtr cppSharedPtr;

    public FeatureType(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }

    public native String getTypeCode0(CppSharedPtr featureType);

    public native String getTitle0(CppSharedPtr featureType);

    public native String getIconImage0(CppSharedPtr featureType);

    public native String getImage0(CppSharedPtr featureType);

    public native String getKeyword0(CppSharedPtr featureType);

    public native String getMobileDisplayMode0(CppSharedPtr featureType);

    public native int getClass0(CppSharedPtr featureType);

    public native boolean isDescriptionEnabled0(CppSharedPtr featureType);

    public native boolean isGeoJsonEnabled0(CppSharedPtr featureType);

    public native boolean isMapObject0(CppSharedPtr featureType);

    public native boolean isMultiLocation0(CppSharedPtr featureType);

    public native boolean isSearchable0(CppSharedPtr featureType);

    public native boolean isTitleEnabled0(CppSharedPtr featureType);

    public native boolean isWalkable0(CppSharedPtr featureType);

    public native boolean isZoomLevelConfigurable0(CppSharedPtr featureType);

    public native List<String> getShapes0(CppSharedPtr featureType);

    public native List<String> getCategories0(CppSharedPtr featureType);

    public native Map<String, String> getCustomFields0(CppSharedPtr featureType);

    public native String getCustomField0(CppSharedPtr featureType, String name);
}
