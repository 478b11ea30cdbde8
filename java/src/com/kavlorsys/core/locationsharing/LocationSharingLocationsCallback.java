package com.kavlorsys.core.locationsharing;

import com.kavlorsys.core.locationsharing.models.OnlineLocation;
import java.util.List;

/** Recent positions of shared users or assets. */
public interface LocationSharingLocationsCallback {
    void onLocationsRetrieved(List<OnlineLocation> locations);
}
