package com.kavlorsys.core.featuretype;

import com.kavlorsys.core.util.CppSharedPtr;

/** The feature-type coordinator: feature types by type code and change listeners. */
public class FeatureTypeCoordinator {
    public native CppSharedPtr getFeatureType0(CppSharedPtr coordinator, String typeCode);

    public native boolean isOfClass0(CppSharedPtr coordinator, String typeCode, int featureClass);

    public native CppSharedPtr addListener0(CppSharedPtr coordinator, FeatureTypeCoordinatorListener listener);

    public native void removeListener0(CppSharedPtr coordinator, CppSharedPtr listenerHandle);
}
