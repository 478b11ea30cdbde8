package com.kavlorsys.core.configuration;

import com.kavlorsys.core.util.CppSharedPtr;

/**
 * One configuration of the library, held through {@link #cppConfiguration}, which the library reads
 * when the configuration is handed to the configuration manager; and the handles of its sections.
 */
public class ConfigurationWrapper {
    public CppSharedPtr cppConfiguration;

    public ConfigurationWrapper(CppSharedPtr cppConfiguration) {
        this.cppConfiguration = cppConfiguration;
    }

    /** A new mutable configuration with every item at its default. */
    public static native CppSharedPtr createDefaultConfiguration0();

    public native CppSharedPtr getPositionManagerConfiguration0(CppSharedPtr configuration);

    public native CppSharedPtr getSdkConfiguration0(CppSharedPtr configuration);

    public native CppSharedPtr getGeofenceManagerConfiguration0(CppSharedPtr configuration);

    public native CppSharedPtr getLocationSharingConfiguration0(CppSharedPtr configuration);

    public native CppSharedPtr getPathManagerConfiguration0(CppSharedPtr configuration);

    public native CppSharedPtr getPoiManagerConfiguration0(CppSharedPtr configuration);

    public native CppSharedPtr getUserInterfaceConfiguration0(CppSharedPtr configuration);

    public native CppSharedPtr getDataManagerConfiguration0(CppSharedPtr configuration);

    public native CppSharedPtr getAppStateManagerConfiguration0(CppSharedPtr configuration);

    public native CppSharedPtr getAugmentedRealityConfiguration0(CppSharedPtr configuration);
}
