package com.kavlorsys.core.locationsharing.models;

/** A user or asset identifier with its device identifier. */
public final class IdentifierPair {
    public final String identifier;
    public final String deviceIdentifier;

    public IdentifierPair(String identifier, String deviceIdentifier) {
        this.identifier = identifier;
        this.deviceIdentifier = deviceIdentifier;
    }

    @Override
    public String toString() {
        return identifier + "/" + deviceIdentifier;
    }
}
