package com.kavlorsys.core.geofence;

/** Told of every entry into and exit from a geofence; called on a library thread. */
public interface GeofenceManagerListener {
    void onGeofenceManagerGeofenceEvent(GeofenceEvent event);
}
