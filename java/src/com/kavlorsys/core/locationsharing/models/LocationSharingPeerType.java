package com.kavlorsys.core.locationsharing.models;

/** Whose positions are asked for. The library reads {@link #getValue}. */
public enum LocationSharingPeerType {
    UNKNOWN(0),
    GROUP(1),
    GEOFENCE(2),
    ALL(3);

    private final int value;

    LocationSharingPeerType(int value) {
        this.value = value;
    }

    public int getValue() {
        return value;
    }
}
