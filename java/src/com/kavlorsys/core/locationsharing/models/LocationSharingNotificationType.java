package com.kavlorsys.core.locationsharing.models;

/** How recipients of a sharing session are told. The library reads {@link #getValue}. */
public enum LocationSharingNotificationType {
    MANUAL(0),
    EMAIL(1),
    SMS(2),
    PUSH(3);

    private final int value;

    LocationSharingNotificationType(int value) {
        this.value = value;
    }

    public int getValue() {
        return value;
    }
}
