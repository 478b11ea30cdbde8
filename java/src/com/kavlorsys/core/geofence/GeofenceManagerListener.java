package com.kavlorsys.core.geofence;

/** What the geofence manager tells its listeners, on a library thread. */
public interface GeofenceManagerListener {
    void onGeofenceManagerGeofenceEvent(GeofenceEvent event);
}
