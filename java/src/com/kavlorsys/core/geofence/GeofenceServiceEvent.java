package com.kavlorsys.core.geofence;

import com.kavlorsys.core.geometry.GeoCircle;

/**
 * A transition reported by the platform's geofencing service, and the form in which the library asks
 * the platform to watch a geofence.
 */
public class GeofenceServiceEvent {
    public final String id;
    public final GeoCircle geoCircle;
    /** 0 enter; any other value exit. */
    public final int eventType;
    /** Whole seconds since the Unix epoch. */
    public final Long time;

    public GeofenceServiceEvent(String id, GeoCircle geoCircle, int eventType, Long time) {
        this.id = id;
        this.geoCircle = geoCircle;
        this.eventType = eventType;
        this.time = time;
    }
}
