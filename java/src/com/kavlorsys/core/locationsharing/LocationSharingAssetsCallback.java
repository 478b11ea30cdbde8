package com.kavlorsys.core.locationsharing;

import com.kavlorsys.core.locationsharing.models.IdentifierPair;
import java.util.List;

/** The assets of the account. */
public interface LocationSharingAssetsCallback {
    void onAssetsRetrieved(List<IdentifierPair> assets);
}
