package com.kavlorsys.core.locationsharing.models;

/** Which way positions are shared: 0 unknown, 1 share, 2 receive, 3 both. */
public final class LocationSharingDirection {
    public static final LocationSharingDirection SHARE = new LocationSharingDirection(1);
    public static final LocationSharingDirection RECEIVE = new LocationSharingDirection(2);

    private final int value;

    public LocationSharingDirection(int value) {
        this.value = value;
    }

    public int getValue() {
        return value;
    }
}
