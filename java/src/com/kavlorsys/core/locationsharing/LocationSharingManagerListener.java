package com.kavlorsys.core.locationsharing;

import com.kavlorsys.core.locationsharing.models.LocationSharingDirection;
import com.kavlorsys.core.locationsharing.models.OnlineLocation;
import java.util.List;

/** Told on a library thread of polled positions of others and of sharing requests. */
public interface LocationSharingManagerListener {
    void onLocationSharingOnlineLocationsUpdated(List<OnlineLocation> locations);

    void onLocationSharingSharingRequestReceived(String deviceIdentifier, String alias, LocationSharingDirection direction);
}
