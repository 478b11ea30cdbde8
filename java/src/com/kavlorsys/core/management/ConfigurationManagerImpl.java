package com.kavlorsys.core.management;

import com.kavlorsys.core.configuration.ConfigurationWrapper;
import com.kavlorsys.core.util.CppSharedPtr;

/** The configuration manager: configurations of buildings, the global one, the runtime overlay and change listeners. */
public class ConfigurationManagerImpl {
    public native CppSharedPtr getConfiguration0(CppSharedPtr manager, int buildingId);

    public native CppSharedPtr getGlobalConfiguration0(CppSharedPtr manager);

    public native void updateRuntimeConfiguration0(CppSharedPtr manager, ConfigurationWrapper configuration);

    public native CppSharedPtr addListener0(CppSharedPtr manager, ConfigurationManagerListener listener);

    public native void removeListener0(CppSharedPtr manager, CppSharedPtr listenerHandle);
}
