package com.kavlorsys.core.locationsharing;

import com.kavlorsys.core.locationsharing.models.LocationSharingSubscriberData;
import java.util.List;

/** The subscribers of the user's sharing tokens. */
public interface LocationSharingSubscribersCallback {
    void onSubscribersRetrieved(List<LocationSharingSubscriberData> subscribers);
}
