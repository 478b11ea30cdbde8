package com.kavlorsys.core.locationsharing.models;

import java.util.List;

/** One sharing token of the user with its subscribers. */
public final class LocationSharingSubscriberData {
    public final String token;
    public final List<IdentifierPair> subscribers;
    public final long expiryDate;

    public LocationSharingSubscriberData(String token, List<IdentifierPair> subscribers, long expiryDate) {
        this.token = token;
        this.subscribers = subscribers;
        this.expiryDate = expiryDate;
    }
}
