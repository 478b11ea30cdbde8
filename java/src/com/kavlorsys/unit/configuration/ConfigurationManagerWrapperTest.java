package com.kavlorsys.unit.configuration;

import com.kavlorsys.core.util.CppSharedPtr;

/**
 * Builds the library's simulated configuration manager and reads back the runtime configuration it
 * was given. The library reads the manager from the {@code nativeRef} field of the object it is given.
 */
public class ConfigurationManagerWrapperTest {
    public CppSharedPtr nativeRef;

    public native CppSharedPtr getTestConfigurationManager0();

    /** The runtime configuration given to the manager behind holder.nativeRef; null before any. */
    public native CppSharedPtr getUpdatedConfig0(Object holder);
}
