package com.kavlorsys.core.management;

import com.kavlorsys.core.management.models.KavlorParams;
import com.kavlorsys.core.util.CppSharedPtr;

/**
 * The Java layer's root object, owner of the library's core object. The library reports every state
 * change of its core object through {@link #setState}, from the library's own threads.
 */
public class Kavlor {
    private volatile int state;

    /** 0 Off, 1 Configuring, 3 Registering, 4 Running, -2 FailedRegistration, -3 NoInternet. */
    public void setState(int state) {
        this.state = state;
    }

    public int getState() {
        return state;
    }

    /** Creates the core object from the parameters and applies them; its handle. */
    public native CppSharedPtr createCppKavlorObject0(KavlorParams params);

    public native void startCppKavlor0(CppSharedPtr kavlor);

    public native void stopCppKavlor0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppPathManager0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppPositionManager0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppDataManager0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppConfigurationManager0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppPoiManager0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppGeofenceManager0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppMaintenanceManager0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppUserManager0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppLocationSharingManager0(CppSharedPtr kavlor);

    public native CppSharedPtr getAppStateCppManager0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppGraphManager0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppObstacleManager0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppSiteManager0(CppSharedPtr kavlor);

    public native CppSharedPtr getFeatureAvailabilityCoordinator0(CppSharedPtr kavlor);

    public native CppSharedPtr getFeatureTypeCoordinator0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppNetworkCoordinator0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppLocationDataSupplier0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppSensorDataSupplier0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppInternalDataStorage0(CppSharedPtr kavlor);

    public native CppSharedPtr getCppARController0(CppSharedPtr kavlor);

    public native void setNetworkProxy0(CppSharedPtr kavlor, String proxy);

    /** Waits up to the timeout until the sites' content of the given data types is stored. */
    public native boolean waitUntil0(CppSharedPtr kavlor, int[] siteIds, int[] dataTypes, double timeoutInSeconds);

    /** The recorder is not part of the library: always null. */
    public native CppSharedPtr createCppRecorderObject0();

    public native void startCppRecorder0(CppSharedPtr recorder);

    public native void stopCppRecorder0(CppSharedPtr recorder);
}
