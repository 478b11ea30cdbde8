package com.kavlorsys.core.locationsharing.models;

import com.kavlorsys.core.positioning.model.Location;

/** One shared position of another user or of an asset. */
public final class OnlineLocation {
    public final IdentifierPair identifiers;
    public final String name;
    public final Location location;
    public final double rotation;
    public final long timestamp;

    public OnlineLocation(IdentifierPair identifiers, String name, Location location, double rotation, long timestamp) {
        this.identifiers = identifiers;
        this.name = name;
        this.location = location;
        this.rotation = rotation;
        this.timestamp = timestamp;
    }
}
