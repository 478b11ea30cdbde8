package com.kavlorsys.core.positioning.internal;

import com.kavlorsys.core.geofence.GeofenceServiceEvent;
import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import com.kavlorsys.core.util.CppSharedPtr;

/**
 * The Java face of the library's location data supplier: beacon sightings, GPS fixes, platform
 * geofence events and service states go in here, and the platform supplier that the library starts,
 * stops and asks is handed over here. Keep the handle that {@link #setPlatformSupplier} returns for as
 * long as the platform supplier should be used.
 */
public class LocationDataSupplierImpl {
    private final CppSharedPtr nativeRef;

    public LocationDataSupplierImpl(CppSharedPtr nativeRef) {
        this.nativeRef = nativeRef;
    }

    public void feedBeaconData(RawBeaconData beacon) {
        feedBeaconData0(nativeRef, beacon);
    }

    public void feedGpsData(double latitude, double longitude, float accuracy, long timestampMillis) {
        feedGpsData0(nativeRef, latitude, longitude, accuracy, timestampMillis);
    }

    public void advertiseGeofenceEvent(GeofenceServiceEvent event) {
        advertiseGeofenceEvent0(nativeRef, event);
    }

    public void advertiseBeaconDataServiceState(PositioningServiceState state) {
        advertiseBeaconDataServiceState0(nativeRef, state);
    }

    public CppSharedPtr setPlatformSupplier(Object platformSupplier) {
        return createAndSetNativeLocationDataSupplier0(nativeRef, platformSupplier);
    }

    public native void feedBeaconData0(CppSharedPtr supplier, RawBeaconData beacon);

    public native void feedGpsData0(CppSharedPtr supplier, double latitude, double longitude, float accuracy,
            long timestamp);

    public native void advertiseGeofenceEvent0(CppSharedPtr supplier, GeofenceServiceEvent event);

    public native void advertiseBeaconDataServiceState0(CppSharedPtr supplier, PositioningServiceState state);

    public native CppSharedPtr createAndSetNativeLocationDataSupplier0(CppSharedPtr supplier, Object platformSupplier);
}
